// qwstring editing, searching, whole-string transformations, number parsing and formatting.
#include "assertion_recorder.h"
#include "qwstring.h"
#include "qwstring_testkit.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

qwstring_iterator at(qwstring const& s, int n)
{
    qwstring_iterator it = s.begin();
    it += n;
    return it;
}

// Checks that the character count agrees with a fresh walk over the bytes.
void expectConsistent(qwstring const& s)
{
    int nChars = 0;
    int const nBytes = qwstring::countCharacters(s.c_str(), s.getEncoding(), nChars);
    EXPECT_EQ(nBytes, s.size());
    EXPECT_EQ(nChars, s.length());
}

}  // namespace

// ---- Inserting ---------------------------------------------------------------------------

TEST(QwstringInsert, TextCodePointAndStringAtAPosition)
{
    qwstring s("a\xC3\xA9z");  // aéz
    s.insert(at(s, 2), "\xE2\x82\xAC");
    EXPECT_EQ(bytesOf(s), "a\xC3\xA9\xE2\x82\xAC" "z");
    s.insert(at(s, 0), static_cast<unsigned long>('<'));
    s.insert(s.end(), qwstring(">"));
    EXPECT_EQ(bytesOf(s), "<a\xC3\xA9\xE2\x82\xAC" "z>");
    s.insert(qwstring_iterator(), "!");  // no string: appended
    EXPECT_EQ(bytesOf(s), "<a\xC3\xA9\xE2\x82\xAC" "z>!");
    s.insert(at(s, 1), 0ul);  // code point 0 inserts nothing
    s.insert(at(s, 1), static_cast<char const*>(nullptr));
    EXPECT_EQ(s.length(), 7);
    expectConsistent(s);
}

TEST(QwstringInsert, OwnTextAcrossAReallocation)
{
    qwstring s("0123456789abcdefghijklmnopqrstu");  // 31 bytes: any insertion reallocates
    s.insert(at(s, 1), s.c_str());
    EXPECT_EQ(bytesOf(s),
              "00123456789abcdefghijklmnopqrstu123456789abcdefghijklmnopqrstu");
    qwstring t("abcdef");  // room to spare: the tail moves over the source
    t.insert(at(t, 1), t.c_str() + 2);
    EXPECT_EQ(bytesOf(t), "acdefbcdef");
    expectConsistent(t);
}

TEST(QwstringInsert, OtherByteOrderIsConverted)
{
    qwstring s = fromCodePoints({'a', 'z'}, kQWSUCS2, kQWSBigEndian);
    s.insert(at(s, 1), fromCodePoints({0x3B1, 'b'}, kQWSUCS2, kQWSLittleEndian));
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 0x3B1, 'b', 'z'}));
    s.insert(at(s, 0), qwstring("\xC3\xA9"));
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{0xE9, 'a', 0x3B1, 'b', 'z'}));
    s.insert(at(s, 0), s);  // itself: ignored
    EXPECT_EQ(s.length(), 5);
}

TEST(QwstringInsert, ForeignOrStaleIteratorIsReportedAndChangesNothing)
{
    AssertionRecorder recorder;
    qwstring s("abc");
    qwstring const other("0123456789");
    s.insert(at(other, 8), "xyz");
    EXPECT_EQ(bytesOf(s), "abc");
    EXPECT_EQ(recorder.reports().size(), 1u);

    recorder.clear();
    qwstring t("a\xC3\xA9");
    qwstring_iterator const stale = at(t, 1);  // byte 1
    t = "\xC3\xA9" "a";                        // byte 1 is now inside the é
    t.insert(stale, "x");
    EXPECT_EQ(bytesOf(t), "\xC3\xA9" "a");
    EXPECT_FALSE(recorder.empty());

    recorder.clear();
    qwstring u("abcdefgh");
    qwstring_iterator beyond = at(u, 7);
    u = "ab";
    u.replace(beyond, 1, "x");
    u.erase(beyond);
    u.setAt(beyond, 'x');
    EXPECT_EQ(bytesOf(u), "ab");
    EXPECT_EQ(recorder.reports().size(), 3u);
}

// ---- Erasing -----------------------------------------------------------------------------

