// XHTML feature markup and the formatting steps of feature text.
#include "qwxhtmlfeatures.h"

#include "qwassert.h"

#include <vector>

namespace {

unsigned long const kLeftDouble = 0x201C;
unsigned long const kRightDouble = 0x201D;
unsigned long const kLeftSingle = 0x2018;
unsigned long const kRightSingle = 0x2019;

void appendMarkup(qwstring& out, char const* markup)
{
    if (out.getEncoding() != kQWSUTF8) out.setEncoding(kQWSUTF8);
    out += markup;
}

void appendEscaped(QWTaggedTextBuffer& out, unsigned long c)
{
    switch (c) {
    case '&': out.append("&amp;"); break;
    case '<': out.append("&lt;"); break;
    case '>': out.append("&gt;"); break;
    default: out.append(c); break;
    }
}

bool opensQuote(unsigned long before)
{
    switch (before) {
    case ' ': case '\n': case '\r': case '\t': case '(': case '[': case '{': case '<':
        return true;
    default:
        return false;
    }
}

// Elements a formatting step opened, so that each closing matches and whatever is left open at
// the end of the text is closed there.
class OpenElements {
public:
    explicit OpenElements(QWTaggedTextBuffer& out) : mOut(out) {}

    void open(char const* tag, char const* closing)
    {
        mOut.append(tag);
        mClosings.push_back(closing);
    }
    // Closes the element whose closing is given when it is the innermost open one; a closing
    // that does not match is dropped, so that the tags stay nested.
    void close(char const* closing)
    {
        if (mClosings.empty() || mClosings.back() != closing) return;
        mOut.append(closing);
        mClosings.pop_back();
    }
    bool innermostIs(char const* closing) const
    {
        return !mClosings.empty() && mClosings.back() == closing;
    }
    void closeAll()
    {
        while (!mClosings.empty()) {
            mOut.append(mClosings.back());
            mClosings.pop_back();
        }
    }
    std::size_t depth() const { return mClosings.size(); }
    void closeDownTo(std::size_t depth)
    {
        while (mClosings.size() > depth) {
            mOut.append(mClosings.back());
            mClosings.pop_back();
        }
    }

private:
    QWTaggedTextBuffer& mOut;
    std::vector<char const*> mClosings;  // pointers to the constants below, compared by address
};

bool nextIsHyphen(QWTaggedTextReader const& reader)
{
    if (reader.atEnd()) return false;
    QWTaggedTextReader peek(reader);
    QWTaggedToken const token = peek.next();
    return !token.isCommand() && token.mCharacter == '-';
}

// Whether the ASCII text stands in the buffer at index at.
bool startsAt(QWTaggedTextBuffer const& buffer, int at, char const* ascii)
{
    for (int i = 0; ascii[i] != 0; ++i) {
        if (at + i >= buffer.length() || buffer[at + i] != static_cast<unsigned long>(ascii[i]))
            return false;
    }
    return true;
}

char const kEndStrong[] = "</strong>";
char const kEndEm[] = "</em>";
char const kEndI[] = "</i>";
char const kEndSpan[] = "</span>";

}  // namespace

void QWXHTMLFeatures::startV7Feature(qwstring& out, unsigned long feature)
{
    if (!QW_CHECK(feature < kQWNKestrivantaFeatureTypes)) return;
    appendMarkup(out, kQWXHTMLOwnFeatureTable[feature].mOpen);
}

void QWXHTMLFeatures::endV7Feature(qwstring& out, unsigned long feature)
{
    if (!QW_CHECK(feature < kQWNKestrivantaFeatureTypes)) return;
    appendMarkup(out, kQWXHTMLOwnFeatureTable[feature].mClose);
}

void QWXHTMLFeatures::startTolvernV7Feature(qwstring& out, unsigned long feature)
{
    if (!QW_CHECK(feature < kQWNFeatureTypes)) return;
    appendMarkup(out, kQWXHTMLTolvernFeatureTable[feature].mOpen);
}

void QWXHTMLFeatures::endTolvernV7Feature(qwstring& out, unsigned long feature)
{
    if (!QW_CHECK(feature < kQWNFeatureTypes)) return;
    appendMarkup(out, kQWXHTMLTolvernFeatureTable[feature].mClose);
}

bool QWXHTMLFeatures::isTolvernGenericFeature(unsigned long feature)
{
    return feature < kQWNFeatureTypes && kQWXHTMLTolvernFeatureTable[feature].mFlag == 0;
}

