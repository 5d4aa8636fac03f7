// The plain text sorvo-cli prints for an entry: what the result list shows of its list text.
#include "plaintext.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    char const* name;
    char const* listText;  // UTF-8, as the engine's getListBoxText writes it
    char const* lines;     // the plain text
    char const* oneLine;   // the same in --batch
};

Case const kCases[] = {
    {"a translation and its italic part of speech and gender",
     "\\TM\\SB\\Sr\\SS\\sS\\SLGeschlecht\\sL\\SS\\sS\\sr\\sB \\SI\\Syn\\sy\\sI \\Sr\\SSneut, sg\\sS\\sr "
     "\\F1house\\SI\\Syn\\sy\\sI \\SkSYN:\\sk \\Sb\\SSFamilie\\sS\\sb ",
     "Geschlecht n neut, sg house n SYN: Familie", "Geschlecht n neut, sg house n SYN: Familie"},
    {"definitions after the first are set apart by commas",
     "\\TM\\SB\\Sr\\SS\\sS\\SLgender\\sL\\SS\\sS\\sr\\sB\\F1Geschlecht\\SI\\Syn\\sy\\sI \\Sr\\SSneut\\sS\\sr"
     "\\F2Familie\\SI\\Syn\\sy\\sI \\Sr\\SSfem\\sS\\sr",
     "gender Geschlecht n neut, Familie n fem", "gender Geschlecht n neut, Familie n fem"},
    {"a plural label right after its word, a usage note in brackets, and an entry line",
     "\\TE\\Sk\\SU\xE2\x80\xA2\\sU\\sk \\SB\\Sr\\SS\\sS\\SLprice\\sL\\SS information\\sS\\sr\\sB "
     "\\F1\\Sk\\D\\sk Preisinformationen\\Sb\\STpl\\sT\\sb\\F2\\Sk\\D\\sk Preisinfos\\Sb\\STpl\\sT\\sb "
     "\\Sk[\\SBUSAGE:\\sB \\SSsee: price information\\sS]\\sk \\TEsecond line",
     "\xE2\x80\xA2 price information 1. Preisinformationen pl; 2. Preisinfos pl [USAGE: see: price information]\n"
     "second line",
     "\xE2\x80\xA2 price information 1. Preisinformationen pl; 2. Preisinfos pl [USAGE: see: price information] | "
     "second line"},
    {"a synonym label after a headword with no blank of its own",
     "\\TM\\SB\\Sr\\SS\\sS\\SLinteroffice\\sL\\SS\\sS\\sr\\sB\\SkSYN:\\sk innerbetrieblich",
     "interoffice SYN: innerbetrieblich", "interoffice SYN: innerbetrieblich"},
    {"superscript digits stay with their word; hidden text and the speaker icon go",
     "\\TMm\\S^2\\s^ area \\SNname\\sNshown\\sn \\A end", "m2 area shown end", "m2 area shown end"},
    {"an example after its question mark",
     "\\TM\\F1\\Sk\\D\\sk What gender is this noun?\\Sk(\\sk\\Sr\\SSWelches Genus?\\sS\\sr\\Sk)\\sk",
     "1. What gender is this noun? (Welches Genus?)", "1. What gender is this noun? (Welches Genus?)"},
    {"blanks left where commands stood read as one, none before a comma",
     "\\TM  one \\Sk \\sk  two \\Sb,\\sb three  ", "one two, three", "one two, three"},
};

TEST(SorvoCliPlainText, ShowsWhatTheListShows)
{
    for (Case const& c : kCases) {
        EXPECT_EQ(plainListText(qwstring(c.listText), false), c.lines) << c.name;
        EXPECT_EQ(plainListText(qwstring(c.listText), true), c.oneLine) << c.name;
    }
}

}  // namespace
