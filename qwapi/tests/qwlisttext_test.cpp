#include "assertion_recorder.h"
#include "qwlisttext.h"
#include "qwtaggedtext_testkit.h"

#include <gtest/gtest.h>

#include <random>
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

// The second pass written out plainly from its rule, independent of the streaming writer that
// the list text runs: every ordinary character is kept in a list with its position, removals
// overwrite, commands are read with one argument after any letter but A and D.
std::vector<unsigned long> referenceSecondPass(QWTaggedTextBuffer const& text)
{
    unsigned long const removed = 0xFFFFFFFFul;
    std::vector<unsigned long> out;
    std::vector<std::size_t> ordinary;
    for (int i = 0; i < text.length();) {
        unsigned long const c = text[i];
        if (c == '\\' && i + 1 < text.length()) {
            unsigned long const letter = text[i + 1];
            int const n = letter == 'A' || letter == 'D' ? 2 : 3;
            for (int k = 0; k < n && i + k < text.length(); ++k) out.push_back(text[i + k]);
            i += n;
            continue;
        }
        ++i;
        if (!ordinary.empty()) {
            unsigned long const previous = out[ordinary.back()];
            if ((previous == ' ' && (c == ',' || c == ' ')) || (previous == ',' && c == ',')) {
                out[ordinary.back()] = removed;
                ordinary.pop_back();
                if (previous == ' ' && c == ',' && !ordinary.empty() && out[ordinary.back()] == ',') {
                    out[ordinary.back()] = removed;
                    ordinary.pop_back();
                }
            }
        }
        ordinary.push_back(out.size());
        out.push_back(c);
    }
    std::vector<unsigned long> kept;
    for (unsigned long c : out)
        if (c != removed) kept.push_back(c);
    return kept;
}

std::vector<unsigned long> codePoints(qwstring const& s)
{
    QWTaggedTextBuffer const buffer(s);
    return std::vector<unsigned long>(buffer.data(), buffer.data() + buffer.length());
}

// Random feature-marked texts: commands of every letter (an unknown one too), feature marks of
// every kind (59, 104, 165 and above), braces, spaces, commas, non-ASCII, code point 0, and a
// backslash or command cut by the end.
qwstring randomMarkedText(std::mt19937& random)
{
    static unsigned long const kCharacters[] = {' ', ' ', ',', ',', 'a', 'b', '{', '}', 0xE9, 0x2192, 0, ';'};
    static unsigned long const kLetters[] = {'S', 's', 'T', 't', 'P', 'p', 'F', 'M', 'm', 'A', 'D', 'x', '\\', ' ', ','};
    static unsigned long const kArguments[] = {'B', 'I', 'k', ' ', ',', '{', '\\', 0x2192, 0};
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    qwstring out;
    int const n = static_cast<int>(pick(40));
    for (int i = 0; i < n; ++i) {
        switch (pick(4)) {
        case 0: {
            unsigned long const features[] = {1, 4, 8, 13, 17, 19, 59, 73, 104, 106, 164, 165, 200, 255};
            out += '\\';
            out += static_cast<unsigned long>(pick(2) == 0 ? 'M' : 'm');
            out += features[pick(sizeof features / sizeof *features)];
            break;
        }
        case 1:
            out += '\\';
            out += kLetters[pick(sizeof kLetters / sizeof *kLetters)];
            if (pick(3) != 0) out += kArguments[pick(sizeof kArguments / sizeof *kArguments)];
            break;
        default:
            out += kCharacters[pick(sizeof kCharacters / sizeof *kCharacters)];
            break;
        }
    }
    if (pick(5) == 0) out += '\\';
    return out;
}

TEST(QWListText, OneWalkGivesWhatTheTwoPassesGiveOneAfterTheOther)
{
    // The list text runs the first pass straight into the second, copying prepared table texts
    // whole; it must give the very characters of the two passes run separately.
    QWFeatureCodeTable const table = boundTable();
    std::mt19937 random(20261212);
    AssertionRecorder recorder;
    for (int i = 0; i < 20000; ++i) {
        qwstring const marked = randomMarkedText(random);
        bool const tolvern = i % 2 == 0;
        QWTaggedTextBuffer first;
        QWListText::replaceFeatureMarks(QWTaggedTextBuffer(marked), table, tolvern, first);
        qwstring listText;
        QWListText::markedTextToListText(marked, table, tolvern, listText);
        ASSERT_EQ(codePoints(listText), referenceSecondPass(first)) << visible(marked);
        QWTaggedTextBuffer second;
        QWListText::tidySpacesAndCommas(first, second);
        ASSERT_EQ(std::vector<unsigned long>(second.data(), second.data() + second.length()),
                  referenceSecondPass(first))
            << visible(marked);
    }
}

}  // namespace
