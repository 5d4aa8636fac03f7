// What the term renderers read of a merged look-up iterator, and the small writing helpers they
// share.
//
// The renderers never see the iterator itself: the module set's entry points fill a QWRenderView
// from the iterator's current term and state and hand it over, and tests fill one by hand. The
// view holds a plain pointer to the term; the term must outlive the rendering call.
//
// How the module set fills it from a QWDMIterator `it`:
//     view.mTerm                  = it has per-module iterators and the first is not at its end
//                                   ? &it's merged term : nullptr
//     view.mProduct               = it.getProduct()   (the first module's product byte)
//     view.mFirstTermOfHeadword   = it.isAtFirstTermOfHeadword()
//     view.mLastTermOfHeadword    = it.isAtLastTermOfHeadword()
//     view.mLeaderAtHeadwordStart = the first per-module iterator's isAtHeadwordStart()
//     view.mUsingRegex, view.mMatchedHeadword, view.mMatchStart, view.mMatchEnd
//                                 = the regular-expression state (character offsets of the match)
#ifndef QWRENDERVIEW_H
#define QWRENDERVIEW_H

#include "qwtaggedtext.h"
#include "qwterm.h"

struct QWRenderView {
    QWTerm const* mTerm = nullptr;  // null: no module, or the first module at its end
    unsigned long mProduct = 0;
    bool mFirstTermOfHeadword = false;
    bool mLastTermOfHeadword = false;
    bool mLeaderAtHeadwordStart = false;
    bool mUsingRegex = false;
    bool mMatchedHeadword = false;
    int mMatchStart = 0;  // character offsets of the last match; end excluded
    int mMatchEnd = 0;

    // Tolvern content: products 8 to 16 by the first module's product byte.
    bool isTolvern() const { return mProduct >= 8 && mProduct <= 16; }
    // The match is shown as feature 3 only without word links (the list always asks for them).
    bool highlight(unsigned long options) const
    {
        return mUsingRegex && (options & kQWRenderWordLinks) == 0;
    }

    // The match range clamped to a text of the given length; false when it is empty there. The
    // range was measured on one text (the headword or one definition) and is applied to others,
    // so it must never be trusted to fit.
    bool matchIn(int length, int& start, int& end) const;
};

class QWRenderText {
public:
    // Appends the text, run through the word links first when options has kQWRenderWordLinks.
    static void appendFeatureText(QWTaggedTextBuffer& out, qwstring const& text,
                                  unsigned long options, char const* open, char const* close);
    // Word links round every word of a text already decoded (the marks as above).
    static void appendWordLinked(QWTaggedTextBuffer& out, QWTaggedTextBuffer const& text,
                                 char const* open, char const* close);
    // The module set's appendFeatureText: the same onto a qwstring (made UTF-8 first).
    static void appendFeatureText(qwstring& out, qwstring const& text, unsigned long options,
                                  qwstring const& open, qwstring const& close);

    // The text with the view's match range between "\M"3 and "\m"3 (the range clamped to it).
    static void appendWithMatch(QWTaggedTextBuffer& out, qwstring const& text,
                                QWRenderView const& view);

    // Copies a feature-marked text replacing a literal pattern wherever it starts a token, so
    // that a pattern never matches from inside a command's argument.
    static void replaceAtTokens(QWTaggedTextBuffer& text, char const* pattern, char const* with);
};

#endif
