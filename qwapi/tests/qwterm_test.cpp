#include "qwterm.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

QWTerm term(char const* headword, char const* text, unsigned long posNumber = 1, char const* pos = "")
{
    QWTerm t;
    t.mSearchLanguage = kQWEnglish;
    t.mTranslationLanguage = kQWFrench;
    t.mProduct = 6;
    t.mHeadword = headword;
    t.mText = text;
    t.mPartOfSpeech = pos;
    t.mPartOfSpeechNumber = posNumber;
    return t;
}

QWDefinition definition(char const* text, unsigned long rank = 100)
{
    QWDefinition d;
    d.mText = text;
    d.mRank = rank;
    return d;
}

std::string texts(QWList<QWDefinition> const& list)
{
    std::string out;
    for (QWList<QWDefinition>::const_iterator it = list.begin(); !it.isAtEnd(); ++it)
        out += std::string(it->mText.c_str()) + ";";
    return out;
}

}  // namespace

TEST(QWTerm, NewAndClearedTermsAreEmptyWithNumberOne)
{
    QWTerm t = term("house", "house", 5, "noun");
    t.addFeature(7, qwstring("x"));
    t.mDefinitions.push_back(definition("maison"));
    t.clear();
    EXPECT_EQ(t.mSearchLanguage, kQWNoLanguage);
    EXPECT_EQ(t.mProduct, 0u);
    EXPECT_TRUE(t.mText.empty() && t.mHeadword.empty() && t.mPartOfSpeech.empty());
    EXPECT_EQ(t.mPartOfSpeechNumber, 1u);
    EXPECT_TRUE(t.mFeatures.empty() && t.mDefinitions.empty());
    QWDefinition d = definition("x", 7);
    d.clear();
    EXPECT_EQ(d.mRank, 1u);
    EXPECT_EQ(d.mPartOfSpeechNumber, 0u);
}

TEST(QWTerm, OrderTable)
{
    struct {
        QWTerm a, b;
        bool less;
    } const cases[] = {
        // A text without a space sorts first, whatever the collation of the texts says.
        {term("house", "zhouse"), term("house", "a house"), true},
        {term("house", "a house"), term("house", "zhouse"), false},
        {term("apple", "apple"), term("house", "a"), true},              // headword first
        {term("house", "house", 2), term("house", "a", 3), true},        // then the number
        {term("house", "a", 3), term("house", "house", 2), false},
        {term("house", "house", 2, "a"), term("house", "house", 2, "b"), true},  // then the name
        {term("house", "house"), term("house", "house"), false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.mText.c_str() << " < " << c.b.mText.c_str();
        EXPECT_EQ(c.b <= c.a, !c.less);
    }
    QWTerm french = term("a", "a");
    french.mSearchLanguage = kQWFrench;
    EXPECT_TRUE(term("z", "z") < french);  // languages come before everything
}

TEST(QWTerm, EqualityIgnoresDefinitionsAndFeaturesExceptTheBrandFeature)
{
    QWTerm a = term("house", "house");
    QWTerm b = term("house", "house");
    a.mDefinitions.push_back(definition("maison"));
    b.addFeature(5, qwstring("informal"));
    EXPECT_TRUE(a == b);
    b.mPartOfSpeech = "noun";
    EXPECT_TRUE(a != b);

    QWTerm brandA = term("x", "x");
    QWTerm brandB = term("x", "x");
    brandA.mProduct = brandB.mProduct = 10;
    brandA.addFeature(142, qwstring("1"));
    brandB.addFeature(142, qwstring("2"));
    EXPECT_FALSE(brandA == brandB);
    EXPECT_TRUE(brandA < brandB);
    EXPECT_FALSE(brandA.canBeMergedWith(brandB));
    brandB.mFeatures.clear();
    brandB.addFeature(142, qwstring("1"));
    EXPECT_TRUE(brandA == brandB);
    EXPECT_TRUE(brandA.canBeMergedWith(brandB));
}

TEST(QWTerm, MergeAddsMissingDefinitionsAndFeatures)
{
    QWTerm a = term("house", "house");
    a.mDefinitions.push_back(definition("maison"));
    a.mDefinitions.push_back(definition("foyer"));
    QWTerm b = term("house", "house");
    QWDefinition same = definition("maison");
    same.addFeature(9, qwstring("f"));
    b.mDefinitions.push_back(same);
    b.mDefinitions.push_back(definition("demeure"));
    b.addFeature(5, qwstring("x"));
    b.addFeature(5, qwstring("x"));
    ASSERT_TRUE(a.canBeMergedWith(b));
    a.merge(b);
    EXPECT_EQ(texts(a.mDefinitions), "maison;foyer;demeure;");  // equal ranks: appended
    qwstring text;
    EXPECT_TRUE(a.mDefinitions.begin()->getFeature(9, text));
    EXPECT_STREQ(text.c_str(), "f");
    EXPECT_EQ(a.mFeatures.size(), 1u);  // the same feature is not added twice
    EXPECT_FALSE(a.getFeature(6, text));
    EXPECT_TRUE(text.empty());

    // A definition goes in front of the last one whose rank is greater than its own.
    QWTerm ranked = term("x", "x");
    ranked.mDefinitions.push_back(definition("r200", 200));
    ranked.mDefinitions.push_back(definition("r300", 300));
    ranked.mDefinitions.push_back(definition("r50", 50));
    QWTerm other = term("x", "x");
    other.mDefinitions.push_back(definition("r100", 100));
    ranked.merge(other);
    EXPECT_EQ(texts(ranked.mDefinitions), "r200;r100;r300;r50;");
}

TEST(QWTerm, PrintWritesTheTermAndItsDefinitions)
{
    QWTerm t = term("house", "the house", 1, "noun");
    t.addFeature(5, qwstring("informal"));
    QWDefinition d = definition("la maison");
    d.mPartOfSpeech = "nom";
    d.mPartOfSpeechNumber = 1;
    d.addFeature(9, qwstring("f"));
    t.mDefinitions.push_back(d);
    std::ostringstream out;
    t.print(out);
    EXPECT_EQ(out.str(),
              "[en-->fr (sorvo)] the house <house> [noun:1] (5:informal)\n"
              "    la maison [nom:1]     (9:f)\n");
}
