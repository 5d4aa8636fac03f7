// XHTML of one term of the brand (Tolvern) dictionaries: a "term" span with its class, the
// headword, part of speech and features, then the definitions grouped in senses; terms with
// feature 69 open a phrase block that the term with feature 70 closes, and the terms after the
// first of a headword stand in a "defbody" block.
//
// The writer keeps a stack of the elements it opened. Closing an element closes what stands
// inside it first, an element that is not open is never closed, and everything that belongs to
// one term closes at the end of that term; only the phrase block and the defbody may stay open
// for the following terms (the caller closes them at the end of the headword, toTolvernXHTML at
// the end of its one term). Data texts are balanced on their own before they are written: a
// brace or feature mark in a module's text cannot reach past the text it stands in.
#include "qwdmiterator.h"

#include "qwcharacters.h"
#include "qwdatamanagerxhtml.h"
#include "qwstringpool.h"
#include "qwtaggedtext.h"
#include "qwxhtmlfeatures.h"

#include <vector>

using QWXHTMLText::Links;
using QWXHTMLText::OpenElements;

namespace {


bool has(QWFeatureList const& features, unsigned long code)
{
    for (QWFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f)
        if (f->mSecond == code) return true;
    return false;
}

bool featureText(QWFeatureList const& features, unsigned long code, qwstring& text)
{
    for (QWFeatureList::const_iterator f = features.begin(); !f.isAtEnd(); ++f) {
        if (f->mSecond == code) {
            text = f->mFirst;
            return true;
        }
    }
    text.clear();
    return false;
}

// A data text ready for formatting: its braces (italics in the brand content) become the italic
// style commands, which the formatting balances together with the other styles and names of the
// text, and its feature marks go. The last step of the entry reads braces and marks over the
// whole entry, so one left in a text could reach into the markup around it.
qwstring balanced(qwstring const& text)
{
    QWTaggedTextBuffer source(text);
    QWTaggedTextBuffer out;
    QWTaggedTextReader reader(source);
    bool inName = false;  // between "\SN" and "\sN": a class name, which becomes an attribute value
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.isFeatureMark()) continue;
        if (token.mKind == QWTaggedToken::kCommand && token.mHasArgument && token.mArgument == 'N' &&
            (token.mCharacter == 'S' || token.mCharacter == 's')) {
            inName = token.mCharacter == 'S';
            out.append(token);
            continue;
        }
        // In a name only plain characters: a style there would end up inside the attribute.
        if (inName && (token.isCommand() || token.mCharacter == '{' || token.mCharacter == '}')) continue;
        // A command cut short by the text's end ("\M", a lone backslash) would take the first
        // character of the markup written after the text as its argument.
        if (token.isCommand() && !token.mHasArgument && QWTaggedText::takesArgument(token.mCharacter)) continue;
        if (!token.isCommand() && token.mCharacter == '\\' && reader.atEnd()) continue;
        if (!token.isCommand() && (token.mCharacter == '{' || token.mCharacter == '}')) {
            out.append('\\');
            out.append(token.mCharacter == '{' ? 'S' : 's');
            out.append('I');
            continue;
        }
        out.append(token);
    }
    return out.toString();
}

// What the last step of the entry (finishTolvernFormatting) must not find in a formatted data
// text, since it reads commands, marks and braces over the whole entry, markup included: style
// commands the formatting left go (that step would drop them too), other commands keep their
// backslash as a character reference, and braces stand as references.
qwstring inertForFinish(qwstring const& formattedText)
{
    QWTaggedTextBuffer source(formattedText);
    QWTaggedTextBuffer out;
    QWTaggedTextReader reader(source);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.isCommand()) {
            if (token.mKind == QWTaggedToken::kCommand && (token.mCharacter == 'S' || token.mCharacter == 's'))
                continue;
            if (token.isFeatureMark()) continue;
            out.append("&#92;");
            QWTaggedTextBuffer rest;
            rest.append(token);
            for (int i = 1; i < rest.length(); ++i) {
                unsigned long const c = rest[i];
                if (c == '{' || c == '}' || c == '\\') {
                    out.append(c == '{' ? "&#123;" : c == '}' ? "&#125;" : "&#92;");
                } else {
                    out.append(c);
                }
            }
            continue;
        }
        unsigned long const c = token.mCharacter;
        if (c == '{') out.append("&#123;");
        else if (c == '}') out.append("&#125;");
        else if (c == '\\') out.append("&#92;");
        else out.append(c);
    }
    return out.toString();
}

