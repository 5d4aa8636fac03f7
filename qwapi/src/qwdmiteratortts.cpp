// Spoken-word paths: the relative path of a term's recording, built exactly as the recordings
// delivered with the dictionaries are named (language folder, regional folder, capital marker,
// headword, homograph number). The application joins it to its base location.
#include "qwdmiterator.h"

#include "qwd.h"
#include "qwutilities.h"

namespace {

unsigned long const kHomographFeature = 16;
unsigned long const kRegionFeature = 56;

// A region begins with a text when the text's first occurrence in it is at its start.
bool beginsWith(qwstring const& region, char const* text)
{
    qwstring_iterator at = region.find(text);
    return !at.isAtEnd() && at.getCharIndex() == 0;
}

bool isLatinAmericanRegion(qwstring const& region)
{
    static char const* const kPrefixes[] = {"And", "LAm", "CAm", "Cam", "Hond", "M\xC3\xA9", "Nic", "Pana",
                                            "Col", "Chi", "Arg", "Bol", "Per", "Cono", "Ecu", "Gua"};
    for (char const* prefix : kPrefixes)
        if (beginsWith(region, prefix)) return true;
    return false;
}

}  // namespace

qwstring QWDMIterator::getTTSPath() const
{
    QWDMIterator first(*this);
    first.stepBack();
    if (!QW_CHECK(!first.isAtEnd())) return qwstring();

    qwstring homograph;
    qwstring suffix;
    if ((*first).getFeature(kHomographFeature, homograph)) {
        suffix = "_";
        suffix += homograph;
    }
    qwstring region;
    bool hasRegion = (*first).getFeature(kRegionFeature, region);
    // The brand content files the regional label on the term after the headword's first.
    if (QWTerm::isBrandProduct(getProduct())) {
        ++first;
        if (!hasRegion && !first.isAtEnd()) hasRegion = (*first).getFeature(kRegionFeature, region);
    }

    qwstring lowered(mHeadword);
    lowered.tolower();
    bool capital = mHeadword != lowered;

    qwstring folder;
    QWUtilities::languageToEnglishString(mSearchLanguage, folder);
    folder.tolower();
    folder += "/";
    switch (mSearchLanguage) {
    case kQWEnglish:
        if (hasRegion && region == "US") {
            folder += "us/";
            capital = false;
        }
        break;
    case kQWFrench:
        capital = false;
        if (hasRegion && region == "Can") folder += "canadian/";
        break;
    case kQWSpanish:
        capital = false;
        if (hasRegion && isLatinAmericanRegion(region)) folder += "latinamerican/";
        break;
    default: break;
    }

    qwstring path(folder);
    if (capital) path += "capitalized/";
    path += mHeadword;
    path += suffix;
    QWUtilities::replaceAll(path, " ", "_");
    path.urlencode();
    return path;
}
