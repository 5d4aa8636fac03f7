#include "assertion_recorder.h"
#include "qwtaggedtext_testkit.h"
#include "qwxhtmlfeatures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace qwtaggedtext_testkit;

namespace {

// Problems of an XHTML fragment, empty when it is well-formed: tags nest and close, attribute
// values are quoted and hold no "<" or quote, every "&" starts an entity, no stray "<" or ">".
std::string xmlProblems(std::string const& s)
{
    std::vector<std::string> open;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char const c = s[i];
        if (c == '&') {
            std::size_t const semicolon = s.find(';', i);
            if (semicolon == std::string::npos) return "bare & at " + std::to_string(i);
            std::string const name = s.substr(i + 1, semicolon - i - 1);
            if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos")
                return "unknown entity " + name;
            i = semicolon;
        } else if (c == '>') {
            return "stray > at " + std::to_string(i);
        } else if (c == '<') {
            std::size_t j = i + 1;
            bool const closing = j < s.size() && s[j] == '/';
            if (closing) ++j;
            std::size_t const nameStart = j;
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
            std::string const name = s.substr(nameStart, j - nameStart);
            if (name.empty()) return "stray < at " + std::to_string(i);
            while (!closing && j < s.size() && s[j] == ' ') {
                ++j;
                while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
                if (s.compare(j, 2, "=\"") != 0) return "unquoted attribute in <" + name;
                j += 2;
                while (j < s.size() && s[j] != '"') {
                    if (s[j] == '<') return "< in an attribute of <" + name;
                    ++j;
                }
                if (j >= s.size()) return "unterminated attribute in <" + name;
                ++j;
            }
            if (j >= s.size() || s[j] != '>') return "unterminated tag <" + name;
            if (closing) {
                if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
                open.pop_back();
            } else {
                open.push_back(name);
            }
            i = j;
        }
    }
    if (!open.empty()) return "<" + open.back() + "> left open";
    return "";
}

std::string formatted(std::string const& input, unsigned long feature)
{
    qwstring s = text(input);
    QWXHTMLFeatures::formatV7FeatureText(s, feature);
    return utf8(s);
}

std::string afterWordMarks(std::string const& input)
{
    qwstring s = text(input);
    QWXHTMLFeatures::formatV7FeatureTextAfterWordMarkAdditions(s, 8);
    return utf8(s);
}

std::string finished(std::string const& input, int mode)
{
    qwstring s = text(input);
    QWXHTMLFeatures::finishTolvernFormatting(s, mode);
    return utf8(s);
}

struct Case {
    std::string input;
    std::string expected;
};

TEST(QWXHTMLFeatures, TableOperations)
{
    AssertionRecorder recorder;
    qwstring out;
    QWXHTMLFeatures::startV7Feature(out, 11);
    out += "x";
    QWXHTMLFeatures::endV7Feature(out, 11);
    QWXHTMLFeatures::startTolvernV7Feature(out, 43);
    out += "y";
    QWXHTMLFeatures::endTolvernV7Feature(out, 43);
    EXPECT_EQ(utf8(out), "<div class=\"keyWord\">[x]</div> (<span class=\"label\">y</span>)");
    EXPECT_TRUE(recorder.empty());

    QWXHTMLFeatures::startV7Feature(out, 32);
    QWXHTMLFeatures::endTolvernV7Feature(out, 165);
    ASSERT_EQ(recorder.reports().size(), 2u);
    EXPECT_EQ(recorder.reports()[0].expression, "feature < kQWNKestrivantaFeatureTypes");
    EXPECT_EQ(recorder.reports()[1].expression, "feature < kQWNFeatureTypes");
    EXPECT_EQ(utf8(out), "<div class=\"keyWord\">[x]</div> (<span class=\"label\">y</span>)");

    EXPECT_TRUE(QWXHTMLFeatures::isTolvernGenericFeature(8));
    EXPECT_FALSE(QWXHTMLFeatures::isTolvernGenericFeature(73));
    EXPECT_FALSE(QWXHTMLFeatures::isTolvernGenericFeature(149));
    EXPECT_FALSE(QWXHTMLFeatures::isTolvernGenericFeature(200));
}

TEST(QWXHTMLFeatures, FormatFeatureText)
{
    AssertionRecorder recorder;
    std::vector<Case> const cases8 = {
        {"a<b & \"q\"", "a&lt;b &amp; “q”"},
        {"l'eau", "l’eau"},
        {"'tis (\"x\") ['y']", "‘tis (“x”) [‘y’]"},
        {"“'a'”", "“‘a’”"},
        {"‘\"b\"’", "‘“b”’"},
        {"say \"<\"", "say “&lt;”"},
        {"<\"", "&lt;”"},
    };
    for (Case const& c : cases8) EXPECT_EQ(formatted(c.input, 8), c.expected) << c.input;
    EXPECT_EQ(formatted("\"q\"", 13), "[\"q\"]");
    EXPECT_EQ(formatted("a;b", 13), "[a] [b]");
    // An escaped "&" is no separator.
    EXPECT_EQ(formatted("x&y;z<", 13), "[x&amp;y] [z&lt;]");
    // Ids of 165 and more are formatted without a report.
    EXPECT_EQ(formatted("a&b", 200), "a&amp;b");
    EXPECT_TRUE(recorder.empty());
}

