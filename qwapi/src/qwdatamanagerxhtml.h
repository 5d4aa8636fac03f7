// What the XHTML writers share: the escapes for what the host gives (labels and script actions),
// the filter of characters XML forbids, the link templates, and the stack of elements the brand
// writer keeps open across the terms of one headword.
//
// Engine data (module texts, user entries) is escaped once, by the feature formatting
// (QWXHTMLFeatures); the host's labels and actions are the host's own text and are written as
// given, except what would break the document: in an attribute value a double quote, a "<", an
// "&" that begins no character or entity reference, and a backslash (which the formatting steps
// after it would read as a style command) are written as references; in a label a "<", ">" and a
// lone "&" likewise. Whatever is written, characters XML 1.0 cannot carry are dropped last.
#ifndef QWDATAMANAGERXHTML_H
#define QWDATAMANAGERXHTML_H

#include "qwrendereroptions.h"
#include "qwstring.h"
#include "qwstringpool.h"

#include <vector>

class QWDMIterator;

namespace QWXHTMLText {

// The value for an attribute in double quotes.
qwstring attributeValue(qwstring const& value);
// A host label as element content.
qwstring label(qwstring const& text);
// Drops U+0001-U+0008, U+000B, U+000C, U+000E-U+001F, surrogates, U+FFFE and U+FFFF (and 0).
void dropForbiddenCharacters(qwstring& text);
// True when the pool's slot holds a label; appends <span class="heading">label</span> then.
bool appendHeading(qwstring& out, QWStringPool const& pool, int slot);

// The link templates: the opening of a word link (class "w") and of a headword link ("dW"), both
// closed by "</a>"; empty openings when the options make no links.
struct Links {
    explicit Links(QWRendererOptions const& options);
    bool mActive;  // word links are asked for and an action is set
    qwstring mWordOpen;
    qwstring mHeadwordOpen;
    qwstring mClose;
};

// A definition's button (an add, edit or delete action): <div class="kind"> with the term's id
// when the options show term ids, the definition's number and the action as its onclick;
// nothing without an action.
void appendButton(qwstring& out, char const* kind, qwstring const& action, QWRendererOptions const& options,
                  int definitionNumber);

// One feature: start(f), the text formatted (with word links when links is set), end(f); own
// table unless tolvern.
void appendFeature(qwstring& out, unsigned long feature, qwstring const& text, bool tolvern, bool links,
                   qwstring const& open, qwstring const& close);

// The elements the brand writer opened and not yet closed, innermost last: each with a name (its
// class), its closing text, and whether it may stay open over the following terms.
class OpenElements {
public:
    void open(qwstring& out, char const* name, char const* markup, char const* closing, bool spansTerms);
    // Closes elements down to and including the innermost one of that name, inner before
    // outer; nothing when none is open (an unopened element is never closed).
    void close(qwstring& out, char const* name);
    bool isOpen(char const* name) const;
    // Closes everything opened since mark (the depth when a term began) that may not span terms,
    // and whatever stands inside it.
    void closeTermElements(qwstring& out, std::size_t mark);
    void closeAll(qwstring& out);
    std::size_t depth() const { return mOpen.size(); }

private:
    struct Element {
        char const* mName;
        char const* mClosing;
        bool mSpansTerms;
    };
    std::vector<Element> mOpen;
};

// The brand writer proper: one term with a stack that may already hold elements of the terms
// before it (qwdmiteratortolvernxhtml.cpp).
void writeTolvernTerm(QWDMIterator const& it, QWStringPool const& pool, QWRendererOptions const& options,
                      OpenElements& open, qwstring& out);

}  // namespace QWXHTMLText

#endif
