// Hand-built and random terms for the renderer tests, the list-text checker, the fuzz target and
// the benchmark. Terms are built directly (no module file): the renderers read only the view.
#ifndef QWRENDER_TESTKIT_H
#define QWRENDER_TESTKIT_H

#include "qwrenderview.h"
#include "qwterm.h"

#include <random>
#include <string>
#include <vector>

namespace qwrender_testkit {

// Builds a term: features and definitions in the order given; defFeature adds to the last
// definition started.
class TermBuilder {
public:
    TermBuilder(char const* headword, char const* text, char const* partOfSpeech = "")
    {
        mTerm.mSearchLanguage = kQWFrench;
        mTerm.mTranslationLanguage = kQWEnglish;
        mTerm.mHeadword = headword;
        mTerm.mText = text;
        mTerm.mPartOfSpeech = partOfSpeech;
    }
    TermBuilder& translationLanguage(QWLanguage language)
    {
        mTerm.mTranslationLanguage = language;
        return *this;
    }
    TermBuilder& feature(unsigned long code, char const* text)
    {
        mTerm.addFeature(code, qwstring(text));
        return *this;
    }
    TermBuilder& def(char const* text, char const* partOfSpeech = "", unsigned long rank = 1)
    {
        flush();
        mDefinition.mText = text;
        mDefinition.mPartOfSpeech = partOfSpeech;
        mDefinition.mRank = rank;
        mHasDefinition = true;
        return *this;
    }
    TermBuilder& defFeature(unsigned long code, char const* text)
    {
        mDefinition.addFeature(code, qwstring(text));
        return *this;
    }
    QWTerm build()
    {
        flush();
        return mTerm;
    }

private:
    void flush()
    {
        if (mHasDefinition) mTerm.mDefinitions.push_back(mDefinition);
        mDefinition.clear();
        mHasDefinition = false;
    }

    QWTerm mTerm;
    QWDefinition mDefinition;
    bool mHasDefinition = false;
};

// A view on a term as the first term of its headword, with the given product.
inline QWRenderView viewOf(QWTerm const& term, unsigned long product)
{
    QWRenderView view;
    view.mTerm = &term;
    view.mProduct = product;
    view.mFirstTermOfHeadword = true;
    view.mLastTermOfHeadword = true;
    view.mLeaderAtHeadwordStart = true;
    return view;
}

// Random texts with spaces, commas, balanced braces, "&", apostrophes, digits and non-ASCII.
class RandomTerms {
public:
    explicit RandomTerms(unsigned seed) : mRandom(seed) {}

    int below(int n) { return static_cast<int>(mRandom() % static_cast<unsigned>(n)); }

    std::string text(int maxWords = 4)
    {
        static char const* const kWords[] = {"chat", "noir", "l'eau", "été", "3e", "a&b", "x,",
                                             ",", "дом", "{in the form}", "give", "sb", "AT&T",
                                             "1", "-", "&amp;", "<b>", "ça", "  "};
        int const n = 1 + below(maxWords);
        std::string out;
        for (int i = 0; i < n; ++i) {
            if (i > 0) out += below(4) == 0 ? ", " : " ";
            out += kWords[below(static_cast<int>(sizeof kWords / sizeof *kWords))];
        }
        return out;
    }

    // A term with features 4 to 164 on it and its definitions; every 148 is paired with a 149 on
    // the same or a later definition, feature 73's text carries its "\Sb...\sb".
    QWTerm term(int definitions)
    {
        std::string const word = text(1);
        std::string const entry = below(3) == 0 ? word + " " + text(2) : word;
        TermBuilder b(word.c_str(), entry.c_str(), below(3) == 0 ? "" : "n");
        if (below(6) == 0) b.translationLanguage(kQWSynonyms);
        int const termFeatures = below(6);
        for (int i = 0; i < termFeatures; ++i) addFeature(b, false);
        int openGeneric = 0;
        for (int d = 0; d < definitions; ++d) {
            b.def(text().c_str(), below(4) == 0 ? "v" : "", below(8) == 0 ? 100 : 1);
            int const n = below(5);
            for (int i = 0; i < n; ++i) {
                unsigned long const code = addFeature(b, true);
                if (code == 148) ++openGeneric;
            }
            // Close generic phrases now or later, all of them by the last definition.
            while (openGeneric > 0 && (below(2) == 0 || d == definitions - 1)) {
                b.defFeature(149, "");
                --openGeneric;
            }
        }
        return b.build();
    }

private:
    unsigned long addFeature(TermBuilder& b, bool onDefinition)
    {
        unsigned long code = 4 + static_cast<unsigned long>(below(161));
        if (code == 149) code = 148;
        std::string value = code == 73 ? "x \\Sbbold\\sb" : code == 146 ? std::to_string(below(6))
                                                       : code == 74 ? std::to_string(1 + below(9))
                                                       : code == 40 ? "[[" + text(1) + "]] [a] [b]"
                                                       : code == 86 ? "to $$ " + text(1)
                                                       : text();
        if (onDefinition) {
            b.defFeature(code, value.c_str());
        } else {
            b.feature(code, value.c_str());
        }
        return code;
    }

    std::mt19937 mRandom;
};

}  // namespace qwrender_testkit

#endif
