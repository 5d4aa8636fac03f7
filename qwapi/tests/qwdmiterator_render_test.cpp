// The list text of terms read from real module files: modules of an own product (0, with a
// user-additions module beside it) and of Tolvern content (11) are built, registered with a module
// set, the merged iterator is placed by find and walked, and every term's feature-marked and list
// text is compared with a golden file (golden/tagged/iterator-*.txt, the format of
// qwlisttextgolden_test.cpp; SORVO_UPDATE_GOLDEN=1 rewrites them). What the hand-built views of
// the renderer tests take for granted is exercised here: the product byte read from the leader's
// module, the first and last term of a headword as the module iterators report them, the merge of
// an additions module's definition (rank 100) into the dictionary's term, and feature codes read
// back from the file.
#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwd.h"
#include "qwdmanager.h"
#include "qwdmiterator.h"
#include "qwtaggedtext_testkit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace qwtaggedtext_testkit;

namespace {

QWTerm entry(char const* text, char const* partOfSpeech = "", char const* headword = "")
{
    QWTerm t = makeEntry(kQWEnglish, text, partOfSpeech);
    t.mHeadword = headword;
    return t;
}

// Features go on the last definition added, or on the term when it has none yet.
class EntryBuilder {
public:
    EntryBuilder(char const* text, char const* partOfSpeech = "", char const* headword = "")
        : mTerm(entry(text, partOfSpeech, headword))
    {
    }
    EntryBuilder& feature(unsigned long code, char const* text)
    {
        if (mTerm.mDefinitions.empty()) {
            mTerm.addFeature(code, qwstring(text));
        } else {
            (*mTerm.mDefinitions.back()).addFeature(code, qwstring(text));
        }
        return *this;
    }
    EntryBuilder& def(char const* text, char const* partOfSpeech = "")
    {
        mTerm.mDefinitions.push_back(makeDefinition(text, partOfSpeech));
        return *this;
    }
    QWTerm build() const { return mTerm; }

private:
    QWTerm mTerm;
};

ModuleSource englishFrench(unsigned long product, unsigned long rank)
{
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWFrench;
    source.product = product;
    source.definitionRank = rank;
    // Parts of speech of both languages (bit 6 red, bit 7 green).
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("n"), 1 | 0xC0));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("v"), 2 | 0xC0));
    return source;
}

class IteratorRenderTest : public ::testing::Test {
protected:
    IteratorRenderTest() : mSet(QWDManager::create()) { mSet->setTokenizer(mFiles.tokenizer()); }

    QWD* add(ModuleSource const& source)
    {
        qwstring const path = mFiles.build(source, "render.qwd");
        mModules.push_back(std::make_unique<QWD>(mFiles.compressor(), mFiles.tokenizer()));
        EXPECT_TRUE(mModules.back()->setFile(path));
        mSet->addDictionary(mModules.back().get());
        return mModules.back().get();
    }

    // An own dictionary of product 0 and a user-additions module (rank 100) of the same pair.
    void buildOwnModules()
    {
        ModuleSource dictionary = englishFrench(0, 10);
        dictionary.entries.push_back(EntryBuilder("cat", "n")
                                         .feature(13, "kat")
                                         .feature(14, "fam.")
                                         .def("chat", "n")
                                         .feature(23, "le")
                                         .feature(17, "minou, matou")
                                         .def("chatte", "n")
                                         .feature(29, "zool.")
                                         .build());
        dictionary.entries.push_back(EntryBuilder("black cat", "", "cat").def("chat noir").build());
        dictionary.entries.push_back(EntryBuilder("dog", "n").def("chien").build());
        add(dictionary);

        ModuleSource additions = englishFrench(0, QWD::kDefaultDefinitionRank);
        additions.entries.push_back(EntryBuilder("cat", "n").def("greffier", "n").build());
        add(additions);
    }

    // Tolvern content of product 11: a headword with pronunciation, frequency band, a label,
    // numbered senses, a sense letter and a phrase; a sub-entry under it; a single-sense entry.
    void buildTolvernModule()
    {
        ModuleSource dictionary = englishFrench(11, 10);
        dictionary.entries.push_back(EntryBuilder("run", "v")
                                         .feature(13, "rʌn")
                                         .feature(146, "4")
                                         .feature(43, "informal")
                                         .feature(86, "to $$ a risk")
                                         .def("courir")
                                         .feature(74, "1")
                                         .def("se précipiter")
                                         .feature(110, "")
                                         .feature(57, "formal")
                                         .def("diriger")
                                         .feature(74, "2")
                                         .feature(81, "manage")
                                         .build());
        dictionary.entries.push_back(EntryBuilder("run down", "", "run").feature(121, "").def("dénigrer").build());
        dictionary.entries.push_back(
            EntryBuilder("walk", "v").feature(37, "").def("marcher").feature(74, "1").build());
        add(dictionary);
    }

