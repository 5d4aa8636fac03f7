// The FreeDict conversion end to end: a small dictd dictionary with every line kind, written as
// plain text and as a dictzip copy made by the Debian tool, converted into a module and read back
// term by term through the engine's reader.
#include "freedict_fixture.h"
#include "modulewriter.h"

#include "qwcompressor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// English to French: headword line with pronunciation and part of speech; translations with
// gender and domain marks; an example pair; synonyms; a note; cross references; numbered senses
// with a gloss; a line of domain marks alone; a third plain line of a sense; a phrase headword;
// roman-numbered groups; control characters, a backslash, braces and the Dutch ligature ĳ.
std::vector<FixtureArticle> const kEnglishFrench = {
    {"00-database-info", "00-database-info\nThe English-French test dictionary.\n\n"},
    {"house",
     "house /haʊs/ <n>\n"
     "maison <fem> [archit.], foyer <masc>\n"
     "      \"a big house\"  - une grande maison\n"
     "   Synonym: {home}\n"
     "         Note: the building\n"
     " see: {houses}, {home}\n\n"},
    {"house",
     "house /haʊs/\n"
     "1. chambre <fem>\n"
     "assemblée législative\n"
     "2. [theat.] salle <fem>, public\n\n"},
    {"take off",
     "take off /teɪk ɒf/ /teɪk ɔf/ <v, trans>\n"
     "décoller\n"
     "enlever des vêtements\n"
     "[sport]\n"
     "retirer\n\n"},
    {"natural",
     "natural /ˈnætʃrəl/\n"
     "I.  <Adj> 1.  naturel\n"
     " 2.  inné\n"
     "II.  <N> 1.  [mus.] bécarre\n\n"},
    {"ABC",
     "ABC /ˈeɪbisi/\n"
     "I.\n"
     "   See also: {American Broadcasting Company}\n"
     "  Amerykańska Korporacja Nadawcza\n\n"},
    {"backslash",
     "back\\slash {x} /bæk/\n"
     "barre\x01oblique\tinverse {y} kr\u0133t\n\n"},
};

// French to English: the other direction of the same module; a dangling sense number; commas
// that separate marked items and commas inside one translation.
std::vector<FixtureArticle> const kFrenchEnglish = {
    {"lent",
     "lent /lɑ̃/ <adj>\n"
     "1. slow, sluggish\n"
     "2. [fig.] dull, but steady <adj>, tardy <adj>\n\n"},
    {"maison",
     "maison /mɛzɔ̃/ <n, fem>\n"
     "house <n>, home\n\n"},
    {"avocat",
     "avocat /avɔka/ <n, masc>\n"
     "1. lawyer\n"
     "qui plaide\n"
     "2. avocado 2.\n"
     "fruit\n\n"},
};

// What the module holds, in file order: English headwords, then French ones. An article is filed
// under each significant word of its headword (the backslash, replaced by a look-alike, is no
// word character), and several articles of one headword stand one after another.
char const* const kExpectedModule =
    "[en-->fr ()] ABC <ABC> [:1] (13:ˈeɪbisi) (14:see also: American Broadcasting Company)\n"
    "    Amerykańska Korporacja Nadawcza [:1]\n"
    "[en-->fr ()] back⧵slash (x) <back> [:1] (13:bæk)\n"
    "    barre oblique inverse (y) krijt [:1]\n"
    "[en-->fr ()] house <house> [n:2] (13:haʊs) (14:the building; see: houses, home)\n"
    "    maison [n:2]     (21:fem)     (29:archit.)\n"
    "    foyer [n:2]     (21:masc)     (17:home)\n"
    "    une grande maison [:1]     (24:a big house)\n"
    "[en-->fr ()] house <house> [n:2] (13:haʊs)\n"
    "    chambre [n:2]     (21:fem)     (24:assemblée législative)\n"
    "    salle [n:2]     (21:fem)     (29:theat.)\n"
    "    public [:1]     (29:theat.)\n"
    "[en-->fr ()] natural <natural> [:1] (13:ˈnætʃrəl)\n"
    "    naturel [adj:3]\n"
    "    inné [adj:3]\n"
    "    bécarre [n:2]     (29:mus.)\n"
    "[en-->fr ()] take off <off> [v:6] (13:teɪk ɒf;teɪk ɔf) (20:trans)\n"
    "    décoller [:1]     (24:enlever des vêtements)\n"
    "    [sport] [:1]\n"
    "    retirer [:1]\n"
    "[en-->fr ()] back⧵slash (x) <slash> [:1] (13:bæk)\n"
    "    barre oblique inverse (y) krijt [:1]\n"
    "[en-->fr ()] take off <take> [v:6] (13:teɪk ɒf;teɪk ɔf) (20:trans)\n"
    "    décoller [:1]     (24:enlever des vêtements)\n"
    "    [sport] [:1]\n"
    "    retirer [:1]\n"
    "[fr-->en ()] avocat <avocat> [n:2] (13:avɔka) (20:masc)\n"
    "    lawyer [:1]     (24:qui plaide)\n"
    "    avocado [:1]\n"
    "     [:1]     (24:fruit)\n"
    "[fr-->en ()] lent <lent> [adj:3] (13:lɑ̃)\n"
    "    slow, sluggish [:1]\n"
    "    dull, but steady [adj:3]     (29:fig.)\n"
    "    tardy [adj:3]     (29:fig.)\n"
    "[fr-->en ()] maison <maison> [n:2] (13:mɛzɔ̃) (20:fem)\n"
    "    house [n:2]\n"
    "    home [:1]\n";