// The data text escaped and formatted, with word links when asked.
qwstring formatted(qwstring const& text, unsigned long feature, bool links, qwstring const& open,
                   qwstring const& close)
{
    qwstring s = balanced(text);
    QWXHTMLFeatures::formatV7FeatureText(s, feature, links, open, close);
    return inertForFinish(s);
}

// An inflection text: escaped, without any command (styles have no place in it), its brackets
// turned into spans by the inflection fix.
qwstring inflectionText(qwstring const& text, bool inlineForm)
{
    qwstring s = balanced(text);
    QWXHTMLFeatures::formatV7FeatureText(s, 40);
    QWTaggedTextBuffer source(s);
    QWTaggedTextBuffer plain;
    QWTaggedTextReader reader(source);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.isCommand()) continue;
        unsigned long const c = token.mCharacter;
        if (c == '{') plain.append("&#123;");
        else if (c == '}') plain.append("&#125;");
        else if (c == '\\') plain.append("&#92;");
        else plain.append(c);
    }
    return QWXHTMLFeatures::fixTolvernInflection(plain.toString(), inlineForm);
}

// What the writer remembers of the text written last: whether it ended in a letter, which
// decides whether a comma goes before the next text.
struct Writer {
    qwstring& out;
    OpenElements& open;
    Links const& links;
    bool endsInLetter = false;

    void noteText(qwstring const& raw)
    {
        if (raw.empty()) return;
        qwstring_reverse_iterator last = raw.rbegin();
        endsInLetter = qw_isalpha(*last);
    }

    // " " + start(f) + text + end(f); features whose markup only opens (71, 148) or only closes
    // (72, 149) become an element on the stack, so that the closing always matches.
    void feature(unsigned long f, qwstring const& text, bool lower, bool withLinks, qwstring const& linkOpen)
    {
        qwstring t(text);
        if (lower) t.tolower();
        out += " ";
        if (f == 71 || f == 148) {
            open.open(out, f == 71 ? "startPhrase" : "genericphrase", "", "</span>", false);
            QWXHTMLFeatures::startTolvernV7Feature(out, f);
            out += formatted(t, f, withLinks && links.mActive, linkOpen, links.mClose);
        } else if (f == 72 || f == 149) {
            out += formatted(t, f, withLinks && links.mActive, linkOpen, links.mClose);
            open.close(out, f == 72 ? "startPhrase" : "genericphrase");
        } else {
            QWXHTMLFeatures::startTolvernV7Feature(out, f);
            out += formatted(t, f, withLinks && links.mActive, linkOpen, links.mClose);
            QWXHTMLFeatures::endTolvernV7Feature(out, f);
        }
        noteText(text);
    }

    void inflection(qwstring const& text, bool inlineForm)
    {
        out += inflectionText(text, inlineForm);
        noteText(text);
    }

    // The part of speech in lower case, with the modifier of feature 137 when present.
    void partOfSpeech(char const* spanClass, qwstring const& name, QWFeatureList const& features)
    {
        out += "<span class=\"";
        out += spanClass;
        out += "\">";
        qwstring lower(name);
        lower.tolower();
        out += formatted(lower, 4, false, links.mWordOpen, links.mClose);
        qwstring modifier;
        if (featureText(features, 137, modifier)) {
            modifier.tolower();
            out += " <span class=\"pospModifier\">";
            out += formatted(modifier, 4, false, links.mWordOpen, links.mClose);
            out += "</span>";
        }
        out += "</span>";
    }
};

char const* termClass(QWTerm const& term, bool first)
{
    if (first) return "headwordterm";
    if (has(term.mFeatures, 121)) return "subentryterm";
    if (!has(term.mFeatures, 147) && !term.mPartOfSpeech.empty()) return "grammarterm";
    return "genericterm";
}

void appendSymbol(qwstring& out, unsigned long symbol)
{
    out += "<span class=\"symbol\">";
    out += symbol;
    out += "</span>";
}

}  // namespace

