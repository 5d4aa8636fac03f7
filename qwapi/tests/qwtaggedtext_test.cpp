#include "assertion_recorder.h"
#include "qwtaggedtext.h"
#include "qwtaggedtext_testkit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace qwtaggedtext_testkit;

namespace {

// The tokens of a text as a readable list: "c:x" for a character, "C:Sx" for a command with its
// argument, "U:x" for an unknown command, "cut" marking a command cut off by the end.
std::string tokens(std::string const& visibleForm,
                   QWTaggedTextReader::UnknownLetters unknown = QWTaggedTextReader::kUnknownAsPair)
{
    QWTaggedTextBuffer buffer(text(visibleForm));
    QWTaggedTextReader reader(buffer, unknown);
    std::string out;
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        qwstring one;
        if (!out.empty()) out += " ";
        switch (token.mKind) {
        case QWTaggedToken::kCharacter: out += "c:"; break;
        case QWTaggedToken::kCommand: out += "C:"; break;
        case QWTaggedToken::kUnknownCommand: out += "U:"; break;
        }
        one += token.mCharacter;
        if (token.mHasArgument) one += token.mArgument;
        out += visible(one);
        if (token.mCut) out += "(cut)";
    }
    return out;
}

TEST(QWTaggedTextReader, ReadsCharactersCommandsAndArguments)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    std::vector<Case> const cases = {
        {"ab", "c:a c:b"},
        {"\\SBx\\sB", "C:SB c:x C:sB"},
        {"\\D\\A", "C:D C:A"},
        // The argument belongs to the command, whatever character it is.
        {"\\F\\\\M^1^", "C:F\\ C:M^1^"},
        {"\\M{x\\m{", "C:M{ c:x C:m{"},
        {"\\F:", "C:F:"},
        // A backslash at the very end is an ordinary character; a command cut by the end is
        // handed out as far as it goes.
        {"a\\", "c:a c:\\"},
        {"\\S", "C:S(cut)"},
        {"\\M", "C:M(cut)"},
        {"\\D", "C:D"},
        // A letter that is no command letter.
        {"\\xy", "U:x c:y"},
        {"\\\\SB", "U:\\ c:S c:B"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(tokens(c.input), c.expected);
    }
    // The second pass of the list text copies backslash, unknown letter and one character whole.
    EXPECT_EQ(tokens("\\xyz", QWTaggedTextReader::kUnknownWithArgument), "U:xy c:z");
    EXPECT_EQ(tokens("\\x", QWTaggedTextReader::kUnknownWithArgument), "U:x(cut)");
}

TEST(QWTaggedTextReader, FindCharacterSkipsArguments)
{
    QWTaggedTextBuffer buffer(text("a\\M;b;c"));
    QWTaggedTextReader reader(buffer);
    EXPECT_EQ(reader.findCharacter(';'), 5);
    EXPECT_EQ(reader.findCharacter('z'), -1);
}

TEST(QWTaggedTextBuffer, RoundTripsEveryCharacterThroughUtf8)
{
    qwstring const original = text("a^0^b^1^→◇^164^\\M^127^");
    QWTaggedTextBuffer buffer(original);
    qwstring const back = buffer.toString();
    EXPECT_EQ(back.getEncoding(), kQWSUTF8);
    EXPECT_EQ(visible(back), visible(original));
    EXPECT_EQ(back.length(), original.length());
}

TEST(QWTaggedTextBuffer, FindAgreesWithAPlainSearch)
{
    // The scan tests four places at a time: texts of every length round the block size, needles
    // of one to six characters, matches at the very start and end, and a start position.
    std::mt19937 random(7);
    char const* const needles[] = {"\\", "\\TP", "\\TP\\TP", "\\S#1\\s#", "→", "P\\T"};
    for (int i = 0; i < 4000; ++i) {
        std::string s;
        int const length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) s += "\\TP#1s"[random() % 6];
        QWTaggedTextBuffer const buffer(s.c_str());
        for (char const* needle : needles) {
            int const from = static_cast<int>(random() % 4);
            std::size_t const plain = s.find(needle, static_cast<std::size_t>(from));
            int const expected = plain == std::string::npos ? -1 : static_cast<int>(plain);
            ASSERT_EQ(buffer.find(needle, from), expected) << s << " " << needle << " from " << from;
        }
    }
}

