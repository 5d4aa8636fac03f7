// XHTML of one term of the maker's own dictionaries: a "definitionResult" block with the term
// line (headword, part of speech, term features) and an ordered list of its definitions. Terms of
// the brand products go to the brand writer (qwdmiteratortolvernxhtml.cpp).
#include "qwdmiterator.h"

#include "qwdatamanagerxhtml.h"
#include "qwstringpool.h"

using QWXHTMLText::Links;

namespace {

// Pool slots of the feature headings.
int const kGeneralHeading = 0;
int const kHomonymHeading = 3;
int const kUsageHeading = 4;
int const kEtymologyHeading = 5;
int const kSpellingHeading = 6;
int const kAntonymHeading = 7;
int const kSynonymHeading = 2;
int const kNoHeading = -1;


// The feature of the list, if present: its heading (when the slot holds a label), then the
// feature with its formatted text.
template <class Owner>
bool writeListedFeature(qwstring& out, Owner const& owner, unsigned long feature, int heading, bool links,
                        Links const& templates, QWStringPool const& pool)
{
    qwstring text;
    if (!owner.getFeature(feature, text)) return false;
    if (heading != kNoHeading) QWXHTMLText::appendHeading(out, pool, heading);
    QWXHTMLText::appendFeature(out, feature, text, false, links && templates.mActive, templates.mWordOpen,
                               templates.mClose);
    return true;
}

}  // namespace

qwstring QWDMIterator::toXHTML(QWStringPool const& pool, QWRendererOptions const& options) const
{
    qwstring out;
    out.setEncoding(kQWSUTF8);
    if (isAtEnd()) return out;
    if (QWTerm::isBrandProduct(getProduct())) return toTolvernXHTML(pool, options);

    QWTerm const& term = **this;
    Links const links(options);
    bool const expression = !isAtFirstTermOfHeadword() && qw_hasspace(term.mText);
    out += expression ? "<div class=\"definitionResult expression\">" : "<div class=\"definitionResult\">";
    out += "<div class=\"term\"";
    if (options.getShowTermIDs() && !options.getTermID().empty()) {
        out += " id=\"QWTerm";
        out += QWXHTMLText::attributeValue(options.getTermID());
        out += "\"";
    }
    out += ">\n";

    QWXHTMLText::appendFeature(out, 1, term.mText, false, links.mActive, links.mHeadwordOpen, links.mClose);
    writeListedFeature(out, term, 19, kSpellingHeading, false, links, pool);
    if (!term.mPartOfSpeech.empty())
        QWXHTMLText::appendFeature(out, 4, term.mPartOfSpeech, false, false, links.mWordOpen, links.mClose);
    writeListedFeature(out, term, 13, kGeneralHeading, false, links, pool);
    writeListedFeature(out, term, 20, kGeneralHeading, true, links, pool);
    writeListedFeature(out, term, 16, kHomonymHeading, true, links, pool);
    out += "</div>\n<ol class=\"definitions\">";

    bool const numbered = term.mDefinitions.size() > 1;
    int number = 0;
    for (QWList<QWDefinition>::const_iterator d = term.mDefinitions.begin(); !d.isAtEnd(); ++d) {
        QWDefinition const& definition = *d;
        ++number;
        out += "<li>";
        if (numbered) out.appendFormat("<span class=\"definitionNumber\">%d.&nbsp;</span>", number);
        writeListedFeature(out, definition, 11, kGeneralHeading, false, links, pool);
        QWXHTMLText::appendFeature(out, 8, definition.mText, false, links.mActive, links.mWordOpen, links.mClose);
        if (!definition.mPartOfSpeech.empty())
            QWXHTMLText::appendFeature(out, 5, definition.mPartOfSpeech, false, false, links.mWordOpen, links.mClose);
        for (unsigned long f : {28ul, 27ul, 31ul}) writeListedFeature(out, definition, f, kGeneralHeading, false, links, pool);
        writeListedFeature(out, definition, 21, kGeneralHeading, true, links, pool);
        writeListedFeature(out, definition, 18, kAntonymHeading, true, links, pool);
        writeListedFeature(out, definition, 17, kSynonymHeading, true, links, pool);
        out += " ";
        for (unsigned long first : {22ul, 24ul}) {
            qwstring a, b;
            bool const hasFirst = definition.getFeature(first, a);
            bool const hasSecond = definition.getFeature(first + 1, b);
            if (!hasFirst && !hasSecond) continue;
            out += " (";
            if (hasFirst) QWXHTMLText::appendFeature(out, first, a, false, false, links.mWordOpen, links.mClose);
            if (hasFirst && hasSecond) {
                out += " <span class=\"bullet\">";
                out += 0x25C6ul;
                out += "</span> ";
            }
            if (hasSecond) QWXHTMLText::appendFeature(out, first + 1, b, false, false, links.mWordOpen, links.mClose);
            out += ") ";
        }
        if (definition.mRank == QWDefinition::kUserRank) {
            QWXHTMLText::appendButton(out, "userAdditionEdit", options.getEditAction(), options, number);
            QWXHTMLText::appendButton(out, "userAdditionDelete", options.getDeleteAction(), options, number);
        }
        out += "</li>\n";
    }
    out += "</ol>";
    writeListedFeature(out, term, 14, kUsageHeading, true, links, pool);
    writeListedFeature(out, term, 15, kEtymologyHeading, true, links, pool);
    out += "</div>\n";
    QWXHTMLText::dropForbiddenCharacters(out);
    return out;
}
