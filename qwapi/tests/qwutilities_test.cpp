#include "assertion_recorder.h"
#include "fixtures/container_builder.h"
#include "qwutilities.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

qwstring qwText(char const* s)
{
    return qwstring(s);
}

std::vector<std::string> pieces(QWList<qwstring> const& list)
{
    std::vector<std::string> out;
    for (QWList<qwstring>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(utf8(*it));
    return out;
}

bool reported(AssertionRecorder const& recorder, std::string const& expression)
{
    for (AssertionReport const& r : recorder.reports())
        if (r.expression == expression && r.file == "qwutilities.cpp") return true;
    return false;
}

}  // namespace

TEST(QWUtilitiesCodeTables, LanguagesByPrefixInTheFixedOrder)
{
    struct Case {
        char const* text;
        int language;
    };
    Case const cases[] = {
        {"english", 1},    {"Deutsch", 4},   {"espanol", 3},  {"esperanto", 9}, {"thesaurus", 255},
        {"Polski", 6},     {"polish", 12},   {"pl", 12},      {"FRANÇAIS", 2},  {"Norsk", 7},
        {"latina", 8},     {"russian", 10},  {"Dutch", 11},   {"nl", 11},       {"chinese", 13},
        {"cn", 13},        {"synonyms", 255}, {"italiano", 5}, {"german", 4},    {"spanish", 3},
        {"klingon", 0},    {"", 0},          {"e", 0},
    };
    for (Case const& c : cases) EXPECT_EQ(QWUtilities::stringToLanguage(qwText(c.text)), c.language) << c.text;

    // The text may come in any encoding.
    qwstring wide(kQWSUCS2, kQWSLittleEndian);
    wide += qwText("Deutsch");
    EXPECT_EQ(QWUtilities::stringToLanguage(wide), kQWGerman);
}

TEST(QWUtilitiesCodeTables, LanguageNamesAndAbbreviations)
{
    struct Case {
        QWLanguage language;
        char const* name;
        char const* abbreviation;
    };
    Case const cases[] = {
        {kQWEnglish, "English", "en"},       {kQWPortuguese, "Portuguese", "po"}, {kQWEsperanto, "Esperanto", "esper"},
        {kQWChinese, "Chinese", "cn"},       {kQWSynonyms, "Synonyms", ""},       {kQWNoLanguage, "", ""},
        {static_cast<QWLanguage>(14), "", ""},
    };
    for (Case const& c : cases) {
        qwstring out(kQWSUCS4, kQWSLittleEndian);
        out += qwText("old");
        QWUtilities::languageToEnglishString(c.language, out);
        EXPECT_EQ(utf8(out), c.name);
        EXPECT_EQ(out.getEncoding(), kQWSUTF8);
        QWUtilities::languageToAbbreviation(c.language, out);
        EXPECT_EQ(utf8(out), c.abbreviation);
    }
}

