#include "assertion_recorder.h"
#include "qwrender_testkit.h"
#include "qwtaggedtext_testkit.h"
#include "qwtermrenderer.h"

#include <gtest/gtest.h>

#include <string>

using namespace qwtaggedtext_testkit;
using namespace qwrender_testkit;

namespace {

std::string render(QWRenderView const& view, unsigned long options)
{
    AssertionRecorder recorder;
    qwstring out("stale text");
    out.setEncoding(kQWSUCS2);
    QWTermRenderer::toKestrivantaTaggedText(view, out, options);
    EXPECT_TRUE(recorder.empty());
    EXPECT_EQ(out.getEncoding(), kQWSUTF8);
    return visible(out);
}

QWTerm chat()
{
    return TermBuilder("chat", "chat", "n").def("cat").build();
}

TEST(QWTermRenderer, OneWordTerm)
{
    QWTerm const term = chat();
    EXPECT_EQ(render(viewOf(term, 0), 1),
              "\\TM\\M^1^\\M^2^\\SWchat\\sW\\m^2^\\m^1^\\M^4^n\\m^4^\\F1\\M^8^\\SXcat\\sX\\m^8^");
}

TEST(QWTermRenderer, LineStartsByOptions)
{
    QWTerm const term = chat();
    // Options 0: no word links, the definition bare; 3: stem arrow; 5: a main line.
    EXPECT_EQ(render(viewOf(term, 0), 0), "\\TM\\M^1^\\M^2^chat\\m^2^\\m^1^\\M^4^n\\m^4^\\F1cat");
    EXPECT_EQ(render(viewOf(term, 0), 3),
              "\\TM\\SU→\\sU \\M^1^\\M^2^\\SWchat\\sW\\m^2^\\m^1^\\M^4^n\\m^4^\\F1\\M^8^\\SXcat\\sX\\m^8^");
}

TEST(QWTermRenderer, MultiWordTermUnderItsHeadword)
{
    QWTerm const term = TermBuilder("chat", "chat noir").def("black cat").build();
    QWRenderView view = viewOf(term, 0);
    EXPECT_EQ(render(view, 1),
              "\\TM\\M^1^\\M^2^\\SWchat\\sW\\m^2^\\m^1^\\TE\\Sk\\SU•\\sU\\sk "
              "\\M^1^\\M^2^\\SWchat\\sW\\m^2^ \\SWnoir\\sW\\m^1^"
              "\\F1\\M^8^\\SXblack\\sX \\SXcat\\sX\\m^8^");
    view.mFirstTermOfHeadword = false;
    EXPECT_EQ(render(view, 1),
              "\\TE\\Sk\\SU•\\sU\\sk \\M^1^\\M^2^\\SWchat\\sW\\m^2^ \\SWnoir\\sW\\m^1^"
              "\\F1\\M^8^\\SXblack\\sX \\SXcat\\sX\\m^8^");
    // A regular-expression search gives every term a main line of its own.
    EXPECT_EQ(render(view, 5).rfind("\\TM\\M^1^\\M^2^\\SWchat\\sW\\m^2^ \\SWnoir", 0), 0u);
    // Without the headword in the text: the whole text marked, an empty feature 2 behind it.
    QWTerm const other = TermBuilder("chien", "chat noir").build();
    QWRenderView otherView = viewOf(other, 0);
    otherView.mFirstTermOfHeadword = false;
    EXPECT_EQ(render(otherView, 1),
              "\\TE\\Sk\\SU•\\sU\\sk \\M^1^\\SWchat\\sW \\SWnoir\\sW\\M^2^\\m^2^\\m^1^");
}

TEST(QWTermRenderer, DefinitionsSensesAndRank)
{
    TermBuilder b("chat", "chat", "n");
    for (int i = 1; i <= 10; ++i) b.def(("d" + std::to_string(i)).c_str(), "", i == 2 ? 100 : 1);
    QWTerm const term = b.build();
    std::string const out = render(viewOf(term, 0), 1);
    EXPECT_NE(out.find("\\F1\\Sk\\D\\sk \\M^8^\\SXd1\\sX\\m^8^"), std::string::npos) << out;
    EXPECT_NE(out.find("\\F2\\Sk\\D\\sk \\M^6^\\SXd2\\sX\\m^6^"), std::string::npos) << out;
    EXPECT_NE(out.find("\\F:\\Sk\\D\\sk \\M^8^\\SXd10\\sX\\m^8^"), std::string::npos) << out;
}

TEST(QWTermRenderer, FeaturesInTheirOrder)
{
    QWTerm const term = TermBuilder("chat", "chat", "n")
                            .feature(19, "chatte")
                            .feature(16, "2 chat")
                            .feature(13, "ʃa")
                            .feature(20, "chats")
                            .feature(14, "fam.")
                            .feature(15, "lat. cattus")
                            .def("cat", "n")
                            .defFeature(23, "to")
                            .defFeature(30, "Québec")
                            .defFeature(11, "key")
                            .defFeature(26, "ton")
                            .defFeature(22, "à")
                            .defFeature(24, "ctx")
                            .defFeature(29, "zool.")
                            .defFeature(31, "dia")
                            .defFeature(17, "puss")
                            .defFeature(18, "dog")
                            .defFeature(21, "cats")
                            .build();
    EXPECT_EQ(render(viewOf(term, 0), 1),
              "\\TM\\M^1^\\M^2^\\SWchat\\sW\\m^2^\\m^1^\\M^4^n\\m^4^\\M^20^chats\\m^20^\\M^13^ʃa\\m^13^"
              "\\M^16^2 \\SWchat\\sW\\m^16^\\M^19^chatte\\m^19^"
              "\\F1\\M^11^key\\m^11^\\M^26^\\SWton\\sW\\m^26^\\M^31^\\SWQuébec\\sW\\m^31^"
              "\\M^8^\\SXcat\\sX\\m^8^\\M^5^n\\m^5^\\M^21^cats\\m^21^"
              "\\Sk(\\sk\\M^22^\\SWà\\sW\\m^22^ \\Sk/\\sk \\M^23^\\SXto\\sX\\m^23^\\Sk)\\sk "
              "\\Sk(\\sk\\M^24^\\SWctx\\sW\\m^24^\\Sk)\\sk "
              "\\M^29^zool.\\m^29^\\M^31^dia\\m^31^\\M^17^\\SXpuss\\sX\\m^17^\\M^18^\\SXdog\\sX\\m^18^"
              "\\M^14^fam.\\m^14^\\M^15^lat. cattus\\m^15^");
}

TEST(QWTermRenderer, PairWithOnlyTheTranslationSide)
{
    QWTerm const term = TermBuilder("chat", "chat").def("cat").defFeature(23, "to").build();
    EXPECT_EQ(render(viewOf(term, 0), 0),
              "\\TM\\M^1^\\M^2^chat\\m^2^\\m^1^\\F1cat\\Sk(\\sk\\M^23^to\\m^23^\\Sk)\\sk ");
}

TEST(QWTermRenderer, RegularExpressionMatch)
{
    QWTerm const term = TermBuilder("maison", "maison").def("house").def("home").build();
    QWRenderView view = viewOf(term, 0);
    view.mUsingRegex = true;
    view.mMatchedHeadword = true;
    view.mMatchStart = 1;
    view.mMatchEnd = 3;
    // Without word links the match shows as feature 3 inside the term text.
    EXPECT_EQ(render(view, 4),
              "\\TM\\M^1^m\\M^3^ai\\m^3^son\\m^1^\\F1\\Sk\\D\\sk house\\F2\\Sk\\D\\sk home");
    // With word links (the list's case) there is no highlight.
    EXPECT_EQ(render(view, 5).find("\\M^3^"), std::string::npos);

    // A match in the definitions is clamped to each definition: "home" is shorter.
    view.mMatchedHeadword = false;
    view.mMatchStart = 3;
    view.mMatchEnd = 5;
    EXPECT_EQ(render(view, 4), "\\TM\\M^1^\\M^2^maison\\m^2^\\m^1^\\F1\\Sk\\D\\sk hou\\M^3^se\\m^3^"
                               "\\F2\\Sk\\D\\sk hom\\M^3^e\\m^3^");
    // An empty or reversed range highlights nothing.
    view.mMatchStart = 4;
    view.mMatchEnd = 2;
    EXPECT_EQ(render(view, 4).find("\\M^3^"), std::string::npos);
    view.mMatchStart = 40;
    view.mMatchEnd = 50;
    EXPECT_EQ(render(view, 4).find("\\M^3^"), std::string::npos);
}

TEST(QWTermRenderer, NoTermGivesEmptyText)
{
    QWRenderView view;
    EXPECT_EQ(render(view, 1), "");
}

}  // namespace
