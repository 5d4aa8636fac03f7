// Fuzzes the term renderers, the list text and the XHTML formatting steps with terms built from
// the input bytes: any product and option set, feature codes 0 to 255 on terms and definitions,
// texts full of backslashes, braces, brackets, "$$", entities and quotes. Nothing may crash, hang
// or report an assertion (feature codes from module files are 4 to 255, and every walk reads its
// text through the one token reader, which never reads past the end).
#include "qwlisttext.h"
#include "qwxhtmlfeatures.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void abortOnReport(char const*, char const*, int)
{
    std::abort();
}

class ByteReader {
public:
    ByteReader(uint8_t const* data, std::size_t size) : mData(data), mSize(size) {}
    bool atEnd() const { return mAt >= mSize; }
    unsigned byte() { return mAt < mSize ? mData[mAt++] : 0; }

    // A text of up to 15 characters, most of them from the characters the walks treat apart.
    qwstring text()
    {
        static unsigned long const kAlphabet[] = {
            '\\', '\\', 'S', 's', 'M', 'm', 'F', 'T', 'P', 'D', 'A', 'B', 'I', 'N', 'n', '{', '}',
            '[', ']', '$', '&', ';', '<', '>', '"', '\'', ' ', ',', '-', 'a', 'e', '1', 0xE9,
            0x2192, 0x25C7, 4, 5, 40, 59, 122, 148};
        qwstring out;
        unsigned const n = byte() % 16;
        for (unsigned i = 0; i < n; ++i) {
            unsigned const b = byte();
            out += b < 200 ? kAlphabet[b % (sizeof kAlphabet / sizeof *kAlphabet)]
                           : static_cast<unsigned long>(b);
        }
        return out;
    }

private:
    uint8_t const* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

void xhtml(qwstring const& text, unsigned long feature, int mode)
{
    qwstring a(text);
    QWXHTMLFeatures::formatV7FeatureText(a, feature, (feature & 1) != 0, qwstring("\\SB"),
                                         qwstring("\\sB"));
    qwstring b(text);
    QWXHTMLFeatures::finishTolvernFormatting(b, mode);
    QWXHTMLFeatures::fixTolvernInflection(text, (feature & 2) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    qwSetAssertionHandler(abortOnReport);
    ByteReader in(data, size);
    unsigned long const product = in.byte() % 18;
    unsigned long const options = in.byte() % 32;
    unsigned const flags = in.byte();

    QWTerm term;
    term.mHeadword = in.text();
    term.mText = in.text();
    term.mPartOfSpeech = in.text();
    term.mTranslationLanguage = (flags & 0x80) != 0 ? kQWSynonyms : kQWEnglish;
    QWDefinition definition;
    bool hasDefinition = false;
    int records = 0;
    while (!in.atEnd() && records++ < 64) {
        unsigned const kind = in.byte() % 4;
        unsigned long const code = in.byte();
        if (kind == 0) {
            term.addFeature(code, in.text());
        } else if (kind == 1) {
            if (hasDefinition) term.mDefinitions.push_back(definition);
            definition.clear();
            definition.mText = in.text();
            definition.mPartOfSpeech = in.text();
            definition.mRank = code % 3 == 0 ? 100 : 1;
            hasDefinition = true;
        } else {
            definition.addFeature(code, in.text());
            hasDefinition = true;
        }
    }
    if (hasDefinition) term.mDefinitions.push_back(definition);

    QWFeatureCodeTable table;
    QWFeatureTables::buildFeatureCodeTable(table);
    QWRenderView view;
    view.mTerm = &term;
    view.mFirstTermOfHeadword = (flags & 1) != 0;
    view.mLastTermOfHeadword = (flags & 2) != 0;
    view.mLeaderAtHeadwordStart = (flags & 4) != 0;
    view.mUsingRegex = (flags & 8) != 0;
    view.mMatchedHeadword = (flags & 16) != 0;
    view.mMatchStart = static_cast<int>(flags % 7) - 2;
    view.mMatchEnd = static_cast<int>(flags % 11) - 1;

    // Both renderers: the product given and one of the other kind.
    unsigned long const products[] = {product, product >= 8 && product <= 16 ? 0ul : 11ul};
    for (unsigned long p : products) {
        view.mProduct = p;
        qwstring marked;
        qwstring listText;
        QWListText::toTaggedText(view, table, marked, options);
        QWListText::getListBoxText(view, table, listText, options);
        xhtml(marked, options * 7 + p, 1 + static_cast<int>(flags & 1));
    }
    xhtml(term.mText, product * 10 + options, 1);
    return 0;
}
