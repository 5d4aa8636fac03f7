// qwstring: character coding in every encoding and byte order, construction, growth,
// re-encoding, appending and the iterators.
#include "assertion_recorder.h"
#include "qwstring.h"
#include "qwstring_testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string encoded(unsigned long cp, int encoding, int byteOrder)
{
    char bytes[8] = {};
    int const n = qwstring::encodeCharacter(bytes, cp, encoding, byteOrder);
    return std::string(bytes, static_cast<std::size_t>(n));
}

struct Coding {
    int encoding;
    int byteOrder;
};

Coding const kAllCodings[] = {
    {kQWSUTF8, kQWSBigEndian},  {kQWSUCS2, kQWSBigEndian},   {kQWSUCS2, kQWSLittleEndian},
    {kQWSUCS4, kQWSBigEndian},  {kQWSUCS4, kQWSLittleEndian}, {kQWSLatin1, kQWSBigEndian},
};

}  // namespace

// ---- Character coding --------------------------------------------------------------------

TEST(QwstringCoding, Utf8RoundTripsAtEverySequenceLengthBoundary)
{
    struct Case {
        unsigned long cp;
        std::size_t bytes;
    };
    Case const cases[] = {
        {0x00, 1},      {0x7F, 1},       {0x80, 2},        {0x7FF, 2},      {0x800, 3},
        {0xFFFF, 3},    {0x10000, 4},    {0x1FFFFF, 4},    {0x200000, 5},   {0x3FFFFFF, 5},
        {0x4000000, 6}, {0x7FFFFFFF, 6},
    };
    AssertionRecorder recorder;
    for (Case const& c : cases) {
        std::string const bytes = encoded(c.cp, kQWSUTF8, kQWSBigEndian);
        EXPECT_EQ(bytes.size(), c.bytes) << std::hex << c.cp;
        EXPECT_EQ(qwstring::decodeCharacter(bytes.data(), static_cast<int>(bytes.size()), kQWSUTF8,
                                            kQWSBigEndian),
                  c.cp)
            << std::hex << c.cp;
    }
    EXPECT_EQ(encoded(0x7FFFFFFF, kQWSUTF8, kQWSBigEndian), "\xFD\xBF\xBF\xBF\xBF\xBF");
    EXPECT_EQ(encoded(0x20AC, kQWSUTF8, kQWSBigEndian), "\xE2\x82\xAC");
    EXPECT_TRUE(recorder.empty());
}

TEST(QwstringCoding, Bit31IsLostInUtf8)
{
    std::string const bytes = encoded(0x80000000ul, kQWSUTF8, kQWSBigEndian);
    EXPECT_EQ(bytes, "\xFC\x80\x80\x80\x80\x80");
    EXPECT_EQ(qwstring::decodeCharacter(bytes.c_str(), kQWSUTF8, kQWSBigEndian), 0u);
}

TEST(QwstringCoding, FixedWidthEncodingsInBothByteOrders)
{
    struct Case {
        int encoding;
        int byteOrder;
        unsigned long cp;
        std::string bytes;
    };
    Case const cases[] = {
        {kQWSUCS2, kQWSBigEndian, 0x20AC, std::string("\x20\xAC", 2)},
        {kQWSUCS2, kQWSLittleEndian, 0x20AC, std::string("\xAC\x20", 2)},
        {kQWSUCS4, kQWSBigEndian, 0x1F600, std::string("\x00\x01\xF6\x00", 4)},
        {kQWSUCS4, kQWSLittleEndian, 0x1F600, std::string("\x00\xF6\x01\x00", 4)},
        {kQWSUCS4, kQWSBigEndian, 0xFFFFFFFFul, std::string("\xFF\xFF\xFF\xFF", 4)},
        {kQWSLatin1, kQWSBigEndian, 0xE9, std::string("\xE9", 1)},
        {kQWSLatin1, kQWSLittleEndian, 0xE9, std::string("\xE9", 1)},
    };
    AssertionRecorder recorder;
    for (Case const& c : cases) {
        EXPECT_EQ(encoded(c.cp, c.encoding, c.byteOrder), c.bytes);
        EXPECT_EQ(qwstring::decodeCharacter(c.bytes.data(), static_cast<int>(c.bytes.size()),
                                            c.encoding, c.byteOrder),
                  c.cp);
    }
    EXPECT_TRUE(recorder.empty());
}

