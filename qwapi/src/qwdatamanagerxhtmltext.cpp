// The XHTML writers' shared pieces: host text escapes, the character filter, link templates,
// feature writing and the brand writer's stack of open elements (qwdatamanagerxhtml.h).
#include "qwdatamanagerxhtml.h"

#include "qwdmiterator.h"
#include "qwxhtmlfeatures.h"

#include <cstring>

namespace {

bool isForbidden(unsigned long c)
{
    if (c == 0x9 || c == 0xA || c == 0xD) return false;
    if (c < 0x20) return true;
    if (c >= 0xD800 && c <= 0xDFFF) return true;
    return c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
}

// The length of the reference that starts at at, or 0 when the "&" there begins none that a
// page can resolve: a character reference to a character XML allows, or one of the entities
// XML predefines, or nbsp (which the writers use themselves).
int referenceLength(qwstring const& s, int at)
{
    int const n = s.length();
    int i = at + 1;
    if (i < n && s[i] == '#') {
        ++i;
        bool const hex = i < n && (s[i] == 'x' || s[i] == 'X');
        if (hex) ++i;
        int const digitsStart = i;
        unsigned long value = 0;
        for (; i < n && i - digitsStart < 8; ++i) {
            unsigned long const c = s[i];
            unsigned long digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else break;
            value = value * (hex ? 16 : 10) + digit;
        }
        if (i == digitsStart || i >= n || s[i] != ';' || value == 0 || isForbidden(value)) return 0;
        return i - at + 1;
    }
    static char const* const kNames[] = {"amp;", "lt;", "gt;", "quot;", "apos;", "nbsp;"};
    for (char const* name : kNames) {
        int length = 0;
        while (name[length] && i + length < n && s[i + length] == static_cast<unsigned char>(name[length])) ++length;
        if (name[length] == 0) return length + 1;
    }
    return 0;
}

// Copies s with the characters markup would misread written as references; quote and
// backslash only in attribute values.
qwstring escapeHostText(qwstring const& s, bool attribute)
{
    qwstring out;
    out.setEncoding(kQWSUTF8);
    int const n = s.length();
    for (int i = 0; i < n; ++i) {
        unsigned long const c = s[i];
        if (c == '&') {
            int const length = referenceLength(s, i);
            if (length == 0) {
                out += "&amp;";
            } else {
                out += s.substr(i, length);
                i += length - 1;
            }
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>' && !attribute) {
            out += "&gt;";
        } else if (c == '"' && attribute) {
            out += "&quot;";
        } else if (c == '\\' && attribute) {
            out += "&#92;";
        } else if ((c == '{' || c == '}' || c == ',') && attribute) {
            // The brand writer's last step reads braces as italics and tidies blanks before
            // commas, also inside attribute values: as references they pass untouched.
            out.appendFormat("&#%d;", static_cast<int>(c));
        } else {
            out += c;
        }
    }
    return out;
}


}  // namespace

namespace QWXHTMLText {

qwstring attributeValue(qwstring const& value) { return escapeHostText(value, true); }

qwstring label(qwstring const& text) { return escapeHostText(text, false); }

void dropForbiddenCharacters(qwstring& text)
{
    bool any = false;
    for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) {
        if (isForbidden(*it)) {
            any = true;
            break;
        }
    }
    if (!any) return;
    qwstring out;
    out.setEncoding(text.getEncoding());
    for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) {
        if (!isForbidden(*it)) out += *it;
    }
    text = out;
}

bool appendHeading(qwstring& out, QWStringPool const& pool, int slot)
{
    qwstring text;
    if (!pool.getString(slot, text)) return false;
    out += "<span class=\"heading\">";
    out += label(text);
    out += "</span> ";
    return true;
}

void appendButton(qwstring& out, char const* kind, qwstring const& action, QWRendererOptions const& options,
                  int definitionNumber)
{
    if (action.empty()) return;
    out += "<div class=\"";
    out += kind;
    out += "\"";
    if (options.getShowTermIDs() && !options.getTermID().empty()) {
        out += " QWTermID=\"";
        out += attributeValue(options.getTermID());
        out += "\"";
    }
    out.appendFormat(" QWDefinitionNumber=\"%d\"", definitionNumber);
    out += " onclick=\"";
    out += attributeValue(action);
    out += "\"></div>";
}

Links::Links(QWRendererOptions const& options) : mActive(false), mClose("</a>")
{
    if (options.getWordAction().empty()) return;
    qwstring attributes;
    if (options.getShowTermIDs() && !options.getTermID().empty()) {
        attributes += " QWTermID=\"";
        attributes += attributeValue(options.getTermID());
        attributes += "\"";
    }
    attributes += " onclick=\"";
    attributes += attributeValue(options.getWordAction());
    attributes += "\">";
    mWordOpen = qwstring("<a class=\"w\"") + attributes;
    mHeadwordOpen = qwstring("<a class=\"dW\"") + attributes;
    mActive = options.getLinkWords();
}

void appendFeature(qwstring& out, unsigned long feature, qwstring const& text, bool tolvern, bool links,
                   qwstring const& open, qwstring const& close)
{
    qwstring formatted(text);
    QWXHTMLFeatures::formatV7FeatureText(formatted, feature, links, open, close);
    if (tolvern) {
        QWXHTMLFeatures::startTolvernV7Feature(out, feature);
        out += formatted;
        QWXHTMLFeatures::endTolvernV7Feature(out, feature);
    } else {
        QWXHTMLFeatures::startV7Feature(out, feature);
        out += formatted;
        QWXHTMLFeatures::endV7Feature(out, feature);
    }
}

void OpenElements::open(qwstring& out, char const* name, char const* markup, char const* closing, bool spansTerms)
{
    out += markup;
    mOpen.push_back({name, closing, spansTerms});
}

bool OpenElements::isOpen(char const* name) const
{
    for (Element const& e : mOpen)
        if (std::strcmp(e.mName, name) == 0) return true;
    return false;
}

void OpenElements::close(qwstring& out, char const* name)
{
    if (!isOpen(name)) return;
    while (!mOpen.empty()) {
        Element const e = mOpen.back();
        mOpen.pop_back();
        out += e.mClosing;
        if (std::strcmp(e.mName, name) == 0) return;
    }
}

void OpenElements::closeTermElements(qwstring& out, std::size_t mark)
{
    // The lowest element of this term that may not span terms: it and everything inside it
    // close (inner first); elements spanning terms below it stay open.
    std::size_t lowest = mOpen.size();
    for (std::size_t i = mark; i < mOpen.size(); ++i) {
        if (!mOpen[i].mSpansTerms) {
            lowest = i;
            break;
        }
    }
    while (mOpen.size() > lowest) {
        out += mOpen.back().mClosing;
        mOpen.pop_back();
    }
}

void OpenElements::closeAll(qwstring& out)
{
    while (!mOpen.empty()) {
        out += mOpen.back().mClosing;
        mOpen.pop_back();
    }
}

}  // namespace QWXHTMLText