void QWXHTMLText::writeTolvernTerm(QWDMIterator const& it, QWStringPool const&, QWRendererOptions const& options,
                                   OpenElements& open, qwstring& out)
{
    if (it.isAtEnd()) return;
    QWTerm const& term = *it;
    Links const links(options);
    qwstring body;
    body.setEncoding(kQWSUTF8);
    Writer w{body, open, links};
    std::size_t const termMark = open.depth();
    bool const first = it.isAtFirstTermOfHeadword();
    bool const last = it.isAtLastTermOfHeadword();

    // 1-3: phrase block, term and class.
    if (has(term.mFeatures, 69)) open.open(body, "phraseblock", "<span class=\"phraseblock\">", "</span>", true);
    qwstring termTag("\n<span class=\"term\"");
    if (options.getShowTermIDs() && !options.getTermID().empty()) {
        termTag += " id=\"QWTerm";
        termTag += attributeValue(options.getTermID());
        termTag += "\"";
    }
    termTag += ">\n";
    open.open(body, "term", termTag.c_str(), "</span>\n", false);
    qwstring classTag("<span class=\"");
    classTag += termClass(term, first);
    classTag += "\">\n";
    open.open(body, "class", classTag.c_str(), "</span>\n", false);
    // The tags above were copied into body at once; the stack keeps only their closings.

    // 4: the headword.
    bool const subentry = has(term.mFeatures, 121);
    if (first || subentry) {
        body += "<span class=\"headword\">";
        if (subentry) {
            appendSymbol(body, 0x25C6);
            body += " ";
        }
        QWXHTMLFeatures::startTolvernV7Feature(body, 1);
        body += formatted(term.mText, 1, links.mActive, links.mWordOpen, links.mClose);
        QWXHTMLFeatures::endTolvernV7Feature(body, 1);
        body += "</span>";
        qwstring trademark;
        if (featureText(term.mFeatures, 59, trademark)) {
            body += " <span class=\"labelTrademark\">";
            body += 0xAEul;
            body += formatted(trademark, 59, false, links.mWordOpen, links.mClose);
            body += "</span>";
        }
        if (options.getAnchorMarker()) body += " \\A ";
        w.noteText(term.mText);
    }

    // 5: the part of speech.
    if (!term.mPartOfSpeech.empty()) {
        body += " ";
        w.partOfSpeech("partOfSpeech", term.mPartOfSpeech, term.mFeatures);
        body += " ";
    }

    // 6: the term's features; codes past the table are left out, as in the list text.
    for (QWFeatureList::const_iterator f = term.mFeatures.begin(); !f.isAtEnd(); ++f) {
        unsigned long const code = f->mSecond;
        if (code >= kQWNFeatureTypes || code == 137) continue;
        if (code == 40) {
            w.inflection(f->mFirst, false);
            continue;
        }
        if (f->mFirst.empty()) continue;
        bool const lower = code == 4 || code == 5;
        bool const linked = !(code == 4 || code == 5 || code == 13 || code == 56 || code == 138);
        w.feature(code, f->mFirst, lower, linked, links.mWordOpen);
    }

    // 7: the definitions, grouped in senses.
    body += " ";
    open.open(body, "definitions", "<span class=\"definitions\">", "</span>\n", false);
    bool senseOpen = false;
    bool senseFlag = false;
    int senses = 0;
    int number = 0;
    for (QWList<QWDefinition>::const_iterator d = term.mDefinitions.begin(); !d.isAtEnd(); ++d) {
        QWDefinition const& definition = *d;
        ++number;
        bool const box = has(definition.mFeatures, 32);
        bool const generic = has(definition.mFeatures, 148);
        if (box) open.open(body, "box", "<span class=\"box\">", "</span>", false);
        if (generic) {
            open.open(body, "genericphrase", "<span class=\"genericphrase\">", "</span>", false);
            appendSymbol(body, 0x25C6);
            body += " ";
        }
        qwstring senseNumber;
        bool const sense = featureText(definition.mFeatures, 74, senseNumber);
        if (sense) {
            if (senseOpen) {
                body += "\n";
                open.close(body, "sense");
                body += "\n";
                open.open(body, "sense", "<span class=\"sense\">\n", "</span>", false);
            } else {
                open.open(body, "sense", "<span class=\"firstsense\">\n", "</span>", false);
                senseOpen = true;
            }
            body += "<span class=\"definitionNumber\">";
            body += formatted(senseNumber, 74, false, links.mWordOpen, links.mClose);
            body += ". </span>";
            ++senses;
        }
        bool const see = has(definition.mFeatures, 81);
        if (see) {
            open.open(body, "see", "<span class=\"see\"> ", "</span>", false);
            body += 0x2192ul;
        }
        if (!definition.mText.empty()) {
            if (w.endsInLetter) body += ",";
            body += " ";
            unsigned long const f = definition.mRank == QWDefinition::kUserRank ? 6 : generic ? 86 : 8;
            qwstring const& linkOpen = box || generic ? links.mWordOpen : links.mHeadwordOpen;
            QWXHTMLFeatures::startTolvernV7Feature(body, f);
            body += formatted(definition.mText, f, links.mActive, linkOpen, links.mClose);
            QWXHTMLFeatures::endTolvernV7Feature(body, f);
            w.noteText(definition.mText);
        }
        if (see) open.close(body, "see");
        if (!definition.mPartOfSpeech.empty()) {
            body += " ";
            w.partOfSpeech("defPartOfSpeech", definition.mPartOfSpeech, definition.mFeatures);
        }
        for (QWFeatureList::const_iterator f = definition.mFeatures.begin(); !f.isAtEnd(); ++f) {
            unsigned long const code = f->mSecond;
            if (code >= kQWNFeatureTypes || !QWXHTMLFeatures::isTolvernGenericFeature(code)) continue;
            if (code == 137 || code == 147) continue;
            if (code == 40) {
                w.inflection(f->mFirst, true);
                continue;
            }
            if (f->mFirst.empty()) continue;
            if (code == 86) {
                body += " <span class=\"phrase\">";
                if (!senseFlag) {
                    if (!has(term.mFeatures, 69)) {
                        body += "<br />";
                    } else {
                        appendSymbol(body, 0x25C7);
                        body += "&nbsp;";
                    }
                }
                body += formatted(f->mFirst, 86, links.mActive, links.mWordOpen, links.mClose);
                body += "</span>";
                w.noteText(f->mFirst);
                continue;
            }
            if (code == 122) {
                w.feature(code, f->mFirst, false, true, links.mWordOpen);
                continue;
            }
            bool const label = (code >= 43 && code <= 68) || code == 119 || code == 120;
            if (w.endsInLetter && !label) body += ",";
            w.feature(code, f->mFirst, code == 56, true, links.mWordOpen);
            if (code == 43) w.endsInLetter = false;
        }
        if (definition.mRank == QWDefinition::kUserRank) {
            QWXHTMLText::appendButton(body, "userAdditionEdit", options.getEditAction(), options, number);
            QWXHTMLText::appendButton(body, "userAdditionDelete", options.getDeleteAction(), options, number);
        }
        senseFlag = sense;
        if (box) open.close(body, "box");
        if (has(definition.mFeatures, 149)) open.close(body, "genericphrase");
    }

    // 8: close the senses, the definitions, the class and the term.
    if (senseOpen) {
        body += "\n";
        open.close(body, "sense");
        body += "\n";
    }
    open.close(body, "definitions");
    open.close(body, "class");
    open.close(body, "term");
    // Whatever else this term opened (a box or generic phrase never closed by its data).
    open.closeTermElements(body, termMark);

    // 9: the phrase block ends with feature 70; the defbody holds the terms after the first.
    if (has(term.mFeatures, 70)) open.close(body, "phraseblock");
    if (last) {
        if (open.isOpen("defbody")) {
            open.close(body, "defbody");
        }
    } else if (first) {
        open.open(body, "defbody", "<div class=\"defbody\">\n", "</div>\n", true);
    }

    // 10: the brand clean-up of the whole term.
    QWXHTMLFeatures::finishTolvernFormatting(body, senses);
    dropForbiddenCharacters(body);
    out += body;
}

qwstring QWDMIterator::toTolvernXHTML(QWStringPool const& pool, QWRendererOptions const& options) const
{
    qwstring out;
    out.setEncoding(kQWSUTF8);
    OpenElements open;
    QWXHTMLText::writeTolvernTerm(*this, pool, options, open, out);
    open.closeAll(out);
    return out;
}