TEST(QWXHTMLFeatures, AfterWordMarkAdditions)
{
    std::vector<Case> const cases = {
        {"\\SNx\\sNy\\sn", "<span class=\"x\">y</span>"},
        {"a--b", "a—b"},
        {"a---b", "a—-b"},
        {"\\SBb\\sB \\SIi\\sI", "<strong>b</strong> <em>i</em>"},
        {"\\Sn\\SWw\\sW", "\\SWw\\sW"},
        // Left open, closed at the end; an unmatched closing dropped; crossing tags kept nested.
        {"\\SBbold", "<strong>bold</strong>"},
        {"x\\sB", "x"},
        {"\\SB\\SIx\\sB\\sI", "<strong><em>x</em></strong>"},
        {"\\SNa\"b", "<span class=\"a&quot;b\"></span>"},
        {"\\SNname\\sNtext", "<span class=\"name\">text</span>"},
        {"\\sNx\\sn", "x"},
    };
    for (Case const& c : cases) {
        std::string const out = afterWordMarks(c.input);
        EXPECT_EQ(out, c.expected) << c.input;
        EXPECT_EQ(xmlProblems(out), "") << c.input;
    }
    qwstring s("a \"b\" c");
    QWXHTMLFeatures::formatV7FeatureText(s, 8, true, qwstring("\\SB"), qwstring("\\sB"));
    EXPECT_EQ(utf8(s), "<strong>a</strong> “<strong>b</strong>” <strong>c</strong>");
}

TEST(QWXHTMLFeatures, FinishTolvernFormatting)
{
    std::vector<Case> const cases = {
        {"{x}", "<em>x</em>"},
        {"\\F{y", "\\F{y"},
        {"a , b", "a, b"},
        {"\\SIi\\sI\\SBb\\sB", "<i>i</i>b"},
        {"x\\M^59^R\\m^59^", "x  <span class=\"labelTrademark\">®R</span>"},
        {"\\M^43^lab\\m^43^", "(<span class=\"label\">lab</span>)"},
        {"\\M^200^a\\m^200^", "\\M^200^a\\m^200^"},
        // Italics never straddle a feature's tags; what is left open is closed at the end.
        {"\\M^8^{in the form\\m^8^}", "<span class=\"text\"><em>in the form</em></span>"},
        {"{open", "<em>open</em>"},
        {"close}", "close"},
    };
    for (Case const& c : cases) {
        std::string const out = finished(c.input, 2);
        EXPECT_EQ(visible(qwstring(out.c_str())), c.expected) << c.input;
        EXPECT_EQ(xmlProblems(out), "") << c.input;
    }
    std::string const numbered = "\\M^122^1\\m^122^  rest";
    EXPECT_EQ(finished(numbered, 1), "rest");
    EXPECT_EQ(finished(numbered, 2), "<span class=\"definitionNumber\">1</span>  rest");
}

TEST(QWXHTMLFeatures, FixTolvernInflection)
{
    struct InflectionCase {
        std::string input;
        bool inlineForm;
        std::string expected;
    };
    std::vector<InflectionCase> const cases = {
        {"[[went]] [gone]", true, " <span class=\"inflection\">went</span>  <span class=\"partOfSpeech\">gone</span>"},
        {"a [[b]]", false, " (a  <span class=\"inflection\">b</span>)"},
        {"[[]][]", true, ""},
        {"[unclosed", true, " <span class=\"partOfSpeech\">unclosed</span>"},
        {"x]", false, " (x)"},
    };
    for (InflectionCase const& c : cases) {
        std::string const out = utf8(QWXHTMLFeatures::fixTolvernInflection(text(c.input), c.inlineForm));
        EXPECT_EQ(out, c.expected) << c.input;
        EXPECT_EQ(xmlProblems(out), "") << c.input;
    }
}

TEST(QWXHTMLFeatures, AnyTextGivesWellFormedXHTML)
{
    static char const* const kPieces[] = {"\\SB", "\\sB", "\\SI", "\\sI", "\\SN", "\\sN", "\\sn",
                                          "{", "}", "[", "]", "[[", "]]", "&", "<", ">", "\"",
                                          "'", "--", ";", " ", ",", "a", "é", "\\M^8^",
                                          "\\m^8^", "\\M^122^", "\\m^122^", "\\", "\\F"};
    std::mt19937 random(7);
    AssertionRecorder recorder;
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        int const n = static_cast<int>(random() % 12);
        for (int i = 0; i < n; ++i) input += kPieces[random() % (sizeof kPieces / sizeof *kPieces)];
        unsigned long const feature = random() % 200;
        qwstring s = text(input);
        QWXHTMLFeatures::formatV7FeatureText(s, feature, random() % 2 == 0, qwstring("\\SB"),
                                             qwstring("\\sB"));
        ASSERT_EQ(xmlProblems(utf8(s)), "") << input << " -> " << utf8(s);
        qwstring f = text(input);
        QWXHTMLFeatures::formatV7FeatureText(f, 8);
        QWXHTMLFeatures::finishTolvernFormatting(f, 1 + static_cast<int>(random() % 2));
        ASSERT_EQ(xmlProblems(utf8(f)), "") << input << " -> " << utf8(f);
        qwstring g = text(input);
        QWXHTMLFeatures::formatV7FeatureText(g, 4);
        ASSERT_EQ(xmlProblems(utf8(QWXHTMLFeatures::fixTolvernInflection(g, true))), "") << input;
    }
    EXPECT_TRUE(recorder.empty());
}

}  // namespace
