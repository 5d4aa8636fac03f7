#include "qwregex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int const kCase = QWRegex::kExtended;
int const kNoCase = QWRegex::kExtended | QWRegex::kIgnoreCase;

struct SearchCase {
    char const* pattern;
    int flags;
    char const* text;
    int start;  // -1: no match
    int end;
};

// Offsets are characters; every pattern and text is UTF-8.
SearchCase const kSearchCases[] = {
    // Leftmost-longest, as POSIX asks (a backtracking matcher would stop at "a").
    {"a|ab", kCase, "xab", 1, 3},
    {"(a|ab)(c|bcd)", kCase, "abcd", 0, 4},
    // One wildcard is one letter, however many bytes it takes.
    {"stra.e", kNoCase, "straße", 0, 6},
    {"^.$", kCase, "ø", 0, 1},
    {"^..$", kCase, "дом", -1, -1},
    {"t.t", kCase, "été tôt", 4, 7},
    // Word boundaries and classes use the engine's word characters above ASCII.
    {"\\<дом", kNoCase, "мой дом", 4, 7},
    {"\\<ом", kNoCase, "мой дом", -1, -1},
    {"(\\<|^)ø[^ ]*(\\>|$)", kNoCase, "Øl", 0, 2},
    {"[[:alpha:]]+", kCase, "«Zürich»", 1, 7},
    {"[[:upper:]]", kCase, "élan Élan", 5, 6},
    {"[[:lower:]]+", kCase, "ÉCOLE école", 6, 11},
    {"\\w+", kCase, "¿qué?", 1, 4},
    {"[[=e=]]t[[=e=]]", kCase, "été", 0, 3},
    // Case folding is the engine's: Cyrillic and Latin-1 fold, and only when asked.
    {"ДОМ", kNoCase, "дом", 0, 3},
    {"ДОМ", kCase, "дом", -1, -1},
    {"ÉTÉ", kNoCase, "été", 0, 3},
    {"[a-z]+", kNoCase, "ABC", 0, 3},
    // Escapes and bracket expressions.
    {"a\\.b", kCase, "axb a.b", 4, 7},
    {"[.]", kCase, "a.b", 1, 2},
    {"[^ ]+", kCase, "  ab c", 2, 4},
    {"x{2,3}", kCase, "xxxx", 0, 3},
    {"", kCase, "abc", 0, 0},  // the empty expression matches the empty text before "a"
};

std::string describe(SearchCase const& c) { return std::string(c.pattern) + " in " + c.text; }

}  // namespace

TEST(QWRegexTest, SearchesCharactersWithEngineClasses)
{
    for (SearchCase const& c : kSearchCases) {
        QWRegex regex;
        regex.compile(qwstring(c.pattern), c.flags);
        int start = -1;
        int end = -1;
        bool const found = regex.search(qwstring(c.text), start, end);
        EXPECT_EQ(found, c.start >= 0) << describe(c);
        EXPECT_EQ(start, c.start) << describe(c);
        EXPECT_EQ(end, c.end) << describe(c);
    }
}

TEST(QWRegexTest, TextInOtherStorageEncodingsMatchesTheSame)
{
    QWRegex regex;
    ASSERT_EQ(regex.compile(qwstring("stra.e"), kNoCase), 0);
    qwstring text("Straße");
    for (int encoding : {kQWSUCS2, kQWSUCS4, kQWSLatin1}) {
        qwstring other(text);
        other.setEncoding(encoding);
        int start = -1, end = -1;
        EXPECT_TRUE(regex.search(other, start, end)) << encoding;
        EXPECT_EQ(end, 6) << encoding;
    }
}

TEST(QWRegexTest, BadPatternIsAStatusAndMatchesNothing)
{
    char const* const bad[] = {"(ab", "[ab", "a{2", "*a", "[[:nonsense:]]", "a{3,1}"};
    for (char const* pattern : bad) {
        QWRegex regex;
        EXPECT_NE(regex.compile(qwstring(pattern), kCase), 0) << pattern;
        EXPECT_FALSE(regex.isValid()) << pattern;
        int start = 7, end = 7;
        EXPECT_FALSE(regex.search(qwstring("ab (ab [ab"), start, end)) << pattern;
        EXPECT_EQ(start, 7) << pattern;
    }
    QWRegex never;
    EXPECT_NE(never.status(), 0);
    int start = 0, end = 0;
    EXPECT_FALSE(never.search(qwstring("a"), start, end));

    // A failed compile after a good one leaves nothing usable behind.
    QWRegex reused;
    ASSERT_EQ(reused.compile(qwstring("a"), kCase), 0);
    EXPECT_NE(reused.compile(qwstring("(a"), kCase), 0);
    EXPECT_FALSE(reused.search(qwstring("a"), start, end));
}

TEST(QWRegexTest, TooComplexMatchingIsNoMatch)
{
    // The wildcards "*a*a*a*a*a*a*a*a*b" as the Advanced Search writes them for whole words.
    std::string pattern = "(\\<|^)";
    for (int i = 0; i < 8; ++i) pattern += "[^ ]*a";
    pattern += "[^ ]*b(\\>|$)";
    QWRegex regex;
    ASSERT_EQ(regex.compile(qwstring(pattern.c_str()), kNoCase), 0);
    int start = -1, end = -1;
    // Even where a match exists, a matcher that gives up reports none rather than throwing.
    EXPECT_FALSE(regex.search(qwstring(std::string(29, 'a').append("b").c_str()), start, end));
    EXPECT_FALSE(regex.search(qwstring(std::string(30, 'a').c_str()), start, end));
    // The same expression still works on short words.
    EXPECT_TRUE(regex.search(qwstring("aaaaaaaab"), start, end));
    EXPECT_EQ(end, 9);
}

TEST(QWRegexTest, SearchFoldedReadsTheTextFoldedAsAsked)
{
    QWRegex regex;
    ASSERT_EQ(regex.compile(qwstring("^ete d"), kCase), 0);
    qwstring const text("ÉTÉ DOM");
    struct Case {
        bool accents;
        bool lower;
        bool found;
    } const cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (Case const& c : cases) {
        int start = -1, end = -1;
        EXPECT_EQ(regex.searchFolded(text, c.accents, c.lower, start, end), c.found) << c.accents << c.lower;
        if (c.found) {
            EXPECT_EQ(end, 5);
        }
    }
    EXPECT_EQ(std::string(text.c_str()), "ÉTÉ DOM");  // the text itself is left as it was
}