TEST(QWUtilitiesCodeTables, SearchOutputAndProductTextsCompareWholeLowerCaseTexts)
{
    for (int type = 1; type <= 4; ++type) {
        qwstring name;
        QWUtilities::searchTypeToString(static_cast<QWSearchType>(type), name);
        EXPECT_EQ(QWUtilities::stringToSearchType(name), type);
    }
    qwstring out;
    QWUtilities::searchTypeToString(static_cast<QWSearchType>(5), out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(QWUtilities::stringToSearchType(qwText("Regex")), kQWRegexSearch);
    EXPECT_EQ(QWUtilities::stringToSearchType(qwText("reg")), 0);

    for (int type = 0; type <= 7; ++type) {
        QWUtilities::outputTypeToString(static_cast<QWOutputType>(type), out);
        EXPECT_EQ(QWUtilities::stringToOutputType(out), type) << utf8(out);
    }
    EXPECT_EQ(QWUtilities::stringToOutputType(qwText("XHTML")), kQWXHTMLOutput);
    EXPECT_EQ(QWUtilities::stringToOutputType(qwText("html")), -1);
    EXPECT_EQ(QWUtilities::stringToOutputType(qwText("pretty")), 0);
    QWUtilities::outputTypeToString(static_cast<QWOutputType>(8), out);
    EXPECT_TRUE(out.empty());

    unsigned long const products[] = {2, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (unsigned long product : products) {
        QWUtilities::productToString(product, out);
        EXPECT_FALSE(out.empty());
        EXPECT_EQ(QWUtilities::stringToProduct(out), product) << utf8(out);
    }
    QWUtilities::productToString(7, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(QWUtilities::stringToProduct(qwText("Tolvern")), 10u);
    EXPECT_EQ(QWUtilities::stringToProduct(qwText("tolvernweb")), 0u);
}

TEST(QWUtilitiesCodeTables, PlatformsByPrefixInTheFixedOrder)
{
    struct Case {
        char const* text;
        unsigned long platform;
    };
    Case const cases[] = {
        {"handheld", 7}, {"ce", 5},          {"Windows Mobile", 3}, {"WMS", 7},     {"wm smartphone", 7},
        {"net", 1},      {"macintosh", 2},   {"mobile", 2},         {"symbian", 6}, {"series60", 6},
        {"pocketpc", 5}, {"ppc", 5},         {"palm", 4},           {"p", 4},       {"windows", 3},
        {"linux", 0},    {"", 0},
    };
    for (Case const& c : cases) EXPECT_EQ(QWUtilities::stringToPlatform(qwText(c.text)), c.platform) << c.text;
    for (unsigned long platform = 1; platform <= 7; ++platform) {
        qwstring name;
        QWUtilities::platformToString(platform, name);
        EXPECT_EQ(QWUtilities::stringToPlatform(name), platform) << utf8(name);
    }
    qwstring none;
    QWUtilities::platformToString(8, none);
    EXPECT_TRUE(none.empty());
}

TEST(QWUtilitiesCodeTables, SortLanguagesPutsAPairInAscendingOrder)
{
    QWLanguage a = kQWSynonyms, b = kQWEnglish;
    QWUtilities::sortLanguages(a, b);
    EXPECT_EQ(a, kQWEnglish);
    EXPECT_EQ(b, kQWSynonyms);
    QWUtilities::sortLanguages(a, b);
    EXPECT_EQ(a, kQWEnglish);
}

TEST(QWUtilitiesIntegers, BigEndianBuffers)
{
    unsigned char const bytes[] = {0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(QWUtilities::readInt16FromBuffer(bytes), 0x0102u);
    EXPECT_EQ(QWUtilities::readInt24FromBuffer(bytes), 0x010203u);
    EXPECT_EQ(QWUtilities::readInt32FromBuffer(bytes), 0x01020304u);

    unsigned char out[9] = {};
    unsigned char* p = QWUtilities::writeInt16ToBuffer(out, 0xA1B2);
    p = QWUtilities::writeInt24ToBuffer(p, 0xC1D2E3);
    p = QWUtilities::writeInt32ToBuffer(p, 0xF1020304);
    EXPECT_EQ(p, out + 9);
    unsigned char const expected[] = {0xA1, 0xB2, 0xC1, 0xD2, 0xE3, 0xF1, 0x02, 0x03, 0x04};
    EXPECT_EQ(std::vector<unsigned char>(out, out + 9), std::vector<unsigned char>(expected, expected + 9));
}

TEST(QWUtilitiesIntegers, OutOfRangeAndNullBuffersAreReported)
{
    AssertionRecorder recorder;
    unsigned char out[3] = {};
    EXPECT_EQ(QWUtilities::writeInt16ToBuffer(out, 0x12345), out + 2);
    EXPECT_EQ(out[0], 0x23);
    EXPECT_EQ(out[1], 0x45);
    EXPECT_TRUE(reported(recorder, "n <= 0x0000ffff"));
    QWUtilities::writeInt24ToBuffer(out, 0x1000000);
    EXPECT_TRUE(reported(recorder, "n <= 0x00ffffff"));
    recorder.clear();
    EXPECT_EQ(QWUtilities::readInt16FromBuffer(nullptr), 21345u);
    EXPECT_EQ(QWUtilities::readInt24FromBuffer(nullptr), 21345u);
    EXPECT_EQ(QWUtilities::readInt32FromBuffer(nullptr), 21345u);
    EXPECT_EQ(recorder.reports().size(), 3u);
    EXPECT_TRUE(reported(recorder, "buffer != 0"));
}

TEST(QWUtilitiesIntegers, Base255Numbers)
{
    struct Case {
        unsigned long value;
        unsigned long encoded;
    };
    Case const cases[] = {
        {0, 0x01010101},        {254, 0x010101FF},        {255, 0x01010201},
        {65025, 0x01020101},    {16581375, 0x02010101},   {4228250624ul, 0xFFFFFFFF},
    };
    AssertionRecorder recorder;
    for (Case const& c : cases) {
        EXPECT_EQ(QWUtilities::intToBase255(c.value), c.encoded) << c.value;
        EXPECT_EQ(QWUtilities::base255ToInt(c.encoded), c.value) << c.value;
    }
    // No byte is ever zero, whatever the value.
    for (unsigned long v = 0; v < 0xFFFFFFFFul - 9999991ul; v += 9999991ul) {
        unsigned long const e = QWUtilities::intToBase255(v);
        for (int shift = 0; shift < 32; shift += 8) EXPECT_NE((e >> shift) & 0xFF, 0u);
    }
    EXPECT_TRUE(recorder.empty());
    // 255^4 and above lose the top part.
    EXPECT_EQ(QWUtilities::intToBase255(4228250625ul), 0x01010101u);

    QWUtilities::base255ToInt(0x01000101);
    EXPECT_TRUE(reported(recorder, "byte != 0"));
}

TEST(QWUtilitiesIntegers, BinaryStreams)
{
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    QWUtilities::writeInt16(stream, 0x0102);
    QWUtilities::writeInt24(stream, 0x030405);
    QWUtilities::writeInt32(stream, 0x06070809);
    EXPECT_EQ(stream.str(), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9));

    unsigned short a = 0;
    unsigned long b = 0, c = 0, d = 99;
    QWUtilities::readInt16(stream, a);
    QWUtilities::readInt24(stream, b);
    QWUtilities::readInt32(stream, c);
    EXPECT_EQ(a, 0x0102u);
    EXPECT_EQ(b, 0x030405u);
    EXPECT_EQ(c, 0x06070809u);
    QWUtilities::readInt32(stream, d);  // past the end
    EXPECT_EQ(d, 0u);

    std::stringstream shortStream(std::string("\x01\x02", 2));
    QWUtilities::readInt24(shortStream, b);
    EXPECT_EQ(b, 0u);
}

TEST(QWUtilitiesStrings, WriteStringToBufferCutsAtACharacterBoundary)
{
    qwstring const s("a\xC3\xA9\xE4\xB8\xAD");  // a é 中: 1 + 2 + 3 bytes
    struct Case {
        unsigned long maxBytes;
        std::string expected;  // text and terminator
    };
    Case const cases[] = {
        {0, std::string("a\xC3\xA9\xE4\xB8\xAD\x01", 7)},
        {7, std::string("a\xC3\xA9\xE4\xB8\xAD\x01", 7)},
        {6, std::string("a\xC3\xA9\x01", 4)},
        {4, std::string("a\xC3\xA9\x01", 4)},
        {3, std::string("a\x01", 2)},
        {1, std::string("\x01", 1)},
    };
    for (Case const& c : cases) {
        unsigned char buffer[16];
        std::memset(buffer, 0xEE, sizeof buffer);
        unsigned char* end = QWUtilities::writeStringToBuffer(buffer, s, 1, c.maxBytes);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), end - buffer), c.expected) << c.maxBytes;
        EXPECT_EQ(buffer[c.expected.size()], 0xEE);
    }

    // A two-byte string keeps its encoding and byte order, terminator included.
    qwstring wide(kQWSUCS2, kQWSBigEndian);
    wide += qwText("ab");
    unsigned char buffer[8];
    unsigned char* end = QWUtilities::writeStringToBuffer(buffer, wide, 0, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), end - buffer), std::string("\0a\0\0", 4));

    AssertionRecorder recorder;
    EXPECT_EQ(QWUtilities::writeStringToBuffer(nullptr, wide, 0, 0), nullptr);
    EXPECT_TRUE(reported(recorder, "buffer != 0"));
}