void QWXHTMLFeatures::formatV7FeatureText(qwstring& text, unsigned long feature)
{
    QWTaggedTextBuffer source(text);
    QWTaggedTextBuffer out;
    bool const pronunciation = feature == 13;
    if (pronunciation) out.append('[');
    QWTaggedTextReader reader(source);
    while (!reader.atEnd()) {
        int const at = reader.position();
        QWTaggedToken const token = reader.next();
        if (token.isCommand()) {
            // A command whose argument is "&", "<" or ">" ("\S<", the smaller font) has no
            // XHTML form and could not keep its argument raw: it goes. Escaped, its argument
            // would make the entity's "&" the command's argument for every later walk.
            bool const unsafe = token.mHasArgument &&
                                (token.mArgument == '&' || token.mArgument == '<' || token.mArgument == '>');
            if (token.mKind == QWTaggedToken::kUnknownCommand) {
                // A backslash before "&", "<" or ">" is dropped for the same reason.
                unsigned long const c = token.mCharacter;
                if (c != '&' && c != '<' && c != '>') out.append('\\');
                appendEscaped(out, c);
            } else if (!unsafe) {
                out.append(token);
            }
            continue;
        }
        unsigned long const c = token.mCharacter;
        if (pronunciation) {
            // Split before escaping: the ";" of an entity made here is no separator.
            if (c == ';') {
                out.append("] [");
            } else {
                appendEscaped(out, c);
            }
            continue;
        }
        // The character before as this step sees it: "&", "<" and ">" already stand escaped,
        // ending in ";".
        bool const atStart = at == 0;
        unsigned long before = atStart ? 0 : source[at - 1];
        if (before == '&' || before == '<' || before == '>') before = ';';
        if (c == '"') {
            out.append(atStart || opensQuote(before) || before == kLeftSingle ? kLeftDouble
                                                                               : kRightDouble);
        } else if (c == '\'') {
            out.append(atStart || opensQuote(before) || before == kLeftDouble ? kLeftSingle
                                                                               : kRightSingle);
        } else {
            appendEscaped(out, c);
        }
    }
    if (pronunciation) out.append(']');
    out.toString(text);
}

void QWXHTMLFeatures::formatV7FeatureText(qwstring& text, unsigned long feature, bool mark,
                                          qwstring const& open, qwstring const& close)
{
    formatV7FeatureText(text, feature);
    if (mark) QWTaggedText::addWordMarks(text, open, close);
    formatV7FeatureTextAfterWordMarkAdditions(text, feature);
}

void QWXHTMLFeatures::formatV7FeatureTextAfterWordMarkAdditions(qwstring& text, unsigned long)
{
    QWTaggedTextBuffer source(text);
    QWTaggedTextBuffer out;
    OpenElements elements(out);
    QWTaggedTextReader reader(source);
    bool inName = false;
    QWTaggedTextBuffer name;
    auto openSpan = [&]() {
        QWTaggedTextBuffer tag;
        tag.append("<span class=\"");
        tag.append(name);
        tag.append("\">");
        elements.open("", kEndSpan);
        out.append(tag);
        name.clear();
        inName = false;
    };
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (inName) {
            if (token.isCommand('s') && token.mHasArgument && token.mArgument == 'N') {
                openSpan();
            } else {
                // The name becomes an attribute value: no quote or "<" may stand in it raw.
                QWTaggedTextBuffer raw;
                raw.append(token);
                for (int i = 0; i < raw.length(); ++i) {
                    if (raw[i] == '"') name.append("&quot;");
                    else if (raw[i] == '<') name.append("&lt;");
                    else name.append(raw[i]);
                }
            }
            continue;
        }
        if (token.mKind == QWTaggedToken::kCommand && token.mHasArgument &&
            (token.mCharacter == 'S' || token.mCharacter == 's')) {
            bool const opening = token.mCharacter == 'S';
            switch (token.mArgument) {
            case 'B':
                if (opening) elements.open("<strong>", kEndStrong);
                else elements.close(kEndStrong);
                continue;
            case 'I':
                if (opening) elements.open("<em>", kEndEm);
                else elements.close(kEndEm);
                continue;
            case 'N':
                if (opening) inName = true;  // a lone "\sN" opens nothing and is dropped
                continue;
            case 'n':
                if (!opening) elements.close(kEndSpan);
                continue;
            default:
                break;
            }
        }
        if (!token.isCommand() && token.mCharacter == '-' && nextIsHyphen(reader)) {
            reader.next();
            out.append(0x2014);
            continue;
        }
        out.append(token);
    }
    // A class name that the text's end cut off still makes its span, closed below.
    if (inName) openSpan();
    elements.closeAll();
    out.toString(text);
}

