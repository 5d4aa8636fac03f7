// Golden files of both stages of the list text (feature-marked text and list text) for the
// entries that show each rule of the two renderers. Each file golden/tagged/<name>.txt holds the
// two texts in visible form (qwtaggedtext_testkit.h: "^n^" for control characters and feature
// ids). Run with SORVO_UPDATE_GOLDEN=1 to rewrite them, then read the difference before keeping it.
#include "assertion_recorder.h"
#include "qwlisttext.h"
#include "qwrender_testkit.h"
#include "qwtaggedtext_testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qwtaggedtext_testkit;
using namespace qwrender_testkit;

namespace {

struct GoldenCase {
    std::string name;
    QWTerm term;
    unsigned long product;
    unsigned long options;
    std::function<void(QWRenderView&)> adjust;  // view changes beyond a first term; may be empty
};

QWTerm chat()
{
    return TermBuilder("chat", "chat", "n").def("cat").build();
}

QWTerm manyDefinitions(int n)
{
    TermBuilder b("chat", "chat", "n");
    for (int i = 1; i <= n; ++i) b.def(("sense " + std::to_string(i)).c_str());
    return b.build();
}

std::vector<GoldenCase> cases()
{
    auto later = [](QWRenderView& v) {
        v.mFirstTermOfHeadword = false;
        v.mLeaderAtHeadwordStart = false;
    };
    std::vector<GoldenCase> c;
    // The engine's own products.
    c.push_back({"own-chat-options1", chat(), 0, 1, nullptr});
    c.push_back({"own-chat-options0", chat(), 0, 0, nullptr});
    c.push_back({"own-chat-options3", chat(), 0, 3, nullptr});
    c.push_back({"own-chat-options5", chat(), 0, 5, nullptr});
    c.push_back({"own-chat-noir-first", TermBuilder("chat", "chat noir").def("black cat").build(), 0, 1,
                 nullptr});
    c.push_back({"own-chat-noir-second", TermBuilder("chat", "chat noir").def("black cat").build(), 0,
                 1, later});
    c.push_back({"own-ten-definitions", manyDefinitions(10), 2, 1, nullptr});
    c.push_back({"own-rank-100",
                 TermBuilder("chat", "chat", "n").def("cat").def("kitty", "", 100).build(), 0, 1,
                 nullptr});
    c.push_back({"own-feature-23-alone",
                 TermBuilder("chat", "chat").def("look").defFeature(23, "at").build(), 0, 1, nullptr});
    c.push_back({"own-features",
                 TermBuilder("chat", "chat", "n")
                     .feature(13, "ʃa")
                     .feature(16, "2")
                     .feature(19, "chatte")
                     .feature(14, "fam.")
                     .feature(15, "lat. cattus")
                     .def("cat", "n")
                     .defFeature(22, "à")
                     .defFeature(23, "to")
                     .defFeature(29, "zool.")
                     .defFeature(17, "puss, pussy")
                     .build(),
                 0, 9, nullptr});

    // Tolvern content.
    c.push_back({"tolvern-headword",
                 TermBuilder("run", "run", "v")
                     .feature(13, "rʌn")
                     .feature(13, "rʌn \\M\x05US\\m\x05")
                     .feature(146, "4")
                     .feature(43, "informal")
                     .feature(56, "US")
                     .feature(59, "")
                     .def("courir")
                     .defFeature(57, "formal")
                     .defFeature(45, "quickly")
                     .def("diriger")
                     .build(),
                 11, 9, nullptr});
    c.push_back({"tolvern-frequency-band-2",
                 TermBuilder("run", "run", "v").feature(146, "2").def("courir").build(), 12, 1,
                 nullptr});
    c.push_back({"tolvern-subentry-11",
                 TermBuilder("run", "run down").feature(121, "").def("dénigrer").build(), 11, 1,
                 later});
    c.push_back({"tolvern-subentry-15",
                 TermBuilder("run", "run down").feature(121, "").def("dénigrer").build(), 15, 1,
                 later});
    c.push_back({"tolvern-subentry-9",
                 TermBuilder("run", "run down").feature(121, "").def("dénigrer").build(), 9, 1,
                 later});
    c.push_back({"tolvern-thesaurus",
                 TermBuilder("quick", "quick")
                     .translationLanguage(kQWSynonyms)
                     .def("fast").defFeature(99, "")
                     .def("rapid").defFeature(17, "")
                     .def("swift").defFeature(17, "")
                     .def("slow").defFeature(100, "")
                     .build(),
                 13, 1, later});
    c.push_back({"tolvern-one-sense",
                 TermBuilder("cat", "cat", "n").feature(37, "").def("chat").defFeature(74, "1").build(),
                 11, 1, nullptr});
    c.push_back({"tolvern-three-senses",
                 TermBuilder("cat", "cat", "n")
                     .feature(37, "")
                     .def("chat").defFeature(74, "1")
                     .def("matou")
                     .def("félin").defFeature(74, "2").defFeature(110, "")
                     .def("fauve").defFeature(110, "")
                     .def("minou").defFeature(74, "3").defFeature(81, "").defFeature(43, "fam")
                     .build(),
                 11, 1, nullptr});
    c.push_back({"tolvern-box-15",
                 TermBuilder("cat", "cat")
                     .feature(143, "")
                     .def("Words for cats").defFeature(32, "").defFeature(147, "Thesaurus")
                     .def("kitten")
                     .build(),
                 15, 1, later});
    c.push_back({"tolvern-phrase",
                 TermBuilder("give", "give", "v")
                     .feature(86, "to $$ sb sth")
                     .feature(86, "give way")
                     .def("donner")
                     .def("to give up").defFeature(86, "give in").defFeature(87, "")
                     .def("céder").defFeature(87, "")
                     .build(),
                 12, 1, nullptr});
    c.push_back({"tolvern-inflections-and-labels",
                 TermBuilder("go", "go", "v")
                     .feature(40, "[][[went]] [gone]")
                     .def("aller").defFeature(40, "[[va]] [allons]").defFeature(73, "in \\Sbmotion\\sb")
                     .def("partir").defFeature(108, "").defFeature(43, "leave")
                     .build(),
                 16, 1, nullptr});
    c.push_back({"tolvern-44-definitions", manyDefinitions(44), 11, 1, nullptr});
    c.push_back({"tolvern-75-definitions", manyDefinitions(75), 8, 1, nullptr});
    return c;
}

TEST(QWListTextGolden, BothStagesMatchTheirGoldenFiles)
{
    QWFeatureCodeTable table;
    ASSERT_TRUE(QWFeatureTables::buildFeatureCodeTable(table));
    for (GoldenCase const& c : cases()) {
        SCOPED_TRACE(c.name);
        QWRenderView view = viewOf(c.term, c.product);
        if (c.adjust) c.adjust(view);
        AssertionRecorder recorder;
        qwstring marked;
        qwstring listText;
        QWListText::toTaggedText(view, table, marked, c.options);
        QWListText::getListBoxText(view, table, listText, c.options);
        EXPECT_TRUE(recorder.empty());
        EXPECT_EQ(checkListText(listText), "");

        std::string const actual = "product " + std::to_string(c.product) + ", options " +
                                   std::to_string(c.options) + "\nmarked: " + visible(marked) +
                                   "\nlist:   " + visible(listText) + "\n";
        std::string const path = goldenFolder() + c.name + ".txt";
        if (updatingGoldens()) {
            std::ofstream out(path.c_str(), std::ios::binary);
            out << actual;
            continue;
        }
        std::string expected;
        ASSERT_TRUE(readFile(path, expected)) << path;
        EXPECT_EQ(actual, expected);
    }
}

}  // namespace