TEST(QWUtilitiesStrings, ReplaceSkipsOverWhatItInserted)
{
    struct Case {
        char const* s;
        unsigned long maxCount;
        char const* what;
        char const* with;
        char const* expected;
    };
    Case const cases[] = {
        {"aaa", 0x7FFFFFFF, "a", "aa", "aaaaaa"},
        {"aba", 0x7FFFFFFF, "a", "aa", "aabaa"},
        {"abcabc", 1, "b", "", "acabc"},
        {"x<b>y</b>", 0x7FFFFFFF, "<b>", "", "xy</b>"},
        {"same", 0x7FFFFFFF, "am", "am", "same"},
        {"nothing", 0x7FFFFFFF, "", "x", "nothing"},
        {"köln köln", 0x7FFFFFFF, "ö", "oe", "koeln koeln"},
        {"abab", 0x7FFFFFFF, "ab", "\x02", "\x02\x02"},
    };
    for (Case const& c : cases) {
        qwstring s(c.s);
        QWUtilities::replace(s, c.maxCount, c.what, c.with);
        EXPECT_EQ(utf8(s), c.expected) << c.s;
    }

    qwstring wide(kQWSUCS2, kQWSLittleEndian);
    wide += qwText("hello");
    QWUtilities::replaceAll(wide, "l", "L");
    EXPECT_EQ(utf8(wide), "heLLo");
    EXPECT_EQ(wide.getEncoding(), kQWSUCS2);

    AssertionRecorder recorder;
    qwstring s("abc");
    QWUtilities::replaceAll(s, nullptr, "x");
    EXPECT_EQ(utf8(s), "abc");
    EXPECT_TRUE(reported(recorder, "toReplace != 0 && replacement != 0"));
}