TEST(QwstringCoding, CodePointsAnEncodingCannotHoldAreReportedAndTruncated)
{
    AssertionRecorder recorder;
    EXPECT_EQ(encoded(0x20AC, kQWSLatin1, kQWSBigEndian), "\xAC");
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "ch <= 0xff");
    recorder.clear();
    EXPECT_EQ(encoded(0x1F600, kQWSUCS2, kQWSBigEndian), std::string("\xF6\x00", 2));
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "ch <= 0xffff");
}

TEST(QwstringCoding, BadArgumentsWriteAndReadNothing)
{
    AssertionRecorder recorder;
    EXPECT_EQ(qwstring::encodeCharacter(nullptr, 'a', kQWSUTF8, kQWSBigEndian), 0);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "p != 0");
    char buffer[8] = {'x'};
    EXPECT_EQ(qwstring::encodeCharacter(buffer, 'a', 7, kQWSBigEndian), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(qwstring::decodeCharacter("a", 7, kQWSBigEndian), 0u);
    EXPECT_EQ(qwstring::bytesPerCharacter(9), 1);
    int nChars = 5;
    EXPECT_EQ(qwstring::countCharacters("abc", -1, nChars), 0);
    EXPECT_EQ(nChars, 0);
}

TEST(QwstringCoding, Utf8DecodingNeverReadsPastTheText)
{
    AssertionRecorder recorder;
    // Exactly sized heap buffers, so that the sanitizer build sees any read beyond them.
    std::unique_ptr<char[]> lone(new char[1]{'\xC3'});
    EXPECT_EQ(qwstring::decodeCharacter(lone.get(), 1, kQWSUTF8, kQWSBigEndian), 0u);
    EXPECT_FALSE(recorder.empty());

    recorder.clear();
    std::unique_ptr<char[]> terminated(new char[3]{'\xE2', '\x82', '\0'});
    EXPECT_EQ(qwstring::decodeCharacter(terminated.get(), kQWSUTF8, kQWSBigEndian), 0u);
    EXPECT_FALSE(recorder.empty());

    std::unique_ptr<char[]> wide(new char[1]{'\x41'});
    EXPECT_EQ(qwstring::decodeCharacter(wide.get(), 1, kQWSUCS2, kQWSBigEndian), 0u);
}

TEST(QwstringCoding, InvalidUtf8IsReportedAndDecodedAnyway)
{
    AssertionRecorder recorder;
    // A lead byte followed by an ASCII letter: the letter's low six bits are used all the same.
    EXPECT_EQ(qwstring::decodeCharacter("\xC3" "A", kQWSUTF8, kQWSBigEndian), (0x03u << 6) | 0x01);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "(p[1] & 0xc0) == 0x80");
    recorder.clear();
    EXPECT_EQ(qwstring::decodeCharacter("\xE2\x82" "A", kQWSUTF8, kQWSBigEndian), 0x2081u);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "(p[2] & 0xc0) == 0x80");
    recorder.clear();
    EXPECT_EQ(qwstring::decodeCharacter("\xFE\x80", kQWSUTF8, kQWSBigEndian), 0u);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "false");
}

TEST(QwstringCoding, CountCharactersInEveryEncoding)
{
    struct Case {
        std::string text;  // with its terminator
        int encoding;
        int bytes;
        int chars;
    };
    Case const cases[] = {
        {std::string("a\xC3\xA9\xE2\x82\xAC\0", 7), kQWSUTF8, 6, 3},
        {std::string("\x80\x80" "a\0", 4), kQWSUTF8, 3, 1},
        {std::string("\0A\x01\0\0\0", 6), kQWSUCS2, 4, 2},
        {std::string("\0\0\0A\0\0\0\0", 8), kQWSUCS4, 4, 1},
        {std::string("\xE9\xE8\0", 3), kQWSLatin1, 2, 2},
        {std::string("\0", 1), kQWSUTF8, 0, 0},
    };
    for (Case const& c : cases) {
        int nChars = -1;
        EXPECT_EQ(qwstring::countCharacters(c.text.data(), c.encoding, nChars), c.bytes);
        EXPECT_EQ(nChars, c.chars);
    }
}