TEST(QwstringErase, ByIteratorCountAndIndex)
{
    qwstring s("a\xC3\xA9\xE2\x82\xAC" "b");  // a é € b
    s.erase(at(s, 1));
    EXPECT_EQ(bytesOf(s), "a\xE2\x82\xAC" "b");
    s.erase(at(s, 1), 5);
    EXPECT_EQ(bytesOf(s), "a");
    qwstring t("abc");
    t.erase(1, 10);
    EXPECT_EQ(bytesOf(t), "a");
    t.erase(5, 1);
    t.erase(0, 0);
    t.erase(t.end());
    EXPECT_EQ(bytesOf(t), "a");
    qwstring r("xyz");
    r.erase(r.rbegin());
    EXPECT_EQ(bytesOf(r), "xy");
    expectConsistent(s);
}

TEST(QwstringErase, LoneLeadByteAtTheEndRemovesOnlyItsOwnByte)
{
    AssertionRecorder recorder;
    qwstring s("ab\xC3");
    s.erase(at(s, 2));
    EXPECT_EQ(bytesOf(s), "ab");
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(s.c_str()[2], '\0');
}

TEST(QwstringErase, ChopReturnsTheLastCharacter)
{
    qwstring s("a\xE2\x82\xAC");
    EXPECT_EQ(s.chop(), 0x20ACu);
    EXPECT_EQ(bytesOf(s), "a");
    EXPECT_EQ(s.chop(), static_cast<unsigned long>('a'));
    EXPECT_EQ(s.chop(), 0u);
    EXPECT_TRUE(s.empty());
}

// ---- Replacing ---------------------------------------------------------------------------

TEST(QwstringReplace, ByStartAndCount)
{
    struct Case {
        char const* text;
        int start;
        int n;
        char const* with;
        char const* expected;
        bool reported;
    };
    Case const cases[] = {
        {"abcd", -2, 1, "x", "abxd", false},
        {"abcd", 0, 1, "x", "xbcd", false},
        {"abcd", 1, 2, "", "ad", false},
        {"abcd", 1, 10, "XY", "aXY", false},
        {"abcd", 4, 1, "x", "abcdx", false},
        {"abcd", -4, 1, "x", "xbcd", false},
        {"", 0, 1, "x", "x", false},
        {"a\xC3\xA9" "c", 1, 1, "\xE2\x82\xAC", "a\xE2\x82\xAC" "c", false},
        {"abcd", 0, 0, "x", "abcd", true},
        {"abcd", 5, 1, "x", "abcd", true},
        {"abcd", -5, 1, "x", "abcd", true},
    };
    for (Case const& c : cases) {
        AssertionRecorder recorder;
        qwstring s(c.text);
        s.replace(c.start, c.n, c.with);
        EXPECT_EQ(bytesOf(s), c.expected) << c.text << " " << c.start << " " << c.n;
        EXPECT_EQ(!recorder.empty(), c.reported) << c.text << " " << c.start << " " << c.n;
        expectConsistent(s);
    }
}

TEST(QwstringReplace, ByIteratorsCodePointAndString)
{
    qwstring s("hello world");
    s.replace(at(s, 0), at(s, 5), qwstring("bye"));
    EXPECT_EQ(bytesOf(s), "bye world");
    s.replace(at(s, 4), s.end(), 0x20ACul);
    EXPECT_EQ(bytesOf(s), "bye \xE2\x82\xAC");
    s.replace(s.end(), s.end(), "!");
    EXPECT_EQ(bytesOf(s), "bye \xE2\x82\xAC!");
    s.replace(at(s, 3), at(s, 1), "ignored");  // first after last
    EXPECT_EQ(bytesOf(s), "bye \xE2\x82\xAC!");
    s.replace(s.rbegin(), 1, "?");  // the reverse form works on the same character
    EXPECT_EQ(bytesOf(s), "bye \xE2\x82\xAC?");
    s.replace(at(s, 0), 1, s);  // itself: ignored
    EXPECT_EQ(s.length(), 6);
}

TEST(QwstringReplace, EveryOccurrenceOfAString)
{
    struct Case {
        char const* text;
        char const* what;
        char const* with;
        char const* expected;
    };
    Case const cases[] = {
        {"abcab", "ab", "x", "xcx"},
        {"aba", "a", "aa", "aabaa"},  // goes on behind the inserted text
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},      // an empty what changes nothing (and ends)
        {"abc", "d", "x", "abc"},
        {"abc", "abc", "", ""},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", "ete"},
        {"", "a", "b", ""},
    };
    for (Case const& c : cases) {
        qwstring s(c.text);
        s.replace(qwstring(c.what), qwstring(c.with));
        EXPECT_EQ(bytesOf(s), c.expected) << c.text << " / " << c.what << " / " << c.with;
        expectConsistent(s);
    }
}