TEST(QWUtilitiesStrings, SplitKeepsInnerEmptyPieces)
{
    struct Case {
        char const* text;
        char const* separator;
        std::vector<std::string> expected;
    };
    Case const cases[] = {
        {"a,,b,", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"a", ",", {"a"}},
        {"", ",", {}},
        {"a,b", "", {"a,b"}},
        {"one--two--", "--", {"one", "two"}},
    };
    for (Case const& c : cases) {
        QWList<qwstring> out;
        out.push_back(qwText("stale"));
        QWUtilities::split(qwText(c.text), qwText(c.separator), out);
        EXPECT_EQ(pieces(out), c.expected) << c.text;
    }
}

TEST(QWUtilitiesStrings, ReverseTrimEscapeAndSearchText)
{
    qwstring s("abç");
    QWUtilities::reverse(s);
    EXPECT_EQ(utf8(s), "çba");

    qwstring padded(" \t word one \n");
    QWUtilities::trim(padded);
    EXPECT_EQ(utf8(padded), "word one");

    EXPECT_EQ(utf8(QWUtilities::xmlEscape(qwText("a<b&c>d \"q\" 'r'"))), "a&lt;b&amp;c&gt;d \"q\" 'r'");
    EXPECT_EQ(utf8(QWUtilities::prepareSearchString(qwText("rock|roll n' blues!"))), "rockroll n' blues");

    qwstring wide(kQWSUCS2, kQWSLittleEndian);
    wide += qwText("a|b");
    qwstring prepared = QWUtilities::prepareSearchString(wide);
    EXPECT_EQ(prepared.getEncoding(), kQWSUCS2);
    EXPECT_EQ(prepared.getByteOrder(), kQWSLittleEndian);
    EXPECT_EQ(utf8(prepared), "ab");
}

