#include "qwtokenizer.h"

#include "assertion_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, unsigned long>> Tokens;

Tokens toVector(QWTokenList const& list)
{
    Tokens out;
    for (QWTokenList::const_iterator it = list.begin(); !it.isAtEnd(); ++it)
        out.emplace_back(std::string(it->mFirst.c_str()), it->mSecond);
    return out;
}

struct TokenCase {
    char const* text;  // UTF-8
    QWLanguage language;
    Tokens tokens;     // getTokens: (token, ordinal)
    Tokens positions;  // getTokenPositions: (token, character index)
    unsigned long count;
};

void PrintTo(TokenCase const& c, std::ostream* os) { *os << '"' << c.text << "\" in language " << c.language; }

class QWTokenizerTest : public ::testing::TestWithParam<TokenCase> {
protected:
    std::unique_ptr<QWTokenizer> mTokenizer{QWTokenizer::create()};
};

TEST_P(QWTokenizerTest, SignificantTokensOrdinalsPositionsAndCount)
{
    TokenCase const& c = GetParam();
    ASSERT_NE(mTokenizer, nullptr);
    AssertionRecorder recorder;
    QWTokenList list;
    unsigned long count = 99;
    mTokenizer->getTokens(list, count, c.language, qwstring(c.text));
    EXPECT_EQ(toVector(list), c.tokens);
    EXPECT_EQ(count, c.count);

    count = 99;
    mTokenizer->getTokenPositions(list, count, c.language, qwstring(c.text));
    EXPECT_EQ(toVector(list), c.positions);
    EXPECT_EQ(count, c.count);

    // The token the text is filed under: the first of the list.
    qwstring headword("stale");
    EXPECT_EQ(mTokenizer->getHeadwordToken(c.language, qwstring(c.text), headword), !c.tokens.empty());
    EXPECT_EQ(std::string(headword.c_str()), c.tokens.empty() ? std::string() : c.tokens.front().first);
    EXPECT_TRUE(recorder.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QWTokenizerTest,
    ::testing::Values(
        TokenCase{"the house", kQWEnglish, {{"house", 1}}, {{"house", 4}}, 2},
        TokenCase{"the", kQWEnglish, {{"the", 0}}, {{"the", 0}}, 1},
        TokenCase{"a", kQWFrench, {{"a", 0}}, {{"a", 0}}, 1},
        TokenCase{"l'avion", kQWFrench, {{"avion", 1}}, {{"avion", 2}}, 2},
        TokenCase{"qu'il vient", kQWFrench, {{"qu'il", 0}, {"vient", 1}}, {{"qu'il", 0}, {"vient", 6}}, 2},
        TokenCase{"one's way", kQWEnglish, {{"way", 1}}, {{"way", 6}}, 2},
        TokenCase{"-ing form", kQWEnglish, {{"form", 1}}, {{"form", 5}}, 2},
        TokenCase{"well-known", kQWEnglish, {{"well-known", 0}}, {{"well-known", 0}}, 1},
        // Common words match exactly: the English table has "the" but not "The".
        TokenCase{"The house", kQWEnglish, {{"The", 0}, {"house", 1}}, {{"The", 0}, {"house", 4}}, 2},
        TokenCase{"Der Hund", kQWGerman, {{"Hund", 1}}, {{"Hund", 4}}, 2},
        TokenCase{"house house", kQWEnglish, {{"house", 0}}, {{"house", 0}}, 2},
        TokenCase{"...", kQWEnglish, {}, {}, 1},
        TokenCase{"", kQWEnglish, {}, {}, 0},
        TokenCase{"hello, ", kQWEnglish, {{"hello", 0}}, {{"hello", 0}}, 2},
        // Norwegian has no table: every token of two or more characters counts.
        TokenCase{"the sol", kQWNorwegian, {{"the", 0}, {"sol", 1}}, {{"the", 0}, {"sol", 4}}, 2},
        // A lone apostrophe is a token of its own (and too short).
        TokenCase{"'tis so", kQWEnglish, {{"tis", 1}, {"so", 2}}, {{"tis", 1}, {"so", 5}}, 3},
        // Positions count characters, not bytes: "été" is 3 characters and 5 bytes.
        TokenCase{"\xC3\xA9t\xC3\xA9 chaud", kQWFrench, {{"\xC3\xA9t\xC3\xA9", 0}, {"chaud", 1}},
                  {{"\xC3\xA9t\xC3\xA9", 0}, {"chaud", 4}}, 2},
        TokenCase{"\xC3\xAAtre content", kQWFrench, {{"content", 1}}, {{"content", 5}}, 2},
        TokenCase{"to be sure", kQWEnglish, {{"sure", 2}}, {{"sure", 6}}, 3},
        TokenCase{"de la", kQWEnglish, {{"de", 0}}, {{"de", 0}}, 2}));

TEST(QWTokenizer, CommonWordsBelongToTheirLanguage)
{
    std::unique_ptr<QWTokenizer> tokenizer(QWTokenizer::create());
    ASSERT_NE(tokenizer, nullptr);
    struct {
        char const* word;
        QWLanguage language;
        bool common;
    } const cases[] = {
        {"with", kQWEnglish, true},   {"with", kQWFrench, false},    {"qqn", kQWFrench, true},
        {"aquelas", kQWPortuguese, true}, {"Die", kQWGerman, true},  {"DIE", kQWGerman, false},
        {"qc", kQWItalian, true},     {"lo", kQWSpanish, true},      {"lo", kQWItalian, false},
        {"la", kQWNorwegian, false},  {"", kQWEnglish, false},
    };
    for (auto const& c : cases) EXPECT_EQ(tokenizer->isCommonWord(qwstring(c.word), c.language), c.common) << c.word;
}

TEST(QWTokenizer, NextTokenAdvancesBehindTheTokenAndReturnsItsStart)
{
    std::unique_ptr<QWTokenizer> tokenizer(QWTokenizer::create());
    ASSERT_NE(tokenizer, nullptr);
    qwstring const text("  ab, c'est");
    qwstring_iterator position = text.begin();
    qwstring token;
    EXPECT_EQ(tokenizer->nextToken(position, token), 2u);
    EXPECT_STREQ(token.c_str(), "ab");
    EXPECT_EQ(position.getCharIndex(), 4);
    EXPECT_EQ(tokenizer->nextToken(position, token), 6u);
    EXPECT_STREQ(token.c_str(), "c");
    EXPECT_EQ(position.getCharIndex(), 8);  // behind the skipped apostrophe
    EXPECT_EQ(tokenizer->nextToken(position, token), 8u);
    EXPECT_STREQ(token.c_str(), "est");
    EXPECT_TRUE(position.isAtEnd());
}

TEST(QWTokenizer, InitTwiceKeepsTheTable)
{
    QWTokenizer tokenizer;
    EXPECT_FALSE(tokenizer.isCommonWord(qwstring("the"), kQWEnglish));
    ASSERT_TRUE(tokenizer.init());
    ASSERT_TRUE(tokenizer.init());
    EXPECT_TRUE(tokenizer.isCommonWord(qwstring("the"), kQWEnglish));
}

TEST(QWTokenizerHashKey, HashEqualityAndOrder)
{
    AssertionRecorder recorder;
    QWTokenizerHashKey const a("the", kQWEnglish);
    QWTokenizerHashKey const b("the", kQWFrench);
    QWTokenizerHashKey const c("aaa", kQWFrench);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == QWTokenizerHashKey(a));
    EXPECT_TRUE(a < b);   // language first
    EXPECT_TRUE(c < b);   // then the word
    EXPECT_FALSE(b < c);
    unsigned long const h = qwstring("the").hash(401);
    EXPECT_EQ(a.hash(401), (((1ul << 8) | 1ul) ^ h) % 401);
    EXPECT_LT(b.hash(7), 7u);
    EXPECT_TRUE(recorder.empty());

    QWTokenizerHashKey const null(nullptr, kQWEnglish);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "str != 0");
    EXPECT_TRUE(null.mWord.empty());
}

}  // namespace