TEST(QwstringReplace, EveryOccurrenceAcrossEncodings)
{
    qwstring s = fromCodePoints({'a', 0x3B1, 'a', 'b'}, kQWSUCS2, kQWSLittleEndian);
    s.replace(qwstring("a"), fromCodePoints({0x3B2, 0x3B3}, kQWSUCS4, kQWSBigEndian));
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{0x3B2, 0x3B3, 0x3B1, 0x3B2, 0x3B3, 'b'}));
    EXPECT_EQ(s.getByteOrder(), kQWSLittleEndian);

    qwstring t("abab");
    t.replace(t, qwstring("x"));  // the string itself as what
    EXPECT_EQ(bytesOf(t), "x");
}

TEST(QwstringReplace, EveryOccurrenceOfACodePoint)
{
    qwstring s("a-b-c");
    s.replace(static_cast<unsigned long>('-'), qwstring("\xE2\x80\x94"));
    EXPECT_EQ(bytesOf(s), "a\xE2\x80\x94" "b\xE2\x80\x94" "c");
    s.replace(static_cast<unsigned long>('b'), qwstring(""));
    EXPECT_EQ(bytesOf(s), "a\xE2\x80\x94\xE2\x80\x94" "c");
    EXPECT_EQ(s.length(), 4);
}

TEST(QwstringReplace, SetAtByIndexAndIterator)
{
    AssertionRecorder recorder;
    qwstring s("abc");
    s.setAt(1, 0x20ACul);
    EXPECT_EQ(bytesOf(s), "a\xE2\x82\xAC" "c");
    s.setAt(at(s, 1), 'b');
    EXPECT_EQ(bytesOf(s), "abc");
    EXPECT_TRUE(recorder.empty());
    s.setAt(3, 'x');
    s.setAt(-1, 'x');
    s.setAt(s.end(), 'x');
    EXPECT_EQ(bytesOf(s), "abc");
    ASSERT_EQ(recorder.reports().size(), 3u);
    EXPECT_EQ(recorder.reports()[0].expression, "n >= 0 && n < mCharLength");
    EXPECT_EQ(recorder.reports()[2].expression, "!it.isAtEnd()");
}

// ---- Extracting and searching ------------------------------------------------------------

TEST(QwstringSubstr, ByIndexAndByIterators)
{
    struct Case {
        int start;
        int n;
        char const* expected;
    };
    Case const cases[] = {{2, 3, "cde"}, {2, -1, "cdef"}, {0, 0, ""}, {10, 2, ""},
                          {4, 10, "ef"}, {0, -1, "abcdef"}};
    qwstring const s("abcdef");
    for (Case const& c : cases) {
        EXPECT_EQ(bytesOf(s.substr(c.start, c.n)), c.expected) << c.start << " " << c.n;
    }
    qwstring const wide = fromCodePoints({'x', 0x3B1, 'y'}, kQWSUCS2, kQWSLittleEndian);
    qwstring const part = wide.substr(at(wide, 1), wide.end());
    EXPECT_EQ(codePointsOf(part), (std::vector<unsigned long>{0x3B1, 'y'}));
    EXPECT_EQ(part.getEncoding(), kQWSUCS2);
    EXPECT_EQ(part.getByteOrder(), kQWSLittleEndian);

    AssertionRecorder recorder;
    EXPECT_TRUE(s.substr(at(wide, 0), s.end()).empty());
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression,
              "start.getString() == this && stop.getString() == this");
}

TEST(QwstringSubstr, IndexedAccess)
{
    AssertionRecorder recorder;
    qwstring const s("a\xC3\xA9" "c");
    EXPECT_EQ(s[0], static_cast<unsigned long>('a'));
    EXPECT_EQ(s[1], 0xE9u);
    EXPECT_EQ(s[-1], static_cast<unsigned long>('c'));
    EXPECT_EQ(s[-3], static_cast<unsigned long>('a'));
    EXPECT_TRUE(recorder.empty());
    EXPECT_EQ(s[3], 0u);
    EXPECT_EQ(s[-4], 0u);
    EXPECT_EQ(recorder.reports().size(), 2u);
}

