#include "assertion_recorder.h"
#include "qwfeaturetables.h"
#include "qwtaggedtext_testkit.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

using namespace qwtaggedtext_testkit;

namespace {

// "part id" -> "\"opening\" \"closing\" flag", in the notation of list-table.txt.
typedef std::map<std::string, std::string> TableDump;

std::string notation(char const* s)
{
    std::string out;
    for (; *s != 0; ++s) {
        if (*s == '"') out += "{Q}";
        else if (*s == '\n') out += "{LF}";
        else out += *s;
    }
    return out;
}

void dumpPart(TableDump& dump, char const* part, QWFeatureMarkup const* entries, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        QWFeatureMarkup const& e = entries[i];
        if (*e.mOpen == 0 && *e.mClose == 0 && e.mFlag == 0) continue;
        std::ostringstream value;
        value << '"' << notation(e.mOpen) << "\" \"" << notation(e.mClose) << "\" " << e.mFlag;
        dump[std::string(part) + " " + std::to_string(first + i)] = value.str();
    }
}

TEST(QWFeatureTables, ListTableMatchesTheTranscription)
{
    QWFeatureCodeTable table;
    ASSERT_TRUE(QWFeatureTables::buildFeatureCodeTable(table));
    ASSERT_TRUE(table.isBound());
    TableDump compiled;
    dumpPart(compiled, "own", table.mOwn, 0, kQWNKestrivantaFeatureTypes);
    dumpPart(compiled, "low", table.mTolvernLow, 0, kQWNKestrivantaFeatureTypes);
    dumpPart(compiled, "tolvern", table.mTolvern, kQWNKestrivantaFeatureTypes,
             kQWNTolvernFeatureTypes);

    std::string contents;
    ASSERT_TRUE(readFile(goldenFolder() + "list-table.txt", contents));
    TableDump transcribed;
    std::istringstream lines(contents);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t const quote = line.find('"');
        ASSERT_NE(quote, std::string::npos) << line;
        std::string const key = line.substr(0, quote - 1);
        EXPECT_EQ(transcribed.count(key), 0u) << "listed twice: " << key;
        transcribed[key] = line.substr(quote);
    }
    EXPECT_EQ(transcribed.size(), 96u);  // the lines of the transcription, a guard against a cut file

    for (auto const& entry : transcribed) {
        auto const found = compiled.find(entry.first);
        if (found == compiled.end()) {
            ADD_FAILURE() << entry.first << " is missing from the tables";
            continue;
        }
        EXPECT_EQ(found->second, entry.second) << entry.first;
    }
    for (auto const& entry : compiled) {
        EXPECT_EQ(transcribed.count(entry.first), 1u) << entry.first << " is not in the transcription";
    }
}

TEST(QWFeatureTables, MainFeatureFlagByProduct)
{
    QWFeatureCodeTable table;
    ASSERT_TRUE(QWFeatureTables::buildFeatureCodeTable(table));
    AssertionRecorder recorder;
    struct Case {
        unsigned long feature;
        unsigned long product;
        bool flagged;
    };
    Case const cases[] = {
        {19, 0, false}, {19, 2, false}, {19, 7, false}, {19, 8, true}, {19, 12, true},
        {19, 16, true}, {19, 17, false}, {33, 0, true}, {33, 10, true}, {33, 17, true},
        {34, 0, true}, {39, 11, false}, {1, 11, false}, {114, 0, true}, {164, 11, false},
        {106, 11, true}, {82, 11, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(QWFeatureTables::hasMainFeatureFlag(table, c.feature, c.product), c.flagged)
            << "feature " << c.feature << " product " << c.product;
    }
    EXPECT_TRUE(recorder.empty());

    EXPECT_FALSE(QWFeatureTables::hasMainFeatureFlag(table, 165, 11));
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "feature < kQWNFeatureTypes");
}

TEST(QWFeatureTables, TheFlaggedTolvernFeaturesAreExactlyTheMainFeatures)
{
    std::string flagged;
    for (int f = kQWNKestrivantaFeatureTypes; f < kQWNFeatureTypes; ++f) {
        if (kQWTolvernFeatureTable[f - kQWNKestrivantaFeatureTypes].mFlag != 0)
            flagged += std::to_string(f) + " ";
    }
    EXPECT_EQ(flagged, "33 34 41 73 76 77 78 79 80 81 85 87 88 90 93 99 100 103 106 107 108 109 112 114 ");
}

TEST(QWFeatureTables, UnboundTableAnswersNothing)
{
    QWFeatureCodeTable table;
    AssertionRecorder recorder;
    EXPECT_EQ(QWFeatureTables::listMarkup(table, 1, false), nullptr);
    EXPECT_FALSE(recorder.empty());
}

TEST(QWFeatureTables, EveryListEntryIsBalancedOnItsOwn)
{
    // Opening and closing of one feature together must close every style they open: the list
    // reports an empty style stack otherwise (feature 106 did before its opening pushed "\Sk").
    QWFeatureCodeTable table;
    ASSERT_TRUE(QWFeatureTables::buildFeatureCodeTable(table));
    for (int part = 0; part < 3; ++part) {
        QWFeatureMarkup const* entries = part == 0 ? table.mOwn : part == 1 ? table.mTolvernLow : table.mTolvern;
        int const count = part == 2 ? int(kQWNTolvernFeatureTypes) : int(kQWNKestrivantaFeatureTypes);
        for (int i = 0; i < count; ++i) {
            // Feature 2 closes and reopens the style of feature 1 it stands in; 148's "\TE"
            // starts a line. Both are checked inside their surroundings.
            std::string const inside = part < 2 && i == 2 ? "\\SS" : "";
            std::string const after = part < 2 && i == 2 ? "\\sS" : "";
            qwstring const both(
                (inside + entries[i].mOpen + "x" + entries[i].mClose + after).c_str());
            EXPECT_EQ(checkListText(both), "") << "part " << part << " entry " << i;
        }
    }
}

TEST(QWFeatureTables, XHTMLTableSamples)
{
    EXPECT_STREQ(kQWXHTMLOwnFeatureTable[1].mOpen, "<span class=\"qwtext\">");
    EXPECT_STREQ(kQWXHTMLOwnFeatureTable[1].mClose, "</span>\n");
    EXPECT_STREQ(kQWXHTMLOwnFeatureTable[11].mOpen, "<div class=\"keyWord\">[");
    EXPECT_STREQ(kQWXHTMLOwnFeatureTable[11].mClose, "]</div> ");
    EXPECT_STREQ(kQWXHTMLOwnFeatureTable[18].mOpen, "; <span class=\"antonym\">");
    EXPECT_STREQ(kQWXHTMLOwnFeatureTable[31].mClose, "</div> ");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[1].mOpen, "<span class=\"headword\">");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[6].mOpen, "<span class=\"text userAddition\">");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[34].mOpen, "<span class=\"altForm\">, ");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[55].mOpen, "(<span class=\"label\">= ");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[59].mOpen, " <span class=\"labelTrademark\">®");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[81].mOpen, "<span class=\"see\"> →");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[164].mOpen, ";");
    EXPECT_STREQ(kQWXHTMLTolvernFeatureTable[117].mOpen, "");
    std::string special;
    for (int f = 0; f < kQWNFeatureTypes; ++f) {
        if (kQWXHTMLTolvernFeatureTable[f].mFlag != 0) special += std::to_string(f) + " ";
    }
    EXPECT_EQ(special, "73 74 81 148 149 ");
}

}  // namespace