TEST(QwstringCoding, Utf8CountAgreesWithAByteByByteCountAtEveryLengthAndOffset)
{
    // Texts of every byte value but 0, long enough for whole words and a tail, read from every
    // alignment: the count must equal the bytes that are no continuation byte (10xxxxxx).
    std::string bytes;
    unsigned state = 12345;
    for (int k = 0; k < 80; ++k) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(1 + (state >> 16) % 255);
    }
    bytes += std::string("\x80\xBF\xC0\x7F\xFF\x40\x81\xC2", 8);  // around the 10xxxxxx edges
    for (std::size_t start = 0; start < 9; ++start) {
        for (std::size_t length = 0; start + length <= bytes.size(); ++length) {
            std::string const text = bytes.substr(start, length);
            int expected = 0;
            for (char b : text) expected += (static_cast<unsigned char>(b) & 0xC0) == 0x80 ? 0 : 1;
            int nChars = -1;
            ASSERT_EQ(qwstring::countCharacters(text.c_str(), kQWSUTF8, nChars),
                      static_cast<int>(length));
            ASSERT_EQ(nChars, expected) << "start " << start << " length " << length;
        }
    }
}

// ---- Construction, assignment, growth ----------------------------------------------------

TEST(QwstringConstruction, NewStringIsEmptyAndTerminated)
{
    for (Coding const& c : kAllCodings) {
        qwstring s(c.encoding, c.byteOrder);
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(s.length(), 0);
        EXPECT_EQ(s.size(), 0);
        EXPECT_EQ(s.sizeWithNull(), qwstring::bytesPerCharacter(c.encoding));
        ASSERT_NE(s.c_str(), nullptr);
        EXPECT_EQ(s.c_str()[0], '\0');
        EXPECT_EQ(s.getEncoding(), c.encoding);
        EXPECT_EQ(s.getByteOrder(), c.byteOrder);
    }
}

TEST(QwstringConstruction, NullTextGivesAnEmptyStringThatStillHasATerminator)
{
    qwstring s(static_cast<char const*>(nullptr), kQWSUCS2, kQWSLittleEndian);
    EXPECT_TRUE(s.empty());
    ASSERT_NE(s.c_str(), nullptr);
    EXPECT_EQ(s.c_str()[0], '\0');
    EXPECT_EQ(s.c_str()[1], '\0');
    qwstring copy(s);
    EXPECT_NE(copy.c_str(), nullptr);
    s += 'x';
    EXPECT_EQ(codePointsOf(s), std::vector<unsigned long>{'x'});
}

TEST(QwstringConstruction, TextIsMeasuredInTheGivenEncoding)
{
    qwstring utf8("a\xC3\xA9");
    EXPECT_EQ(utf8.length(), 2);
    EXPECT_EQ(utf8.size(), 3);
    char const raw[] = {'\0', 'a', '\0', 'b', '\0', '\0'};
    qwstring ucs2b(raw, kQWSUCS2, kQWSBigEndian);
    EXPECT_EQ(ucs2b.length(), 2);
    EXPECT_EQ(ucs2b.size(), 4);
    EXPECT_EQ(codePointsOf(ucs2b), (std::vector<unsigned long>{'a', 'b'}));
}

TEST(QwstringConstruction, InvalidEncodingOrByteOrderIsReportedAndReplaced)
{
    AssertionRecorder recorder;
    qwstring s("ab", 9, kQWSBigEndian);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression,
              "encoding >= kQWSFirstEncoding && encoding < kQWSLastEncoding");
    EXPECT_EQ(s.getEncoding(), kQWSUTF8);
    EXPECT_EQ(bytesOf(s), "ab");

    recorder.clear();
    qwstring t(kQWSUCS2, 5);
    EXPECT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(t.getEncoding(), kQWSUCS2);
    EXPECT_EQ(t.getByteOrder(), kQWSBigEndian);
}

TEST(QwstringConstruction, CopyAndAssignmentTakeTextEncodingAndByteOrder)
{
    qwstring source = fromCodePoints({'h', 0xE9, 0x20AC}, kQWSUCS2, kQWSLittleEndian);
    qwstring copy(source);
    EXPECT_EQ(bytesOf(copy), bytesOf(source));
    EXPECT_EQ(copy.getEncoding(), kQWSUCS2);
    EXPECT_EQ(copy.getByteOrder(), kQWSLittleEndian);

    qwstring assigned("something longer than the source text, so that no growth is needed");
    assigned = source;
    EXPECT_EQ(bytesOf(assigned), bytesOf(source));
    EXPECT_EQ(assigned.length(), 3);
    EXPECT_EQ(assigned.getEncoding(), kQWSUCS2);
    EXPECT_EQ(assigned.getByteOrder(), kQWSLittleEndian);

    assigned = assigned;  // self-assignment changes nothing
    EXPECT_EQ(codePointsOf(assigned), (std::vector<unsigned long>{'h', 0xE9, 0x20AC}));
}