TEST(QwstringFind, ForwardAndBackward)
{
    qwstring const s("ab\xC3\xA9" "cab\xC3\xA9");  // a b é c a b é
    qwstring_iterator it = s.find("b\xC3\xA9");
    EXPECT_EQ(it.getCharIndex(), 1);
    EXPECT_EQ(it.getByteIndex(), 1);
    it = s.find(0xE9ul);
    EXPECT_EQ(it.getCharIndex(), 2);
    it = s.find(at(s, 3), qwstring("ab"));
    EXPECT_EQ(it.getCharIndex(), 4);
    EXPECT_EQ(it.getByteIndex(), 5);
    it = s.find(at(s, 3), 0xE9ul);
    EXPECT_EQ(it.getCharIndex(), 6);
    EXPECT_TRUE(s.find("abx").isAtEnd());
    EXPECT_TRUE(s.find(at(s, 5), "a").isAtEnd());

    it = s.rfind("ab");
    EXPECT_EQ(it.getCharIndex(), 4);
    it = s.rfind(static_cast<unsigned long>('c'));
    EXPECT_EQ(it.getCharIndex(), 3);
    EXPECT_TRUE(s.rfind("q").isAtEnd());
    // A match must not run past the end of the text.
    EXPECT_TRUE(s.rfind("\xC3\xA9" "x").isAtEnd());
}

TEST(QwstringFind, EmptyNeedleMatchesAtTheStartPosition)
{
    qwstring const abc("abc");
    EXPECT_TRUE(abc.find("") == abc.begin());
    EXPECT_TRUE(abc.find(at(abc, 2), qwstring()) == at(abc, 2));
    EXPECT_EQ(abc.rfind("").getCharIndex(), 2);  // the last start position tried first
    qwstring const empty;
    EXPECT_TRUE(empty.find("").isAtEnd());
    EXPECT_TRUE(empty.rfind("").isAtEnd());
}

TEST(QwstringFind, ExactCodePointsAcrossEncodingsNoCollation)
{
    qwstring const wide = fromCodePoints({'S', 't', 'r', 'a', 0xDF, 'e'}, kQWSUCS2,
                                         kQWSLittleEndian);
    EXPECT_EQ(wide.find(qwstring("a\xC3\x9F")).getCharIndex(), 3);
    EXPECT_TRUE(wide.find(qwstring("ass")).isAtEnd());
    EXPECT_TRUE(wide.find(qwstring("str")).isAtEnd());  // case matters
}

TEST(QwstringFind, ForeignStartIsReported)
{
    AssertionRecorder recorder;
    qwstring const s("abc");
    qwstring const other("abc");
    EXPECT_TRUE(s.find(other.begin(), "a").isAtEnd());
    EXPECT_TRUE(s.find(other.begin(), static_cast<unsigned long>('a')).isAtEnd());
    EXPECT_EQ(recorder.reports().size(), 2u);
}

// ---- Whole-string transformations --------------------------------------------------------

TEST(QwstringTransform, CaseAndBaseMapping)
{
    std::vector<unsigned long> const text = {'A', 'b', 0xC9, 0xE7, 0xDF, 0xFF, 0x416, 0x451};
    qwstring s = fromCodePoints(text, kQWSUCS2, kQWSLittleEndian);
    s.tolower();
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'a', 'b', 0xE9, 0xE7, 0xDF, 0xFF, 0x436,
                                                           0x451}));
    EXPECT_EQ(s.getByteOrder(), kQWSLittleEndian);
    s.toupper();
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'A', 'B', 0xC9, 0xC7, 0xDF, 159, 0x416,
                                                           0x401}));
    s.tobase();
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'A', 'B', 'E', 'C', 0xDF, 'Y', 0x416,
                                                           0x401}));
}