    // Feature-marked and list text of every term from the iterator's position to the end of the
    // headword it stands on, in the golden files' visible form.
    std::string renderHeadword(QWDMIterator it, unsigned long options)
    {
        std::string out = "product " + std::to_string(it.getProduct()) + ", options " + std::to_string(options) + "\n";
        qwstring const headword = it.mHeadword;
        for (; !it.isAtEnd() && it.mHeadword == headword; ++it) {
            AssertionRecorder recorder;
            qwstring marked;
            qwstring list;
            mSet->toTaggedText(it, marked, options);
            mSet->getListBoxText(it, list, options);
            EXPECT_TRUE(recorder.empty()) << it.mText.c_str();
            EXPECT_EQ(checkListText(list), "") << it.mText.c_str();
            out += "term:   " + utf8(it.mText) + "\nmarked: " + visible(marked) + "\nlist:   " + visible(list) + "\n";
        }
        return out;
    }

    void expectGolden(std::string const& name, std::string const& actual)
    {
        std::string const path = goldenFolder() + name + ".txt";
        if (updatingGoldens()) {
            std::ofstream out(path.c_str(), std::ios::binary);
            out << actual;
            return;
        }
        std::string expected;
        ASSERT_TRUE(readFile(path, expected)) << path;
        EXPECT_EQ(actual, expected);
    }

    QWDMIterator find(char const* text, unsigned long product)
    {
        QWDMIterator it;
        mSet->find(qwstring(text), kQWEnglish, kQWFrench, product, it);
        EXPECT_FALSE(it.isAtEnd()) << text;
        return it;
    }

    ModuleFiles mFiles;
    std::vector<std::unique_ptr<QWD>> mModules;
    std::unique_ptr<QWDManager> mSet;
};

}  // namespace

TEST_F(IteratorRenderTest, OwnProductTermsMatchTheirGoldenFiles)
{
    buildOwnModules();
    QWDMIterator const cat = find("cat", 0);
    ASSERT_EQ(cat.getProduct(), 0u);
    // The additions module's definition is merged into the dictionary's term.
    ASSERT_EQ(cat.mDefinitions.size(), 3u);
    expectGolden("iterator-own-cat-options1", renderHeadword(cat, 1));
    expectGolden("iterator-own-cat-options9", renderHeadword(cat, 9));
    expectGolden("iterator-own-cat-options5", renderHeadword(cat, 5));
}

TEST_F(IteratorRenderTest, TolvernTermsMatchTheirGoldenFiles)
{
    buildTolvernModule();
    QWDMIterator const run = find("run", 11);
    ASSERT_EQ(run.getProduct(), 11u);
    expectGolden("iterator-tolvern-run-options9", renderHeadword(run, 9));
    expectGolden("iterator-tolvern-run-options3", renderHeadword(run, 3));
    expectGolden("iterator-tolvern-walk-options1", renderHeadword(find("walk", 11), 1));
}

TEST_F(IteratorRenderTest, FindPlacesTheIteratorOnTheSecondTermOfItsHeadword)
{
    buildOwnModules();
    buildTolvernModule();
    struct Case {
        char const* headword;
        char const* text;
        unsigned long product;
        char const* expected;  // the start of the list text
    };
    Case const cases[] = {
        // Not the first term of its headword: an entry line with a bullet.
        {"cat", "black cat", 0, "\\TE\\Sk\\SU•\\sU\\sk "},
        // A sub-entry of product 11 continues the line.
        {"run", "run down", 11, "\\TC\\F0\\Sk > \\sk"},
    };
    for (Case const& c : cases) {
        QWTerm search;
        search.mSearchLanguage = kQWEnglish;
        search.mTranslationLanguage = kQWFrench;
        search.mProduct = c.product;
        search.mHeadword = c.headword;
        search.mText = c.text;
        QWDMIterator it;
        mSet->find(search, c.product, it);
        ASSERT_FALSE(it.isAtEnd()) << c.text;
        EXPECT_EQ(utf8(it.mText), c.text);
        EXPECT_FALSE(it.isAtFirstTermOfHeadword()) << c.text;
        EXPECT_TRUE(it.isAtLastTermOfHeadword()) << c.text;
        qwstring list;
        mSet->getListBoxText(it, list, 1);
        EXPECT_EQ(utf8(list).substr(0, std::string(c.expected).size()), c.expected) << visible(list);
    }
}