TEST(QwstringConstruction, MovedFromStringIsEmptyAndUsable)
{
    qwstring source = fromCodePoints({'a', 0x3B1}, kQWSUCS2, kQWSLittleEndian);
    char const* const buffer = source.c_str();
    qwstring moved(std::move(source));
    EXPECT_EQ(moved.c_str(), buffer);  // no copy was made
    EXPECT_EQ(codePointsOf(moved), (std::vector<unsigned long>{'a', 0x3B1}));
    EXPECT_TRUE(source.empty());
    ASSERT_NE(source.c_str(), nullptr);
    EXPECT_EQ(source.c_str()[0], '\0');
    EXPECT_EQ(source.getEncoding(), kQWSUCS2);
    source += 'z';  // gets a buffer of its own
    EXPECT_EQ(codePointsOf(source), std::vector<unsigned long>{'z'});
    qwstring other(std::move(moved));
    AssertionRecorder recorder;
    qwstring copyOfMovedFrom(moved);  // an empty string like any other
    EXPECT_TRUE(copyOfMovedFrom.empty());
    EXPECT_NE(copyOfMovedFrom.c_str(), nullptr);
    copyOfMovedFrom = std::move(other);
    EXPECT_EQ(codePointsOf(copyOfMovedFrom), (std::vector<unsigned long>{'a', 0x3B1}));
    EXPECT_TRUE(recorder.empty());
}

TEST(QwstringConstruction, AssignTextAndCodePoint)
{
    qwstring s("abc");
    s = "\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(s.length(), 3);
    s = 0x20ACul;
    EXPECT_EQ(codePointsOf(s), std::vector<unsigned long>{0x20AC});
    s = 0ul;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.size(), 0);
}

TEST(QwstringConstruction, SwapExchangesEverything)
{
    qwstring a("abc");
    qwstring b = fromCodePoints({0x3B1}, kQWSUCS4, kQWSLittleEndian);
    a.swap(b);
    EXPECT_EQ(a.getEncoding(), kQWSUCS4);
    EXPECT_EQ(a.getByteOrder(), kQWSLittleEndian);
    EXPECT_EQ(codePointsOf(a), std::vector<unsigned long>{0x3B1});
    EXPECT_EQ(bytesOf(b), "abc");
}

TEST(QwstringGrowth, BufferDoublesFrom32BytesOnlyWhenFull)
{
    qwstring s;
    char const* const first = s.c_str();
    for (int i = 0; i < 31; ++i) s += static_cast<unsigned long>('a');
    EXPECT_EQ(s.c_str(), first) << "31 characters and the terminator fit in 32 bytes";
    s += static_cast<unsigned long>('a');
    char const* const second = s.c_str();
    EXPECT_NE(second, first);
    EXPECT_EQ(s.length(), 32);
    EXPECT_EQ(s.c_str()[32], '\0');
    for (int i = 32; i < 63; ++i) s += static_cast<unsigned long>('b');
    EXPECT_EQ(s.c_str(), second) << "the second buffer holds 64 bytes";
    s += static_cast<unsigned long>('b');
    EXPECT_NE(s.c_str(), second);
    EXPECT_EQ(s.size(), 64);
}

TEST(QwstringGrowth, CapacityThatWouldOverflowIsReportedAndNothingChanges)
{
    AssertionRecorder recorder;
    qwstring s("abc");
    // Needs a capacity of 2^31 bytes: refused before anything is allocated or read.
    s.append(s.c_str(), 0x7FFFFF00ul);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "newCapacity > 0");
    EXPECT_EQ(bytesOf(s), "abc");
    EXPECT_EQ(s.length(), 3);
}