void QWXHTMLFeatures::finishTolvernFormatting(qwstring& text, int mode)
{
    QWTaggedTextBuffer source(text);
    QWTaggedTextBuffer out;
    OpenElements elements(out);
    // The feature marks still open, each with the depth of the open elements when it opened:
    // italics opened inside a feature are closed with it, so that they never straddle its tags;
    // a closing mark of a feature that is not open is dropped, one left open is closed at the end.
    struct OpenFeature {
        unsigned long mFeature;
        std::size_t mDepth;
    };
    std::vector<OpenFeature> features;
    auto closeFeature = [&]() {
        elements.closeDownTo(features.back().mDepth);
        out.append(kQWXHTMLTolvernFeatureTable[features.back().mFeature].mClose);
        features.pop_back();
    };
    // An italic may close only while it is inside the innermost open feature.
    auto openedInsideFeature = [&]() {
        return features.empty() || elements.depth() > features.back().mDepth;
    };
    QWTaggedTextReader reader(source);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (!token.isCommand()) {
            unsigned long const c = token.mCharacter;
            if (c == '{') {
                elements.open("<em>", kEndEm);
            } else if (c == '}') {
                if (openedInsideFeature()) elements.close(kEndEm);
            } else {
                if (c == ',') {
                    while (!out.empty() && out.last() == ' ') out.truncate(out.length() - 1);
                }
                out.append(c);
            }
            continue;
        }
        if (token.isFeatureMark() && token.mArgument < kQWNFeatureTypes) {
            unsigned long const f = token.mArgument;
            if (token.mCharacter == 'M') {
                if (f == 59 && !out.empty() && out.last() != ' ') out.append(' ');
                out.append(kQWXHTMLTolvernFeatureTable[f].mOpen);
                features.push_back({f, elements.depth()});
            } else {
                std::size_t at = features.size();
                while (at > 0 && features[at - 1].mFeature != f) --at;
                if (at == 0) continue;
                while (features.size() >= at) closeFeature();
            }
            continue;
        }
        if (token.mKind == QWTaggedToken::kCommand && (token.mCharacter == 'S' || token.mCharacter == 's')) {
            if (token.mHasArgument && token.mArgument == 'I') {
                if (token.mCharacter == 'S') elements.open("<i>", kEndI);
                else if (openedInsideFeature()) elements.close(kEndI);
            }
            continue;  // every other style command goes
        }
        out.append(token);
    }
    while (!features.empty()) closeFeature();
    elements.closeAll();

    if (mode == 1) {
        int const start = out.find("<span class=\"definitionNumber\">");
        if (start >= 0) {
            // The span's own closing tag: spans opened inside it are passed over.
            int close = -1;
            int depth = 0;
            for (int at = start; at < out.length() && close < 0; ++at) {
                if (out[at] != '<') continue;
                if (startsAt(out, at, "<span")) ++depth;
                if (startsAt(out, at, "</span>") && --depth == 0) close = at;
            }
            if (close >= 0) {
                int end = close + 7;
                while (end < out.length() && out[end] == ' ') ++end;
                out.erase(start, end);
            }
        }
    }
    out.toString(text);
}

qwstring QWXHTMLFeatures::fixTolvernInflection(qwstring const& text, bool inlineForm)
{
    QWTaggedTextBuffer source(text);
    // "[[]]" and "[]" say nothing.
    QWTaggedTextBuffer cleaned;
    for (int i = 0; i < source.length(); ++i) {
        if (i + 3 < source.length() && source[i] == '[' && source[i + 1] == '[' &&
            source[i + 2] == ']' && source[i + 3] == ']') {
            i += 3;
        } else if (i + 1 < source.length() && source[i] == '[' && source[i + 1] == ']') {
            i += 1;
        } else {
            cleaned.append(source[i]);
        }
    }
    QWTaggedTextBuffer out;
    OpenElements elements(out);
    // Two closings that differ by address: the inflection's own "</span> " and the part of
    // speech's.
    static char const kEndInflection[] = "</span> ";
    static char const kEndPartOfSpeech[] = "</span> ";
    for (int i = 0; i < cleaned.length(); ++i) {
        bool const twice = i + 1 < cleaned.length() && cleaned[i + 1] == cleaned[i];
        if (cleaned[i] == '[' && twice) {
            if (i > 0) out.append(' ');
            elements.open(kQWXHTMLTolvernFeatureTable[40].mOpen, kEndInflection);
            ++i;
        } else if (cleaned[i] == ']' && twice) {
            if (elements.innermostIs(kEndInflection)) elements.close(kEndInflection);
            ++i;
        } else if (cleaned[i] == '[') {
            elements.open(kQWXHTMLTolvernFeatureTable[4].mOpen, kEndPartOfSpeech);
        } else if (cleaned[i] == ']') {
            if (elements.innermostIs(kEndPartOfSpeech)) elements.close(kEndPartOfSpeech);
        } else {
            out.append(cleaned[i]);
        }
    }
    elements.closeAll();
    qwstring result = out.toString();
    result.trim();
    if (result.empty()) return result;
    return inlineForm ? qwstring(" ") + result : qwstring(" (") + result + ")";
}