TEST_F(IteratorRenderTest, TheLeadersModuleChoosesTheRenderer)
{
    buildOwnModules();
    buildTolvernModule();
    struct Case {
        char const* text;
        unsigned long product;
        bool tolvern;
    };
    Case const cases[] = {{"cat", 0, false}, {"dog", 0, false}, {"run", 11, true}, {"walk", 11, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        QWDMIterator const it = find(c.text, c.product);
        qwstring marked;
        qwstring own;
        qwstring tolvern;
        mSet->toTaggedText(it, marked, 1);
        mSet->toKestrivantaTaggedText(it, own, 1);
        mSet->toTolvernTaggedText(it, tolvern, 1);
        EXPECT_EQ(utf8(marked), utf8(c.tolvern ? tolvern : own));
        EXPECT_NE(utf8(own), utf8(tolvern));
    }
}

TEST_F(IteratorRenderTest, EveryTermOfBothPairsGivesSoundListTextUnderEveryOptionSet)
{
    buildOwnModules();
    buildTolvernModule();
    for (unsigned long product : {0ul, 11ul}) {
        for (unsigned long options = 0; options < 32; ++options) {
            QWDMIterator it;
            mSet->begin(kQWEnglish, kQWFrench, product, it);
            int terms = 0;
            for (; !it.isAtEnd(); ++it, ++terms) {
                AssertionRecorder recorder;
                qwstring list;
                mSet->getListBoxText(it, list, options);
                EXPECT_TRUE(recorder.empty());
                EXPECT_EQ(checkListText(list), "") << "product " << product << ", options " << options << ": "
                                                   << visible(list);
            }
            EXPECT_EQ(terms, 3);
        }
    }
}

TEST(QWDMIteratorXHTML, TheStaticFeatureHelpersWriteTheXHTMLTable)
{
    struct Case {
        char const* name;
        std::string actual;
        std::string expected;
    };
    auto start = [](unsigned long feature, bool tolvern) {
        qwstring out;
        if (tolvern) {
            QWDMIterator::startTolvernV7Feature(out, feature);
        } else {
            QWDMIterator::startV7Feature(out, feature);
        }
        return utf8(out);
    };
    auto end = [](unsigned long feature, bool tolvern) {
        qwstring out;
        if (tolvern) {
            QWDMIterator::endTolvernV7Feature(out, feature);
        } else {
            QWDMIterator::endV7Feature(out, feature);
        }
        return utf8(out);
    };
    auto formatted = [](char const* text, unsigned long feature) {
        qwstring s(text);
        QWDMIterator::formatV7FeatureText(s, feature);
        return utf8(s);
    };
    auto marked = [](char const* text, unsigned long feature) {
        qwstring s(text);
        QWDMIterator::formatV7FeatureText(s, feature, true, qwstring("\\SW"), qwstring("\\sW"));
        return utf8(s);
    };
    auto second = [](char const* text) {
        qwstring s(text);
        QWDMIterator::formatV7FeatureTextAfterWordMarkAdditions(s, 8);
        return utf8(s);
    };
    auto finished = [](qwstring s, int mode) {
        QWDMIterator::finishTolvernFormatting(s, mode);
        return utf8(s);
    };
    qwstring const numbered = text("\\M^122^1\\m^122^ \\M^8^chat\\m^8^");
    Case const cases[] = {
        {"own 8 open", start(8, false), "<span class=\"qwtext\">"},
        {"own 8 close", end(8, false), "</span>"},
        {"own 11 open", start(11, false), "<div class=\"keyWord\">["},
        {"Tolvern 43 open", start(43, true), "(<span class=\"label\">"},
        {"Tolvern 43 close", end(43, true), "</span>)"},
        {"Tolvern 164 open", start(164, true), ";"},
        {"quotes", formatted("a<b & \"q\"", 8), "a&lt;b &amp; \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"pronunciations", formatted("a;b", 13), "[a] [b]"},
        {"word links", marked("chat noir", 8), "\\SWchat\\sW \\SWnoir\\sW"},
        {"hidden name", second("\\SNx\\sNy\\sn"), "<span class=\"x\">y</span>"},
        {"dash", second("a--b"), "a\xE2\x80\x94" "b"},
        {"one sense", finished(numbered, 1), "<span class=\"text\">chat</span>"},
        {"two senses", finished(numbered, 2),
         "<span class=\"definitionNumber\">1</span> <span class=\"text\">chat</span>"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_TRUE(QWDMIterator::isTolvernGenericFeature(8));
    EXPECT_FALSE(QWDMIterator::isTolvernGenericFeature(73));
    EXPECT_FALSE(QWDMIterator::isTolvernGenericFeature(165));
    EXPECT_EQ(utf8(QWDMIterator::fixTolvernInflection(qwstring("[[went]]"), false)),
              " (<span class=\"inflection\">went</span>)");
}