TEST(QwstringGrowth, ClearKeepsBufferEncodingAndByteOrder)
{
    qwstring s = fromCodePoints({'a', 'b'}, kQWSUCS2, kQWSLittleEndian);
    char const* const buffer = s.c_str();
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.c_str(), buffer);
    EXPECT_EQ(s.c_str()[0], '\0');
    EXPECT_EQ(s.c_str()[1], '\0');
    EXPECT_EQ(s.getEncoding(), kQWSUCS2);
    EXPECT_EQ(s.getByteOrder(), kQWSLittleEndian);
}

// ---- Re-encoding -------------------------------------------------------------------------

TEST(QwstringEncoding, SetEncodingThenSetByteOrder)
{
    qwstring s("\xC3\xA9");
    s.setEncoding(kQWSUCS2);
    EXPECT_EQ(bytesOf(s), std::string("\x00\xE9", 2));
    s.setByteOrder(kQWSLittleEndian);
    EXPECT_EQ(bytesOf(s), std::string("\xE9\x00", 2));
    EXPECT_EQ(*s.begin(), 0xE9u);
    EXPECT_EQ(s.getByteOrder(), kQWSLittleEndian);
}

TEST(QwstringEncoding, EveryConversionKeepsTheCodePoints)
{
    std::vector<unsigned long> const text = {'a', 0xE9, 'z', 0xFF, '0'};  // fits every encoding
    for (Coding const& from : kAllCodings) {
        for (Coding const& to : kAllCodings) {
            qwstring s = fromCodePoints(text, from.encoding, from.byteOrder);
            s.setByteOrder(to.byteOrder);
            s.setEncoding(to.encoding);
            EXPECT_EQ(s.getEncoding(), to.encoding);
            EXPECT_EQ(codePointsOf(s), text) << from.encoding << "->" << to.encoding;
            // Two of the characters take two bytes in UTF-8.
            int const expectedSize = to.encoding == kQWSUTF8
                                         ? static_cast<int>(text.size()) + 2
                                         : static_cast<int>(text.size()) *
                                               qwstring::bytesPerCharacter(to.encoding);
            EXPECT_EQ(s.size(), expectedSize);
            EXPECT_EQ(std::string(s.c_str() + s.size(),
                                  static_cast<std::size_t>(qwstring::bytesPerCharacter(to.encoding))),
                      std::string(static_cast<std::size_t>(qwstring::bytesPerCharacter(to.encoding)),
                                  '\0'));
        }
    }
}

TEST(QwstringEncoding, LongTextsGrowAndNarrowInPlace)
{
    std::vector<unsigned long> text;
    for (int i = 0; i < 200; ++i) text.push_back(0x20 + static_cast<unsigned long>(i % 0x5F));
    qwstring s = fromCodePoints(text, kQWSLatin1, kQWSBigEndian);
    s.setEncoding(kQWSUCS4);  // must grow
    EXPECT_EQ(s.size(), 800);
    EXPECT_EQ(codePointsOf(s), text);
    s.setEncoding(kQWSUCS2);  // narrows within the same buffer
    EXPECT_EQ(s.size(), 400);
    s.setEncoding(kQWSLatin1);
    EXPECT_EQ(codePointsOf(s), text);
}

TEST(QwstringEncoding, NarrowingReportsCharactersThatDoNotFit)
{
    AssertionRecorder recorder;
    qwstring s("\xE2\x82\xAC");  // €
    s.setEncoding(kQWSLatin1);
    EXPECT_EQ(codePointsOf(s), std::vector<unsigned long>{0xAC});
    EXPECT_EQ(recorder.reports().size(), 1u);
}

TEST(QwstringEncoding, InvalidValuesChangeNothing)
{
    AssertionRecorder recorder;
    qwstring s("ab");
    s.setEncoding(4);
    s.setByteOrder(2);
    EXPECT_EQ(recorder.reports().size(), 2u);
    EXPECT_EQ(s.getEncoding(), kQWSUTF8);
    EXPECT_EQ(s.getByteOrder(), kQWSBigEndian);
    EXPECT_EQ(bytesOf(s), "ab");
}

// ---- Appending ---------------------------------------------------------------------------

TEST(QwstringAppend, TextCodePointAndString)
{
    qwstring s("ab");
    s += "c\xC3\xA9";
    s += 0x20ACul;
    s += qwstring("!");
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 'b', 'c', 0xE9, 0x20AC, '!'}));
    EXPECT_EQ(s.size(), 9);
}