TEST(QwstringTransform, StripAndTrim)
{
    qwstring s("it's a well-known (fact), \xC3\xA9t\xC3\xA9!");
    s.strip();
    EXPECT_EQ(bytesOf(s), "it's a well-known fact \xC3\xA9t\xC3\xA9");

    struct Case {
        char const* text;
        char const* left;
        char const* right;
        char const* both;
    };
    Case const cases[] = {
        {"  a b \t\r\n", "a b \t\r\n", "  a b", "a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (Case const& c : cases) {
        qwstring l(c.text), r(c.text), b(c.text);
        l.ltrim();
        r.rtrim();
        b.trim();
        EXPECT_EQ(bytesOf(l), c.left);
        EXPECT_EQ(bytesOf(r), c.right);
        EXPECT_EQ(bytesOf(b), c.both);
        expectConsistent(b);
    }
}

TEST(QwstringTransform, UrlEncodeEscapesOnlyNonAscii)
{
    qwstring s("a \xC3\xA9&?");
    s.urlencode();
    EXPECT_EQ(bytesOf(s), "a %C3%A9&?");

    qwstring wide = fromCodePoints({'x', 0x20AC}, kQWSUCS2, kQWSLittleEndian);
    wide.urlencode();
    EXPECT_EQ(wide.getEncoding(), kQWSUTF8);
    EXPECT_EQ(wide.getByteOrder(), kQWSBigEndian);
    EXPECT_EQ(bytesOf(wide), "x%E2%82%AC");
}

TEST(QwstringTransform, XmlEscapeLeavesQuotes)
{
    qwstring s("a<b&c>\"'");
    s.xmlEscape();
    EXPECT_EQ(bytesOf(s), "a&lt;b&amp;c&gt;\"'");
    qwstring wide = fromCodePoints({'<', 0x3B1}, kQWSUCS2, kQWSBigEndian);
    wide.xmlEscape();
    EXPECT_EQ(codePointsOf(wide), (std::vector<unsigned long>{'&', 'l', 't', ';', 0x3B1}));
}

TEST(QwstringNumbers, ParseAndClassify)
{
    struct Case {
        char const* text;
        int toint;
        int intValue;
        bool digits;
    };
    Case const cases[] = {
        {"-12a", -12, 12, false},
        {"x", 0, 0, false},
        {"", 0, 0, true},
        {"0042", 42, 42, true},
        {"-", 0, 0, false},
        {"4294967297", 1, 1, true},        // wraps in 32 bits
        {"2147483648", INT_MIN, INT_MIN, true},
        {"-2147483648", INT_MIN, INT_MIN, false},
        {"1 2", 1, 1, false},
    };
    for (Case const& c : cases) {
        qwstring const s(c.text);
        EXPECT_EQ(s.toint(), c.toint) << c.text;
        EXPECT_EQ(s.getIntValue(), c.intValue) << c.text;
        EXPECT_EQ(s.isdigit(), c.digits) << c.text;
    }
}

// ---- Formatting --------------------------------------------------------------------------

TEST(QwstringFormat, Directives)
{
    qwstring s;
    s.appendFormat("%d-%s%%", 7, "x");
    EXPECT_EQ(bytesOf(s), "7-x%");
    s.appendFormat("|%c|%d|%f|%q", 0x20AC, -15, 2.5);
    EXPECT_EQ(bytesOf(s), "7-x%|\xE2\x82\xAC|-15|2.500000|q");

    qwstring t("ab");
    t.appendFormat("%");  // a lone "%" at the end stands as it is, nothing beyond is read
    EXPECT_EQ(bytesOf(t), "ab%");
    t.appendFormat("[%s]", static_cast<char const*>(nullptr));
    EXPECT_EQ(bytesOf(t), "ab%[]");
    t.appendFormat("\xE9");  // format bytes are Latin-1 characters
    EXPECT_EQ(bytesOf(t), "ab%[]\xC3\xA9");
}

TEST(QwstringFormat, LongNumbersAreNotCut)
{
    qwstring s;
    s.appendFormat("%f", 1e300);
    EXPECT_EQ(s.size(), 301 + 7);
    EXPECT_EQ(bytesOf(s).substr(0, 4), "1000");
    EXPECT_EQ(bytesOf(s).substr(static_cast<std::size_t>(s.size()) - 7), ".000000");
}

TEST(QwstringFormat, KeepsTheStringsEncoding)
{
    qwstring s = fromCodePoints({'>'}, kQWSUCS2, kQWSLittleEndian);
    s.appendFormat("%s %d", "\xC3\xA9", 3);
    EXPECT_EQ(codePointsOf(s), (std::vector<unsigned long>{'>', 0xE9, ' ', '3'}));
    EXPECT_EQ(s.getEncoding(), kQWSUCS2);
    EXPECT_EQ(s.getByteOrder(), kQWSLittleEndian);

    AssertionRecorder recorder;
    s.appendFormat(nullptr);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "formatString != 0");
}