TEST(QWUtilitiesNames, PalmDatabaseNames)
{
    struct Case {
        QWLanguage first, second;
        unsigned long flags;
        bool additions;
        char const* expected;
    };
    Case const cases[] = {
        {kQWEnglish, kQWEnglish, 0, false, "qwd-english-definitions"},
        {kQWEnglish, kQWFrench, 0, false, "qwd-english-french"},
        {kQWGerman, kQWSynonyms, 0, false, "qwd-synonyms-synonyms"},
        {kQWEnglish, kQWSpanish, 2, true, "qwd-english-spanish-clinical-addns"},
        {kQWEnglish, kQWSpanish, 1, false, "qwd-english-spanish"},
    };
    for (Case const& c : cases) {
        qwstring out;
        QWUtilities::getPalmDBName(out, c.first, c.second, c.flags, c.additions);
        EXPECT_EQ(utf8(out), c.expected);
    }
}

namespace {

std::vector<unsigned char> numbered(size_t n)
{
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

std::vector<unsigned char> afterMakeSpace(size_t size, int n, int position)
{
    container_builder::TempFolder folder;
    std::filesystem::path const path = folder / "file";
    container_builder::writeFile(path, numbered(size));
    {
        std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
        QWUtilities::makeSpaceInFile(stream, n, position);
        EXPECT_TRUE(stream.good());
    }
    return container_builder::readFile(path);
}

}  // namespace

TEST(QWUtilitiesFiles, MakeSpaceInFileMovesTheTailByTheGap)
{
    struct Case {
        size_t size;
        int n;
        int position;
    };
    Case const cases[] = {
        {10, 4, 3},    // the tail is one block and a rest
        {100, 7, 10},  // many blocks
        {10, 4, 0},    // from the start
        {10, 4, 9},    // only the last byte moves
        {10, 4, 10},   // at the end: nothing moves
        {10, 20, 2},   // a gap longer than the tail
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, gap " << c.n << " at " << c.position);
        std::vector<unsigned char> const old = numbered(c.size);
        std::vector<unsigned char> const now = afterMakeSpace(c.size, c.n, c.position);
        size_t const tail = c.size - c.position;
        size_t const expectedSize = tail > 0 ? c.size + c.n : c.size;
        ASSERT_EQ(now.size(), expectedSize);
        for (size_t i = 0; i < static_cast<size_t>(c.position); ++i) EXPECT_EQ(now[i], old[i]) << i;
        for (size_t i = 0; i < tail; ++i) EXPECT_EQ(now[c.position + c.n + i], old[c.position + i]) << i;
    }
    // The gap keeps its old bytes.
    std::vector<unsigned char> const now = afterMakeSpace(10, 4, 3);
    EXPECT_EQ(std::vector<unsigned char>(now.begin() + 3, now.begin() + 7), (std::vector<unsigned char>{3, 4, 5, 6}));
}

TEST(QWUtilitiesFiles, MakeSpaceInFileRefusesBadArguments)
{
    AssertionRecorder recorder;
    std::fstream closed;
    QWUtilities::makeSpaceInFile(closed, 4, 0);
    EXPECT_TRUE(reported(recorder, "out.is_open()"));
    recorder.clear();
    std::vector<unsigned char> const now = afterMakeSpace(10, -3, 2);
    EXPECT_EQ(now, numbered(10));
    EXPECT_TRUE(reported(recorder, "nBytesToInsert >= 0"));
}