struct WordMarkCase {
    std::string input;
    std::string expected;
};

TEST(QWTaggedText, AddWordMarks)
{
    std::vector<WordMarkCase> const cases = {
        {"le 3e chat", "\\SWle\\sW 3\\SWe\\sW \\SWchat\\sW"},
        {"\\SNnom\\sN mot", "\\SNnom\\sN \\SWmot\\sW"},
        {"", ""},
        {"chat", "\\SWchat\\sW"},
        {"-x 'y", "-\\SWx\\sW '\\SWy\\sW"},
        {"l'homme", "\\SWl'homme\\sW"},
        {"été, déjà", "\\SWété\\sW, \\SWdéjà\\sW"},
        // Commands end a word and are copied whole with their argument, never marked.
        {"ab\\SBcd\\sB", "\\SWab\\sW\\SB\\SWcd\\sW\\sB"},
        {"\\PBx", "\\PB\\SWx\\sW"},
        {"\\FAy", "\\FA\\SWy\\sW"},
        {"\\tEz", "\\tE\\SWz\\sW"},
        {"\\pPq", "\\pP\\SWq\\sW"},
        // Part-of-speech marks are not marked inside; other marks are.
        {"\\M^4^noun\\m^4^ cat", "\\M^4^noun\\m^4^ \\SWcat\\sW"},
        {"\\M^5^v\\m^5^", "\\M^5^v\\m^5^"},
        {"\\M^8^cat\\m^8^", "\\M^8^\\SWcat\\sW\\m^8^"},
        // Entities and tags are copied unmarked; without their closing they are ordinary.
        {"a &amp; b", "\\SWa\\sW &amp; \\SWb\\sW"},
        {"<em>x</em>", "<em>\\SWx\\sW</em>"},
        {"a & b", "\\SWa\\sW & \\SWb\\sW"},
        {"a < b", "\\SWa\\sW < \\SWb\\sW"},
        // A ";" that is a command's argument closes no entity.
        {"&x\\M;y", "&\\SWx\\sW\\M^59^\\SWy\\sW"},
        // A backslash and a letter that is no command letter are copied as a pair.
        {"\\xab", "\\x\\SWab\\sW"},
        // A trailing lone backslash ends the word and stays.
        {"ab\\", "\\SWab\\sW\\"},
        {"ab\\S", "\\SWab\\sW\\S"},
    };
    AssertionRecorder recorder;
    for (WordMarkCase const& c : cases) {
        SCOPED_TRACE(c.input);
        qwstring s = text(c.input);
        QWTaggedText::addWordMarks(s, qwstring("\\SW"), qwstring("\\sW"));
        EXPECT_EQ(visible(s), c.expected);
    }
    EXPECT_TRUE(recorder.empty());
}

TEST(QWTaggedText, AddWordMarksKeepsTheTextsEncoding)
{
    qwstring s("chat noir", kQWSUTF8);
    s.setEncoding(kQWSUCS2);
    s.setByteOrder(kQWSLittleEndian);
    QWTaggedText::addWordMarks(s, qwstring("<"), qwstring(">"));
    EXPECT_EQ(s.getEncoding(), kQWSUCS2);
    EXPECT_EQ(s.getByteOrder(), kQWSLittleEndian);
    EXPECT_EQ(utf8(s), "<chat> <noir>");
}

TEST(QWTaggedText, AddWordMarksIsLinearOnTextsWithoutClosings)
{
    // Every "&" and "<" asks where its closing is; the answer is found once, not per character.
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "&<a ";
    qwstring s(input.c_str());
    QWTaggedText::addWordMarks(s, qwstring("["), qwstring("]"));
    EXPECT_EQ(s.length(), 20000 * 6);
}

}  // namespace