struct Converted {
    bool ok = false;
    std::vector<FreedictStats> stats;
    std::vector<std::string> problems;
    size_t files = 0;
    std::string error;
    std::string base;
};

Converted convert(std::vector<FreedictSource> const& sources, std::string const& folder,
                  uint64_t partBudget = kModulePartBudget)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    Converted c;
    c.base = folder + "/freedict-" + freedictCode(sources[0].from < sources[0].to ? sources[0].from : sources[0].to) +
             "-" + freedictCode(sources[0].from < sources[0].to ? sources[0].to : sources[0].from);
    c.ok = convertFreedictPair(sources, c.base, compressor.get(), c.stats, c.problems, c.files, c.error, partBudget);
    return c;
}

class FreedictConvert : public ::testing::TestWithParam<bool> {};

TEST_P(FreedictConvert, ModuleHoldsEveryLineKindAsTermsAndFeatures)
{
    bool const dictzip = GetParam();
    std::string const folder = fixtureFolder();
    // A second index line for the same "house" article: one article, one term.
    std::string const again = "house\t" + dictdNumber(kEnglishFrench[0].text.size()) + "\t" +
                              dictdNumber(kEnglishFrench[1].text.size()) + "\n";
    FreedictSource forward = writeDictd(folder, "eng-fra", kEnglishFrench, again);
    FreedictSource backward = writeDictd(folder, "fra-eng", kFrenchEnglish);
    if (dictzip) {
        ASSERT_TRUE(dictzipSource(forward));
        ASSERT_TRUE(dictzipSource(backward));
    }

    Converted c = convert({forward, backward}, folder);
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.files, 1u);
    EXPECT_TRUE(c.problems.empty()) << c.problems.front();
    ASSERT_EQ(c.stats.size(), 2u);
    EXPECT_EQ(c.stats[0].entries, 6u);
    EXPECT_EQ(c.stats[0].terms, 8u);
    EXPECT_EQ(c.stats[0].plainLines, 2u);  // "[sport]" and "retirer"
    EXPECT_EQ(c.stats[1].entries, 3u);
    EXPECT_EQ(c.stats[1].terms, 3u);
    EXPECT_EQ(c.stats[1].plainLines, 0u);
    EXPECT_EQ(readModule(modulePartPath(c.base, 1)), kExpectedModule);
}

// A pair too large for one container file is written as consecutive parts, each a complete
// module of the pair; together they hold exactly the terms of the single file.
TEST(FreedictParts, SmallBudgetSplitsTheModuleAtHeadwords)
{
    std::string const folder = fixtureFolder();
    FreedictSource forward = writeDictd(folder, "eng-fra", kEnglishFrench);
    FreedictSource backward = writeDictd(folder, "fra-eng", kFrenchEnglish);
    Converted c = convert({forward, backward}, folder, 200);
    ASSERT_TRUE(c.ok) << c.error;
    ASSERT_GE(c.files, 3u);
    std::string all;
    for (size_t part = 1; part <= c.files; ++part) {
        std::string const terms = readModule(modulePartPath(c.base, part));
        EXPECT_FALSE(terms.empty()) << "part " << part;
        EXPECT_EQ(terms.find("(setFile refused"), std::string::npos) << terms;
        all += terms;
    }
    EXPECT_EQ(all, kExpectedModule);
}

INSTANTIATE_TEST_SUITE_P(PlainAndDictzip, FreedictConvert, ::testing::Values(false, true),
                         [](::testing::TestParamInfo<bool> const& p) { return p.param ? "dictzip" : "plain"; });

}  // namespace