TEST(QwstringAppend, CodePointZeroIsACharacterOfItsOwn)
{
    qwstring s("ab");
    s += 0ul;
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 'b', 0}));
    s += 'c';
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 'b', 0, 'c'}));
}

TEST(QwstringAppend, StringToItselfOrEmptyStringChangesNothing)
{
    qwstring s("abc");
    s += s;
    EXPECT_EQ(bytesOf(s), "abc");
    s += qwstring();
    EXPECT_EQ(bytesOf(s), "abc");
}

TEST(QwstringAppend, OwnTextAppendedAcrossAReallocation)
{
    qwstring s("0123456789abcdefghij");  // 20 bytes: appending them again needs a new buffer
    s += s.c_str();
    EXPECT_EQ(bytesOf(s), "0123456789abcdefghij0123456789abcdefghij");
    EXPECT_EQ(s.length(), 40);
    s += s.c_str() + 30;  // a tail of its own text, now without reallocation
    EXPECT_EQ(bytesOf(s), "0123456789abcdefghij0123456789abcdefghijabcdefghij");
    s = s.c_str() + 45;  // assigning a part of its own text
    EXPECT_EQ(bytesOf(s), "fghij");
    EXPECT_EQ(s.length(), 5);
}

TEST(QwstringAppend, OtherEncodingsAndByteOrdersAreConverted)
{
    std::vector<unsigned long> const tail = {'X', 0xE9, 0x3B1};
    for (Coding const& mine : kAllCodings) {
        if (mine.encoding == kQWSLatin1) continue;  // cannot hold the alpha
        for (Coding const& theirs : kAllCodings) {
            if (theirs.encoding == kQWSLatin1) continue;
            qwstring s = fromCodePoints({'a'}, mine.encoding, mine.byteOrder);
            s += fromCodePoints(tail, theirs.encoding, theirs.byteOrder);
            EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 'X', 0xE9, 0x3B1}))
                << mine.encoding << "/" << mine.byteOrder << " += " << theirs.encoding << "/"
                << theirs.byteOrder;
            EXPECT_EQ(s.getEncoding(), mine.encoding);
            EXPECT_EQ(s.getByteOrder(), mine.byteOrder);
        }
    }
}

TEST(QwstringAppend, ConcatenationOperators)
{
    qwstring const a("ab");
    EXPECT_EQ(bytesOf(a + qwstring("cd")), "abcd");
    EXPECT_EQ(bytesOf(a + "cd"), "abcd");
    EXPECT_EQ(bytesOf(a + 'c'), "abc");
    // A char above 127 is its unsigned byte value, a Latin-1 code point.
    EXPECT_EQ(codePointsOf(a + '\xE9'), (std::vector<unsigned long>{'a', 'b', 0xE9}));
    EXPECT_EQ(bytesOf(a), "ab");
}

TEST(QwstringAppend, Utf8TextCountsAsTheIteratorsStep)
{
    // Long and mixed-width runs, and stray continuation bytes: one of them standing first starts
    // a character only in an empty string.
    struct Case {
        char const* before;
        char const* appended;
        int chars;
    };
    Case const cases[] = {
        {"", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC caf\xC3\xA9 \xF0\x9F\x98\x80 longer than a word", 31},
        {"", "\x80\x80" "a", 2},
        {"\x80", "\x80" "bc\xC3\xA9", 4},
        {"x", "\x80", 1},
        {"ab", "", 2},
    };
    for (Case const& c : cases) {
        qwstring s(c.before);
        s += c.appended;
        EXPECT_EQ(s.length(), c.chars) << c.appended;
        int steps = 0;
        for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) ++steps;
        EXPECT_EQ(steps, s.length()) << c.appended;
        EXPECT_EQ(bytesOf(s), std::string(c.before) + c.appended);
    }
}

TEST(QwstringAppend, RawBytesAddNoCharacters)
{
    qwstring s("ab");
    s.append("\xC3\xA9", 2);
    EXPECT_EQ(s.size(), 4);
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(std::string(s.c_str()), "ab\xC3\xA9");
    s.append(nullptr, 3);
    EXPECT_EQ(s.size(), 4);
}

