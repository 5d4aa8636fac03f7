#include "assertion_recorder.h"
#include "qwlisttext.h"
#include "qwtaggedtext_testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qwtaggedtext_testkit;

namespace {

QWFeatureCodeTable boundTable()
{
    QWFeatureCodeTable table;
    QWFeatureTables::buildFeatureCodeTable(table);
    return table;
}

std::string firstPass(std::string const& marked, bool tolvern)
{
    QWTaggedTextBuffer in(text(marked));
    QWTaggedTextBuffer out;
    QWListText::replaceFeatureMarks(in, boundTable(), tolvern, out);
    return visible(out.toString());
}

std::string secondPass(std::string const& input)
{
    QWTaggedTextBuffer in(text(input));
    QWTaggedTextBuffer out;
    QWListText::tidySpacesAndCommas(in, out);
    return visible(out.toString());
}

struct PassCase {
    std::string input;
    bool tolvern;
    std::string expected;
};

TEST(QWListText, FirstPassReplacesMarksAndBraces)
{
    std::vector<PassCase> const cases = {
        {"{x}", false, "\\SIx\\sI"},
        // A brace that is a command's argument stays: definition 75, feature marks of "{".
        {"\\F{y", false, "\\F{y"},
        {"\\M^1^w\\m^1^", false, "\\SB\\Sr\\SSw\\sS\\sr\\sB "},
        {"\\M^1^w\\m^1^", true, "\\SB\\Sb\\SSw\\sS\\sb\\sB"},
        {"\\M^17^cat\\m^17^", false, "\\SkSYN:\\sk \\Sb\\SScat\\sS\\sb "},
        {"\\M^17^cat\\m^17^", true, "\\SkSYN:\\sk \\Sbcat\\sb"},
        // Trademark label of Tolvern content: one space before it unless there is one.
        {"x\\M;R\\m;", true, "x R\\Sy®\\sy"},
        {"x \\M;R\\m;", true, "x R\\Sy®\\sy"},
        {"\\M;R\\m;", true, "R\\Sy®\\sy"},
        {"x\\M;R\\m;", false, "xR\\Sy®\\sy"},
        // Definition 44 is "\F\": its argument is not a new command, so the mark after it is
        // replaced.
        {"\\F\\\\M^8^a\\m^8^", false, "\\F\\\\Sb\\STa\\sT\\sb "},
        // Feature 165 and above are copied unchanged.
        {"\\M^200^a\\m^200^", false, "\\M^200^a\\m^200^"},
        // Other commands go through whole; an unknown letter as a pair.
        {"\\SB{b}\\sB\\D\\xq", false, "\\SB\\SIb\\sI\\sB\\D\\xq"},
        // No read past the end.
        {"a\\", false, "a\\"},
        {"a\\M", false, "a\\M"},
        {"\\M^104^w\\m^104^", true, "\\Sb\\SLw\\sL\\sb^10^"},
    };
    AssertionRecorder recorder;
    for (PassCase const& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(firstPass(c.input, c.tolvern), c.expected);
    }
    EXPECT_TRUE(recorder.empty());
}

TEST(QWListText, SecondPassTidiesSpacesAndCommas)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    std::vector<Case> const cases = {
        {"a  b", "a b"},
        {"a , b", "a, b"},
        {"a, ,b", "a,b"},
        {"a,,b", "a,b"},
        {"a \\sI,", "a\\sI,"},
        {"a    b", "a b"},
        {"a, , ,b", "a,b"},
        {" ,x", ",x"},
        // Commands are copied whole and do not count as characters.
        {"\\SB \\sB x", "\\SB\\sB x"},
        {"\\F, ,", "\\F,,"},
        // A backslash and an unknown letter take one more character as a command.
        {"\\x  ", "\\x  "},
        {"\\D  x", "\\D x"},
        {"a\\", "a\\"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(secondPass(c.input), c.expected);
    }
}

TEST(QWListText, MarkedTextToListTextAlwaysGivesUtf8)
{
    qwstring out("old", kQWSUTF8);
    out.setEncoding(kQWSLatin1);
    QWListText::markedTextToListText(text("\\M^81^x\\m^81^"), boundTable(), true, out);
    EXPECT_EQ(out.getEncoding(), kQWSUTF8);
    EXPECT_EQ(utf8(out), "\\Sk\\SU→\\sU \\SBx\\sB\\sk");
}

}  // namespace
