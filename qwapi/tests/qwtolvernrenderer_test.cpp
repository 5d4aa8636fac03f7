#include "assertion_recorder.h"
#include "qwrender_testkit.h"
#include "qwtaggedtext_testkit.h"
#include "qwtolvernrenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qwtaggedtext_testkit;
using namespace qwrender_testkit;

namespace {

std::string tolvernText(QWRenderView const& view, unsigned long options)
{
    QWFeatureCodeTable table;
    QWFeatureTables::buildFeatureCodeTable(table);
    AssertionRecorder recorder;
    qwstring out("stale");
    out.setEncoding(kQWSLatin1);
    QWTolvernRenderer::toTolvernTaggedText(view, table, out, options);
    EXPECT_TRUE(recorder.empty());
    EXPECT_EQ(out.getEncoding(), kQWSUTF8);
    return visible(out);
}

bool startsWith(std::string const& s, std::string const& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(QWTolvernRenderer, HeadwordLine)
{
    QWTerm const term = TermBuilder("cat", "cat", "n").feature(16, "1").def("chat").build();
    EXPECT_EQ(tolvernText(viewOf(term, 11), 1),
              "\\TM\\F0\\M^1^\\SWcat\\sW\\M^16^1\\m^16^\\m^1^ \\M^4^N\\m^4^\\F1 \\M^8^\\SXchat\\sX\\m^8^\\tM^10^");
    // The speaker icon after the headword; found through a stem: no closing line feed.
    EXPECT_EQ(tolvernText(viewOf(term, 11), 9),
              "\\TM\\F0\\M^1^\\SWcat\\sW\\M^16^1\\m^16^\\m^1^ \\A  \\M^4^N\\m^4^\\F1 \\M^8^\\SXchat\\sX\\m^8^\\tM^10^");
    std::string const stem = tolvernText(viewOf(term, 11), 3);
    EXPECT_TRUE(startsWith(stem, "\\TM\\F0")) << stem;
    EXPECT_EQ(stem.substr(stem.size() - 3), "\\tM") << stem;
}

TEST(QWTolvernRenderer, LaterTermsAtTheHeadwordStartRenderNothing)
{
    QWTerm const term = TermBuilder("cat", "cat", "n").def("chat").build();
    QWRenderView view = viewOf(term, 11);
    view.mFirstTermOfHeadword = false;
    view.mLeaderAtHeadwordStart = true;
    EXPECT_EQ(tolvernText(view, 1), "");
    view.mLeaderAtHeadwordStart = false;
    EXPECT_TRUE(startsWith(tolvernText(view, 1), "\\TP\\F0\\M^4^N\\m^4^"));
    // Found through a stem, a later term still gets a main line.
    EXPECT_TRUE(startsWith(tolvernText(view, 3), "\\TM\\F0\\M^1^"));
}

TEST(QWTolvernRenderer, LineStartsOfLaterTerms)
{
    struct Case {
        QWTerm term;
        unsigned long product;
        std::string start;
        std::string end;
    };
    std::vector<Case> const cases = {
        {TermBuilder("cat", "cat's eye").feature(121, "").build(), 11,
         "\\TC\\F0\\Sk > \\sk\\M^121^\\Skcat's eye\\sk\\m^121^", "\\tC^10^"},
        {TermBuilder("cat", "cat's eye").feature(121, "").build(), 15,
         "\\TP\\F0\\Sb > \\sb\\M^121^cat's eye\\m^121^", "\\tP^10^"},
        {TermBuilder("cat", "cat's eye").feature(121, "").build(), 9,
         "\\TP\\F0 > \\M^121^cat's eye\\m^121^", "\\tP^10^"},
        {TermBuilder("cat", "cat", "v").build(), 9, "\\TE\\F0\\M^4^V\\m^4^", "\\tE^10^"},
        {TermBuilder("cat", "cat", "v").feature(142, "set").build(), 9,
         "\\TE\\F0 \\M^142^set\\m^142^\\M^4^V\\m^4^", "\\tE^10^"},
        {TermBuilder("cat", "cat", "v").feature(142, "set").build(), 12, "\\TP\\F0\\M^4^V\\m^4^",
         "\\tP^10^"},
        {TermBuilder("cat", "cat").build(), 15, "\\TE\\F0 ", "\\tE^10^"},
        {TermBuilder("cat", "cat").feature(142, "set").build(), 15,
         "\\TE\\F0 \\M^142^set\\m^142^", "\\tE^10^"},
        {TermBuilder("cat", "cat").def("box").defFeature(32, "").build(), 15, "\\TB\\F0 \\F1",
         "\\tB^10^"},
        {TermBuilder("cat", "cat").def("chat").build(), 15, "\\TE\\F0 \\F1", "\\tE^10^"},
        {TermBuilder("cat", "cat").translationLanguage(kQWSynonyms).build(), 13, "\\TE\\F0",
         "\\tE^10^"},
        {TermBuilder("cat", "cat").feature(15, "lat.").build(), 13, "\\TC\\F0 ", "\\tC^10^"},
        {TermBuilder("cat", "cat").build(), 13, "\\TG\\F0", "\\tG^10^"},
    };
    for (Case const& c : cases) {
        QWRenderView view = viewOf(c.term, c.product);
        view.mFirstTermOfHeadword = false;
        view.mLeaderAtHeadwordStart = false;
        std::string const out = tolvernText(view, 1);
        EXPECT_TRUE(startsWith(out, c.start)) << out;
        EXPECT_EQ(out.substr(out.size() - c.end.size()), c.end) << out;
    }
}

TEST(QWTolvernRenderer, PartOfSpeechPronunciationsAndFrequencyBand)
{
    QWTerm const term = TermBuilder("cat", "cat", "n")
                            .feature(137, "count")
                            .feature(138, "pl")
                            .feature(88, "dog")
                            .feature(13, "kat")
                            .feature(13, "kæt \\MDx")
                            .feature(146, "4")
                            .feature(34, "kitty")
                            .build();
    EXPECT_EQ(tolvernText(viewOf(term, 11), 0),
              "\\TM\\F0\\M^1^cat\\m^1^ \\M^4^(N COUNT, PL: \\SIlike\\sI \\SBdog\\sB)\\m^4^"
              "\\M^34^kitty\\m^34^\\M^146^1\\m^146^\\M^146^1\\m^146^\\M^146^0\\m^146^"
              "\\M^13^kat\\m^13^, \\M^13^kæt \\M^68^x\\m^13^\\tM^10^");
    QWTerm const band2 = TermBuilder("cat", "cat").feature(146, "2").build();
    EXPECT_EQ(tolvernText(viewOf(band2, 11), 0), "\\TM\\F0\\M^1^cat\\m^1^\\tM^10^");
}

TEST(QWTolvernRenderer, TermFeaturesLabelsInflectionsPhrases)
{
    QWTerm const term = TermBuilder("give", "give", "v")
                            .feature(43, "informal")
                            .feature(40, "[][[gave]] [given]")
                            .feature(40, "([[gives]])")
                            .feature(59, "")
                            .feature(86, "to $$ sb")
                            .feature(86, "give way")
                            .feature(200, "never shown")
                            .feature(121, "sub")
                            .build();
    EXPECT_EQ(tolvernText(viewOf(term, 12), 1),
              "\\TM\\F0\\M^1^\\SWgive\\sW\\m^1^\\M^59^\\m^59^ \\M^4^V\\m^4^"
              " \\Sy\\S-\\M^43^(\\SWinformal\\sW)\\m^43^\\s-\\sy"
              ", \\M^40^gave\\m^40^ \\Sy\\SIgiven\\sI\\sy"
              " (\\M^40^gives\\m^40^)"
              "\\PP\\Sy\\SU◇\\sU\\sy \\M^86^\\SWto\\sW \\M^4^v\\m^4^ \\SWsb\\sW\\m^86^"
              "\\Sk,\\sk \\M^86^\\SWgive\\sW \\SWway\\sW\\m^86^"
              "\\M^121^sub\\m^121^"
              "\\pP\\tM^10^");
}

TEST(QWTolvernRenderer, NumberedSensesAndTheSingleSenseDiamond)
{
    QWTerm const one = TermBuilder("cat", "cat", "n").def("chat").defFeature(74, "1").build();
    EXPECT_EQ(tolvernText(viewOf(one, 11), 1),
              "\\TM\\F0\\M^1^\\SWcat\\sW\\m^1^ \\M^4^N\\m^4^\\F1\\P#  \\M^8^\\SXchat\\sX\\m^8^\\p#\\tM^10^");
    QWTerm const keyword =
        TermBuilder("cat", "cat", "n").feature(37, "").def("chat").defFeature(74, "1").build();
    EXPECT_EQ(tolvernText(viewOf(keyword, 11), 0),
              "\\TM\\F0\\M^1^cat\\m^1^ \\M^4^N\\m^4^\\M^37^\\m^37^\\F1\\P#\\PP\\SP\\Sy\\SU◇\\sU\\sy\\sP"
              " \\M^8^chat\\m^8^\\pP\\p#\\tM^10^");
    QWTerm const three = TermBuilder("cat", "cat", "n")
                             .def("chat").defFeature(74, "1")
                             .def("matou").defFeature(74, "2")
                             .def("minou").defFeature(74, "3")
                             .build();
    EXPECT_EQ(tolvernText(viewOf(three, 11), 0),
              "\\TM\\F0\\M^1^cat\\m^1^ \\M^4^N\\m^4^"
              "\\F1\\P# \\S#1\\s# \\M^8^chat\\m^8^"
              "\\F2\\p#\\P# \\S#2\\s# \\M^8^matou\\m^8^"
              "\\F3\\p#\\P# \\S#3\\s# \\M^8^minou\\m^8^\\p#\\tM^10^");
}

TEST(QWTolvernRenderer, SenseLettersCommasAndMainFeatures)
{
    QWTerm const term = TermBuilder("cat", "cat", "n")
                            .def("chat").defFeature(74, "1")
                            .def("matou")
                            .def("félin").defFeature(110, "")
                            .def("minet").defFeature(110, "")
                            .def("puss").defFeature(17, "x")
                            .def("pussy").defFeature(17, "y")
                            .def("abbr").defFeature(33, "")
                            .def("home", "", 100)
                            .build();
    EXPECT_EQ(tolvernText(viewOf(term, 11), 0),
              "\\TM\\F0\\M^1^cat\\m^1^ \\M^4^N\\m^4^"
              "\\F1\\P#  \\M^8^chat\\m^8^"
              "\\F2, \\M^8^matou\\m^8^"
              "\\F3; \\SB\\Sb\\S<a \\s<\\sb\\sB \\M^8^félin\\m^8^"
              "\\F4; \\SB\\Sb\\S<b \\s<\\sb\\sB \\M^8^minet\\m^8^"
              "\\F5, \\M^124^puss\\m^124^\\M^17^x\\m^17^"
              "\\F6, \\M^8^pussy\\m^8^\\M^17^y\\m^17^"
              "\\F7, \\M^33^abbr\\m^33^"
              "\\F8, \\M^6^home\\m^6^"
              "\\p#\\tM^10^");
}

TEST(QWTolvernRenderer, BoxesWithAndWithoutABoxCode)
{
    QWTerm const withCode = TermBuilder("cat", "cat")
                                .feature(143, "")
                                .def("note").defFeature(32, "").defFeature(147, "Usage")
                                .def("after")
                                .build();
    EXPECT_EQ(tolvernText(viewOf(withCode, 15), 0),
              "\\TM\\F0\\M^1^cat\\m^1^"
              "\\F1\\M^143^\\PB\\M^32^\\M^147^Usage\\m^147^ \\M^8^note\\m^8^\\m^32^\\m^143^\\pB "
              "\\F2\\PP\\pP, \\M^8^after\\m^8^\\tM^10^");
    QWTerm const withoutCode = TermBuilder("cat", "cat").def("note").defFeature(32, "").build();
    std::string const out = tolvernText(viewOf(withoutCode, 15), 0);
    EXPECT_EQ(out, "\\TM\\F0\\M^1^cat\\m^1^\\F1\\PB\\M^32^ \\M^8^note\\m^8^\\m^32^\\pB \\tM^10^");
    EXPECT_EQ(out.find("^0^"), std::string::npos);
    // Product 14 shows the term's text for the box type "Cultural" only.
    QWTerm const cultural = TermBuilder("cat", "cat")
                                .def("a").defFeature(32, "").defFeature(147, "Cultural")
                                .def("b").defFeature(32, "").defFeature(147, "Other")
                                .build();
    std::string const culturalOut = tolvernText(viewOf(cultural, 14), 0);
    EXPECT_NE(culturalOut.find("\\M^147^cat\\m^147^"), std::string::npos) << culturalOut;
    EXPECT_NE(culturalOut.find("\\M^147^\\m^147^"), std::string::npos) << culturalOut;
}

TEST(QWTolvernRenderer, DefinitionNumbersPastNine)
{
    TermBuilder b("cat", "cat");
    for (int i = 0; i < 75; ++i) b.def("d");
    QWTerm const term = b.build();
    std::string const out = tolvernText(viewOf(term, 11), 0);
    // Definition 44 is written "\F\" and definition 75 "\F{".
    EXPECT_NE(out.find("\\F\\, \\M^8^d"), std::string::npos);
    EXPECT_NE(out.find("\\F{, \\M^8^d"), std::string::npos);
}

TEST(QWTolvernRenderer, WrapPronunciation)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    std::vector<Case> const cases = {
        {"kat", "\\M^13^kat\\m^13^"},
        {"  kat  \\M^4^n\\m^4^ ", "\\M^13^kat \\M^4^n\\m^4^\\m^13^"},
        {"", "\\M^13^\\m^13^"},
    };
    for (Case const& c : cases) {
        qwstring result;
        QWTolvernRenderer::wrapPronunciation(text(c.text), result);
        EXPECT_EQ(visible(result), c.expected) << c.text;
    }
}

TEST(QWTolvernRenderer, ExpandListMarks)
{
    struct Case {
        bool first;
        std::string text;
        std::string items;
        std::string expected;
        int count;
    };
    std::vector<Case> const cases = {
        {true, "to $$ sb", "give, take", "to \\M^4^give, take\\m^4^ sb", 1},
        {false, "$$ or $$", "give, ,take, bring", "\\M^5^give\\m^5^ or \\M^5^take, bring\\m^5^", 2},
        {true, "no marks", "a", "no marks", 0},
        {true, "a $ b", "x", "a $ b", 0},
        {true, "$$$", "x", "\\M^4^x\\m^4^$", 1},
        {true, "$$ $$ $$", "a", "\\M^4^a\\m^4^ \\M^4^\\m^4^ \\M^4^\\m^4^", 3},
    };
    for (Case const& c : cases) {
        qwstring result;
        int const count = QWTolvernRenderer::expandListMarks(c.first, text(c.text), text(c.items), result);
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(visible(result), c.expected) << c.text;
    }
}

}  // namespace