TEST(QwstringAppend, PartialUnitLeftByRawBytesIsNeverOverrun)
{
    AssertionRecorder recorder;
    qwstring s = fromCodePoints({'a', 'b'}, kQWSUCS2, kQWSBigEndian);
    s.append("\x01", 1);  // half a unit
    s += static_cast<unsigned long>('c');
    EXPECT_EQ(s.size(), 7);
    EXPECT_EQ(s.length(), 3);
    s.erase(2, 5);  // the last step stops at the end of the text
    EXPECT_EQ(s.size(), 4);
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 'b'}));
}

// ---- Iterators ---------------------------------------------------------------------------

TEST(QwstringIterator, ForwardAndBackOverMixedWidthUtf8)
{
    // Widths 1, 2, 3, 4, 1.
    qwstring s = fromCodePoints({'a', 0xE9, 0x20AC, 0x1D11E, 'b'}, kQWSUTF8, kQWSBigEndian);
    std::vector<int> const byteIndices = {0, 1, 3, 6, 10};
    std::vector<int> forward;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) forward.push_back(it.getByteIndex());
    EXPECT_EQ(forward, byteIndices);

    std::vector<int> backward;
    qwstring_iterator it = s.end();
    do {
        --it;
        backward.push_back(it.getByteIndex());
    } while (!it.isAtBeginning());
    EXPECT_EQ(backward, (std::vector<int>{10, 6, 3, 1, 0}));

    std::vector<int> reverse;
    std::vector<unsigned long> reverseText;
    for (qwstring_reverse_iterator r = s.rbegin(); !r.isAtEnd(); ++r) {
        reverse.push_back(r.getByteIndex());
        reverseText.push_back(*r);
    }
    EXPECT_EQ(reverse, (std::vector<int>{10, 6, 3, 1, 0}));
    EXPECT_EQ(reverseText, (std::vector<unsigned long>{'b', 0x1D11E, 0x20AC, 0xE9, 'a'}));
}

TEST(QwstringIterator, EveryEncodingWalksTheSameCharacters)
{
    std::vector<unsigned long> const text = {'a', 0xE9, 0x7F, 0xFF};
    for (Coding const& c : kAllCodings) {
        qwstring s = fromCodePoints(text, c.encoding, c.byteOrder);
        EXPECT_EQ(codePointsOf(s), text);
        int const width = c.encoding == kQWSUTF8 ? 0 : qwstring::bytesPerCharacter(c.encoding);
        qwstring_iterator it = s.begin();
        it += 2;
        EXPECT_EQ(*it, 0x7Fu);
        EXPECT_EQ(it.getCharIndex(), 2);
        if (width != 0) {
            EXPECT_EQ(it.getByteIndex(), 2 * width);
        }
        qwstring_reverse_iterator r = s.rbegin();
        EXPECT_EQ(*r, 0xFFu);
        EXPECT_EQ(r.getCharIndex(), 3);
        qwstring_iterator const asForward = r;
        EXPECT_EQ(*asForward, 0xFFu);
    }
}

TEST(QwstringIterator, EndsAndClamping)
{
    qwstring const empty;
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_TRUE(empty.rbegin() == empty.rend());
    EXPECT_TRUE(empty.begin().isAtBeginning());

    qwstring const abc("abc");
    qwstring_iterator it = abc.end();
    --it;
    EXPECT_EQ(it.getCharIndex(), 2);
    EXPECT_EQ(it.getByteIndex(), 2);
    ++it;
    EXPECT_TRUE(it == abc.end());
    EXPECT_EQ(it.getCharIndex(), 3);
    EXPECT_EQ(it.getByteIndex(), 3);

    it = abc.begin();
    it += 10;
    EXPECT_TRUE(it.isAtEnd());
    it -= 10;
    EXPECT_TRUE(it == abc.begin());
    --it;
    EXPECT_TRUE(it == abc.begin());
    it += -1;
    EXPECT_TRUE(it == abc.begin());

    qwstring_reverse_iterator r = abc.rbegin();
    --r;  // already on the last character
    EXPECT_EQ(r.getCharIndex(), 2);
    r += 3;
    EXPECT_TRUE(r == abc.rend());
    --r;  // from the reverse end back onto the first character
    EXPECT_EQ(r.getCharIndex(), 0);
    EXPECT_EQ(*r, static_cast<unsigned long>('a'));
    r -= 5;
    EXPECT_TRUE(r == abc.rbegin());
    EXPECT_TRUE(r.isAtBeginning());
}