// Folding, replacing a code point and finding a string take the bytes of well-formed UTF-8
// directly; every result must be the one of the character-by-character definitions, reports
// included, also for broken text.
namespace {

std::string const kTexts[] = {
    "",           "hello",      "Stra\xC3\x9F" "e", "\xC3\x89T\xC3\x89 \xC3\xA0 Paris", "a\x02" "b\x02",
    "\xC3",       "\x80" "abc", "a\xC0\x81z",       "x\xF0\x9F\x98\x80y",            "caf\xC3\xA9\xC3",
    "\xE0\x80\xA1!", "\xF8\x88\x80\x80\x80q",
};

qwstring mappedOneByOne(qwstring const& s, unsigned long (*map)(unsigned long))
{
    qwstring result(s.getEncoding(), s.getByteOrder());
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) result += map(*it);
    return result;
}

// The first character from which the needle's code points follow one another, or -1.
int findOneByOne(qwstring const& s, qwstring const& needle)
{
    for (qwstring_iterator at = s.begin(); !at.isAtEnd(); ++at) {
        qwstring_iterator h = at;
        qwstring_iterator n = needle.begin();
        while (!n.isAtEnd() && !h.isAtEnd() && *h == *n) {
            ++h;
            ++n;
        }
        if (n.isAtEnd()) return at.getCharIndex();
    }
    return -1;
}

}  // namespace

TEST(QwstringFastPaths, FoldingMatchesMappingEveryCharacter)
{
    struct Map {
        void (qwstring::*fold)();
        unsigned long (*map)(unsigned long);
    };
    Map const maps[] = {{&qwstring::toupper, qw_toupper}, {&qwstring::tolower, qw_tolower}, {&qwstring::tobase, qw_base}};
    for (std::string const& text : kTexts) {
        for (Map const& m : maps) {
            qwstring const original(text.c_str());
            AssertionRecorder expectedReports;
            qwstring const expected = mappedOneByOne(original, m.map);
            size_t const nExpected = expectedReports.reports().size();
            AssertionRecorder reports;
            qwstring folded(original);
            (folded.*m.fold)();
            EXPECT_EQ(bytesOf(folded), bytesOf(expected)) << text;
            EXPECT_EQ(folded.size(), expected.size()) << text;
            EXPECT_EQ(reports.reports().size(), nExpected) << text;
        }
    }
}

unsigned long baseOfUpper(unsigned long c) { return qw_base(qw_toupper(c)); }

TEST(QwstringFastPaths, OnePassOfComposedMapsFoldsAsTwoPasses)
{
    for (std::string const& text : kTexts) {
        qwstring twice(text.c_str());
        twice.toupper();
        twice.tobase();
        qwstring once(text.c_str());
        once.mapCharacters(baseOfUpper);
        EXPECT_EQ(bytesOf(once), bytesOf(twice)) << text;
        EXPECT_EQ(once.size(), twice.size()) << text;
    }
}

TEST(QwstringFastPaths, FindAndReplaceMatchTheCharacterWalk)
{
    char const* const needles[] = {"a", "\xC3\x9F", "\xC3\x89", "b", "y", "\xF0\x9F\x98\x80", "is", "z"};
    for (std::string const& text : kTexts) {
        qwstring const s(text.c_str());
        for (char const* n : needles) {
            qwstring const needle(n);
            qwstring_iterator const found = s.find(needle);
            int const expected = findOneByOne(s, needle);
            EXPECT_EQ(found.isAtEnd() ? -1 : found.getCharIndex(), expected) << text << " / " << n;
        }
        qwstring replaced(s);
        replaced.replace(2ul, qwstring("HW"));
        qwstring expected(s.getEncoding(), s.getByteOrder());
        for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) {
            if (*it == 2)
                expected += qwstring("HW");
            else
                expected += *it;
        }
        if (s.find(2ul).isAtEnd()) expected = s;  // nothing to replace: the text stays as it is
        EXPECT_EQ(bytesOf(replaced), bytesOf(expected)) << text;
    }
}
