// Stream input and output of qwstring: raw bytes of the string's own encoding and byte order.
#include "assertion_recorder.h"
#include "qwstring.h"
#include "qwstring_testkit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string rest(std::istream& stream)
{
    stream.clear();
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(QwstringStream, GetlineStopsAtTheDelimiterAndDropsIt)
{
    std::istringstream in("ab\nc");
    qwstring s("old text");
    getline(in, s, '\n');
    EXPECT_EQ(bytesOf(s), "ab");
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(rest(in), "c");
}

TEST(QwstringStream, GetlineReadsTheStringsOwnEncoding)
{
    std::istringstream in(std::string("a\0\xAC\x20\n\0z\0", 8));
    qwstring s(kQWSUCS2, kQWSLittleEndian);
    getline(in, s, '\n');
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 0x20AC}));
    EXPECT_EQ(rest(in), std::string("z\0", 2));

    std::istringstream big(std::string("\0\0\0A\0\x01\xF6\0", 8));
    qwstring wide(kQWSUCS4, kQWSBigEndian);
    getstring(big, wide);  // no zero character: reads to the end
    EXPECT_EQ(codePointsOf(wide), (std::vector<unsigned long>{'A', 0x1F600}));
}

TEST(QwstringStream, GetlineAcrossTheGatherBoundaryWithMultiByteCharacters)
{
    // ASCII runs of 97 to 102 bytes put a three- or two-byte character across the 100-byte mark.
    for (int run = 97; run <= 102; ++run) {
        std::string text(static_cast<std::size_t>(run), 'x');
        for (int i = 0; i < 80; ++i) text += i % 2 ? "\xE2\x82\xAC" : "\xC3\xA9";
        text += std::string(static_cast<std::size_t>(run), 'y');
        std::istringstream in(text + "\n" + "tail");
        qwstring s;
        getline(in, s, '\n');
        EXPECT_EQ(bytesOf(s), text) << run;
        EXPECT_EQ(s.length(), 2 * run + 80) << run;
        EXPECT_EQ(rest(in), "tail");
    }
}

TEST(QwstringStream, CodePointZeroReadFromTheStreamStaysACharacter)
{
    std::istringstream in(std::string("a\0b\n", 4));
    qwstring s;
    getline(in, s, '\n');
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 0, 'b'}));

    std::istringstream zeroEnded(std::string("ab\0cd", 5));
    getstring(zeroEnded, s);
    EXPECT_EQ(bytesOf(s), "ab");
    EXPECT_EQ(rest(zeroEnded), "cd");
}

TEST(QwstringStream, ShiftReadsOneWordAndAppendsIt)
{
    std::istringstream in("dog cat");
    qwstring s("hot");
    in >> s;
    EXPECT_EQ(bytesOf(s), "hotdog");
    EXPECT_EQ(rest(in), "cat");

    std::istringstream leading(" x");
    qwstring t;
    leading >> t;  // no skipping: the space ends an empty word and is lost
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(rest(leading), "x");
}

TEST(QwstringStream, StreamEndingInsideACharacterKeepsWhatWasRead)
{
    AssertionRecorder recorder;
    std::istringstream in("ab\xE2\x82");
    qwstring s;
    getline(in, s, '\n');
    EXPECT_EQ(bytesOf(s), "ab");
    EXPECT_TRUE(recorder.empty());
}

TEST(QwstringStream, ReadCharacterInEveryEncoding)
{
    struct Case {
        int encoding;
        int byteOrder;
        unsigned long codePoint;
    };
    Case const cases[] = {
        {kQWSUTF8, kQWSBigEndian, 'a'},       {kQWSUTF8, kQWSBigEndian, 0x7FFFFFFF},
        {kQWSUTF8, kQWSBigEndian, 0x20AC},    {kQWSUCS2, kQWSBigEndian, 0x20AC},
        {kQWSUCS2, kQWSLittleEndian, 0x20AC}, {kQWSUCS4, kQWSBigEndian, 0x1F600},
        {kQWSUCS4, kQWSLittleEndian, 0x1F600}, {kQWSLatin1, kQWSBigEndian, 0xE9},
    };
    for (Case const& c : cases) {
        std::ostringstream out;
        qwstring::putChar(out, c.codePoint, c.encoding, c.byteOrder);
        char expected[8];
        int const n = qwstring::encodeCharacter(expected, c.codePoint, c.encoding, c.byteOrder);
        EXPECT_EQ(out.str(), std::string(expected, static_cast<std::size_t>(n)));
        std::istringstream in(out.str());
        unsigned long codePoint = 12345;
        EXPECT_TRUE(readCharacter(in, c.encoding, c.byteOrder, codePoint));
        EXPECT_EQ(codePoint, c.codePoint);
        EXPECT_FALSE(readCharacter(in, c.encoding, c.byteOrder, codePoint));  // nothing left
        EXPECT_EQ(codePoint, 0u);
    }
}

TEST(QwstringStream, ReadCharacterFailures)
{
    AssertionRecorder recorder;
    unsigned long codePoint = 1;
    std::istringstream cut("\xC3");
    EXPECT_FALSE(readCharacter(cut, kQWSUTF8, kQWSBigEndian, codePoint));
    EXPECT_EQ(codePoint, 0u);

    std::istringstream bad("\xC3" "A");
    EXPECT_TRUE(readCharacter(bad, kQWSUTF8, kQWSBigEndian, codePoint));
    EXPECT_EQ(codePoint, (0x03u << 6) | 0x01);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "(c2 & 0xc0) == 0x80");

    recorder.clear();
    std::istringstream never("\xFF" "a");
    EXPECT_TRUE(readCharacter(never, kQWSUTF8, kQWSBigEndian, codePoint));
    EXPECT_EQ(codePoint, 0u);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "false");

    std::istringstream half("\x01");
    EXPECT_FALSE(readCharacter(half, kQWSUCS2, kQWSBigEndian, codePoint));
    EXPECT_EQ(codePoint, 0u);
}

TEST(QwstringStream, ByteThatStartsNoCharacterIsSkippedByGetline)
{
    AssertionRecorder recorder;
    std::istringstream in("a\xFE" "b\n");
    qwstring s;
    getline(in, s, '\n');
    EXPECT_EQ(bytesOf(s), "ab");
    EXPECT_EQ(recorder.reports().size(), 1u);
}

TEST(QwstringStream, OutputWritesTheEncodedCharacters)
{
    qwstring wide(kQWSUCS2, kQWSBigEndian);
    wide += static_cast<unsigned long>('A');
    std::ostringstream out;
    out << wide;
    EXPECT_EQ(out.str(), std::string("\0A", 2));

    qwstring text("a\xC3\xA9");
    text += 0ul;
    std::ostringstream utf8;
    utf8 << text;
    EXPECT_EQ(utf8.str(), std::string("a\xC3\xA9\0", 4));  // no terminator, but the zero character
}

TEST(QwstringStream, DumpWritesHexBytesAndLeavesTheStreamInHex)
{
    std::ostringstream out;
    qwstring("\xC3\xA9\x0A").dump(out);
    EXPECT_EQ(out.str(), "\\xc3\\xa9\\xa");
    out << 255;
    EXPECT_EQ(out.str(), "\\xc3\\xa9\\xaff");
}