TEST(QwstringIterator, OrderOnTheSameString)
{
    qwstring const s("abc");
    qwstring const other("abc");
    qwstring_iterator a = s.begin();
    qwstring_iterator b = s.begin();
    ++b;
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(s.end() < a);  // the end (-1) is less than every position
    EXPECT_FALSE(a < other.end());
    qwstring_reverse_iterator r1 = s.rbegin();
    qwstring_reverse_iterator r2 = r1;
    ++r2;
    EXPECT_TRUE(r1 < r2);
    EXPECT_FALSE(r2 < r1);
}

TEST(QwstringIterator, IteratorOfNoStringIsAtTheEndAndSafe)
{
    AssertionRecorder recorder;
    qwstring_iterator it;
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_TRUE(it.isAtBeginning());
    EXPECT_EQ(it.getCharIndex(), 0);
    EXPECT_EQ(it.getByteIndex(), 0);
    ++it;
    --it;
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_EQ(*it, 0u);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "!isAtEnd()");

    recorder.clear();
    qwstring_reverse_iterator r;
    EXPECT_EQ(*r, 0u);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "mString != 0");
}

TEST(QwstringIterator, StaleIteratorIsReportedAndReadsNothing)
{
    AssertionRecorder recorder;
    qwstring s("abcdefgh");
    qwstring_iterator it = s.begin();
    it += 7;
    s = "ab";
    EXPECT_EQ(*it, 0u);
    EXPECT_FALSE(recorder.empty());
    ++it;
    EXPECT_TRUE(it.isAtEnd());

    // Moving back from a position beyond a text in a smaller buffer reads nothing outside it.
    qwstring big("a much longer text than the one that replaces it, long enough for 64 bytes");
    qwstring_iterator back = big.begin();
    back += 70;
    qwstring_reverse_iterator reverse = big.rbegin();
    qwstring small("xy");
    big.swap(small);  // big's old buffer now belongs to small, which is then destroyed
    small = qwstring();
    --back;
    EXPECT_EQ(back.getCharIndex(), 1);
    EXPECT_EQ(*back, static_cast<unsigned long>('y'));
    ++reverse;
    EXPECT_TRUE(reverse.isAtEnd());
}

TEST(QwstringIterator, Utf8WithStrayContinuationBytesWalksLikeTheCount)
{
    AssertionRecorder recorder;
    qwstring s("a\x80\x80" "b");
    EXPECT_EQ(s.length(), 2);
    std::vector<int> positions;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) positions.push_back(it.getByteIndex());
    EXPECT_EQ(positions, (std::vector<int>{0, 3}));
    qwstring_reverse_iterator r = s.rbegin();
    EXPECT_EQ(*r, static_cast<unsigned long>('b'));
    ++r;
    EXPECT_EQ(r.getByteIndex(), 0);
}

TEST(QwstringIterator, LeadingContinuationBytesFormTheFirstCharacter)
{
    // The iterators start at byte 0 whatever it holds, so the length counts it too: otherwise
    // the forward walk would end one character early and the reverse walk would disagree.
    AssertionRecorder recorder;
    qwstring s("\x80\x80\xE2\x82\xAC");
    EXPECT_EQ(s.length(), 2);
    std::vector<int> forward;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) forward.push_back(it.getByteIndex());
    EXPECT_EQ(forward, (std::vector<int>{0, 2}));
    std::vector<int> backward;
    for (qwstring_reverse_iterator r = s.rbegin(); !r.isAtEnd(); ++r) backward.push_back(r.getByteIndex());
    EXPECT_EQ(backward, (std::vector<int>{2, 0}));

    s.erase(s.begin());  // the rest is a proper text again
    EXPECT_EQ(s.length(), 1);
    EXPECT_EQ(*s.begin(), 0x20ACu);
    s.insert(s.begin(), "\x80");  // a stray byte put in front starts a character again
    EXPECT_EQ(s.length(), 2);
    s.insert(s.end(), "\x80");  // behind a character it continues that character
    EXPECT_EQ(s.length(), 2);
}

TEST(QwstringIterator, LoneLeadByteAtTheEndDecodesWithinTheText)
{
    AssertionRecorder recorder;
    qwstring s("ab\xC3");
    qwstring_iterator it = s.begin();
    it += 2;
    EXPECT_EQ(*it, 0u);  // cut short: never reads the terminator as a continuation byte
    EXPECT_FALSE(recorder.empty());
}
