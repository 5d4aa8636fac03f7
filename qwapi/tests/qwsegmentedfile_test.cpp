#include "assertion_recorder.h"
#include "fixtures/container_builder.h"
#include "qwcompressor.h"
#include "qwfile.h"
#include "qwsegmentedfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using namespace container_builder;

namespace {

class QWSegmentedFileTest : public ::testing::Test {
protected:
    std::unique_ptr<QWCompressor> mCompressor{QWCompressor::create()};
    TempFolder mFolder;

    std::filesystem::path pathOf(std::string const& name) { return mFolder / name; }

    // Writes the segments through the engine's writer; compressed[i] marks segment i.
    bool writeWithEngine(std::filesystem::path const& path, std::vector<Bytes> const& contents,
                         std::vector<bool> const& compressed)
    {
        QWSegmentedFile file(mCompressor.get());
        if (!file.open(qwPath(path), QWFile::kQWWriteOnly, static_cast<uint32_t>(contents.size()))) return false;
        for (size_t i = 0; i < contents.size(); ++i) {
            unsigned long offset = 0;
            for (unsigned char b : contents[i]) file.putByte(i, offset, b);
            file.setCompressed(i, compressed[i]);
        }
        bool const written = file.writeFile();
        return file.close() && written;
    }

    // Every byte of every segment, read in both load modes, forwards and then backwards (which
    // makes a small cache miss on every block).
    void expectContents(std::filesystem::path const& path, std::vector<Bytes> const& contents)
    {
        for (uint32_t mode : {1u, 2u}) {
            SCOPED_TRACE(mode == 1 ? "whole segment" : "block cache");
            std::vector<uint32_t> flags(contents.size(), mode), caches(contents.size(), 2);
            QWSegmentedFile file(mCompressor.get());
            ASSERT_TRUE(file.open(qwPath(path), QWFile::kQWReadOnly, static_cast<uint32_t>(contents.size()),
                                  flags.data(), caches.data()));
            ASSERT_EQ(file.getNSegments(), contents.size());
            AssertionRecorder recorder;
            for (size_t i = 0; i < contents.size(); ++i) {
                ASSERT_EQ(file.getSegmentSize(i), contents[i].size()) << i;
                Bytes forwards, backwards(contents[i].size());
                for (unsigned long at = 0; at < contents[i].size(); ++at) forwards.push_back(file.getByte(i, at));
                for (unsigned long at = contents[i].size(); at-- > 0;) backwards[at] = file.getByte(i, at);
                EXPECT_EQ(forwards, contents[i]) << "segment " << i;
                EXPECT_EQ(backwards, contents[i]) << "segment " << i;
            }
            EXPECT_TRUE(recorder.empty());
        }
    }

    bool opens(std::filesystem::path const& path, uint32_t mode = 1)
    {
        uint32_t flags[8] = {mode, mode, mode, mode, mode, mode, mode, mode};
        QWSegmentedFile file(mCompressor.get());
        return file.open(qwPath(path), QWFile::kQWReadOnly, 8, flags);
    }
};

std::vector<unsigned long> codePoints(qwstring const& s)
{
    std::vector<unsigned long> out;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) out.push_back(*it);
    return out;
}

std::vector<size_t> const kSizes = {0, 1, 1023, 1024, 1025, 2048, 2500, 5 * 1024 + 77};

std::vector<Bytes> sampleContents()
{
    std::vector<Bytes> contents;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        Bytes text = textBytes(kSizes[i], static_cast<unsigned>(i));
        Bytes noise = randomBytes(kSizes[i], static_cast<unsigned>(i));
        for (size_t at = 0; at < text.size(); at += 7) text[at] = noise[at];  // some of each
        contents.push_back(text);
    }
    return contents;
}

}  // namespace

TEST_F(QWSegmentedFileTest, PlainAndCompressedSegmentsRoundTripInBothLoadModes)
{
    std::vector<Bytes> contents = sampleContents();
    std::vector<Bytes> all = contents;
    all.insert(all.end(), contents.begin(), contents.end());
    std::vector<bool> compressed(all.size(), false);
    for (size_t i = contents.size(); i < all.size(); ++i) compressed[i] = true;

    ASSERT_TRUE(writeWithEngine(pathOf("round"), all, compressed));
    expectContents(pathOf("round"), all);
}

// Block offsets are stored in 3 bytes: a segment whose compressed data passes 16 MiB stores them
// modulo 16 MiB, and the reader adds the wraps back from the blocks' order.
TEST_F(QWSegmentedFileTest, CompressedDataPastSixteenMebibytesRoundTrips)
{
    Bytes const noise = randomBytes((16u << 20) + (1u << 20) + 333, 41);  // incompressible
    {
        QWSegmentedFile file(mCompressor.get());
        ASSERT_TRUE(file.open(qwPath(pathOf("large")), QWFile::kQWWriteOnly, 1));
        unsigned long offset = 0;
        for (unsigned char b : noise) file.putByte(0, offset, b);
        file.setCompressed(0, true);
        file.setBlockSize(0, 64 * 1024);
        bool const written = file.writeFile();
        ASSERT_TRUE(file.close() && written);
    }
    for (uint32_t mode : {1u, 2u}) {
        SCOPED_TRACE(mode);
        uint32_t flags[1] = {mode};
        uint32_t caches[1] = {4};
        QWSegmentedFile file(mCompressor.get());
        ASSERT_TRUE(file.open(qwPath(pathOf("large")), QWFile::kQWReadOnly, 1, flags, caches));
        EXPECT_GT(file.getStoredSize(0), 16u << 20);
        AssertionRecorder recorder;
        bool same = true;
        for (unsigned long at = 0; at < noise.size() && same; ++at) same = file.getByte(0, at) == noise[at];
        EXPECT_TRUE(same);
        EXPECT_TRUE(recorder.empty());
    }
}

TEST_F(QWSegmentedFileTest, ReadsAFileBuiltWithoutTheEngine)
{
    std::vector<Bytes> contents = sampleContents();
    std::vector<Segment> segments;
    for (Bytes const& bytes : contents) {
        segments.push_back(Segment{bytes, false, 1024, {}, -1});
        segments.push_back(Segment{bytes, true, 1024, {}, -1});
    }
    segments.push_back(Segment{textBytes(3000), true, 512, {}, -1});  // another block size
    Built built = build(segments);
    writeFile(pathOf("independent"), built.bytes);

    std::vector<Bytes> expected;
    for (Segment const& s : segments) expected.push_back(s.bytes);
    expectContents(pathOf("independent"), expected);
}

TEST_F(QWSegmentedFileTest, WritesTheLayoutByteForByte)
{
    // Plain segments have one possible encoding: the writer's file must equal the hand-built one.
    std::vector<Bytes> contents = {textBytes(5), {}, textBytes(1500, 3)};
    ASSERT_TRUE(writeWithEngine(pathOf("plain"), contents, {false, false, false}));
    std::vector<Segment> segments;
    for (Bytes const& bytes : contents) segments.push_back(Segment{bytes, false, 1024, {}, -1});
    EXPECT_EQ(readFile(pathOf("plain")), build(segments).bytes);

    // Compressed blocks depend on the deflate settings; check the table and entry by hand.
    Bytes const data = textBytes(2500);
    ASSERT_TRUE(writeWithEngine(pathOf("compressed"), {data}, {true}));
    Bytes const file = readFile(pathOf("compressed"));
    ASSERT_GE(file.size(), 32u + 9u);
    EXPECT_EQ(get32(file, 0), 0x05E9F17Eu);
    EXPECT_EQ(get32(file, 4), 1u);
    EXPECT_EQ(get32(file, 16), 32u);
    EXPECT_EQ(get32(file, 20), 2500u);
    EXPECT_EQ(get32(file, 28), 0x80000000u | 1024u);
    uint32_t const stored = get32(file, 24);
    EXPECT_EQ(file.size(), 32u + 9u + stored);
    uint32_t offsets[4];
    for (int b = 0; b < 3; ++b) offsets[b] = (uint32_t(file[32 + 3 * b]) << 16) | (file[33 + 3 * b] << 8) | file[34 + 3 * b];
    offsets[3] = stored;
    EXPECT_EQ(offsets[0], 0u);
    Bytes inflated;
    for (int b = 0; b < 3; ++b) {
        ASSERT_LT(offsets[b], offsets[b + 1]);
        Bytes block(1024);
        uLongf n = 1024;
        ASSERT_EQ(uncompress(block.data(), &n, &file[41 + offsets[b]], offsets[b + 1] - offsets[b]), Z_OK) << b;
        inflated.insert(inflated.end(), block.begin(), block.begin() + n);
    }
    EXPECT_EQ(inflated, data);
}

TEST_F(QWSegmentedFileTest, IntegersAndBase255Numbers)
{
    Bytes const bytes = {0x12, 0x34, 0x56, 0x78, 1, 1, 1, 2, 2, 1, 1, 1, 1, 0, 1, 1};
    writeFile(pathOf("ints"), build({Segment{bytes, false, 1024, {}, -1}}).bytes);
    QWSegmentedFile file(mCompressor.get());
    ASSERT_TRUE(file.open(qwPath(pathOf("ints")), QWFile::kQWReadOnly, 1));
    EXPECT_EQ(file.getInt16(0, 0), 0x1234u);
    EXPECT_EQ(file.getInt32(0, 0), 0x12345678u);
    EXPECT_EQ(file.getBase255Int(0, 4), 1u);
    EXPECT_EQ(file.getBase255Int(0, 8), 16581375u);

    AssertionRecorder recorder;
    file.getBase255Int(0, 12);  // a zero digit is reported, the value still computed
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "ch2 >= uint8(1)");
}

TEST_F(QWSegmentedFileTest, GetStringStopsAtItsTerminator)
{
    // "abc" 0 "déf" 0 "x" 0 "y" 1 "z"
    Bytes const bytes = {'a', 'b', 'c', 0, 'd', 0xC3, 0xA9, 'f', 0, 'x', 0, 'y', 1, 'z'};
    writeFile(pathOf("strings"), build({Segment{bytes, true, 1024, {}, -1}}).bytes);
    QWSegmentedFile file(mCompressor.get());
    ASSERT_TRUE(file.open(qwPath(pathOf("strings")), QWFile::kQWReadOnly, 1));

    qwstring s;
    unsigned long offset = 0;
    EXPECT_TRUE(file.getString(s, 0, offset, 0));
    EXPECT_EQ(codePoints(s), (std::vector<unsigned long>{'a', 'b', 'c'}));
    EXPECT_EQ(offset, 4u);
    EXPECT_TRUE(file.getString(s, 0, offset, 0));
    EXPECT_EQ(codePoints(s), (std::vector<unsigned long>{'d', 0xE9, 'f'}));
    EXPECT_EQ(s.getEncoding(), kQWSUTF8);
    EXPECT_EQ(offset, 9u);

    // With terminator 1 a zero byte is a character of the text.
    EXPECT_TRUE(file.getString(s, 0, offset, 1));
    EXPECT_EQ(codePoints(s), (std::vector<unsigned long>{'x', 0, 'y'}));
    EXPECT_EQ(offset, 13u);
}

TEST_F(QWSegmentedFileTest, GetStringReadsRecordsAcrossBlockBoundaries)
{
    // Records of mixed widths, one far longer than a block, so that characters of every width
    // straddle block boundaries somewhere.
    std::vector<std::string> records;
    char const* const pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "word ", "x"};
    for (int r = 0; r < 120; ++r) {
        std::string record;
        for (int k = 0; k < (r * 7) % 23 + 1; ++k) record += pieces[(r + k) % 6];
        records.push_back(record);
    }
    records.push_back(std::string(1500, 'q') + "\xC3\xA9");
    Bytes bytes;
    for (std::string const& record : records) {
        bytes.insert(bytes.end(), record.begin(), record.end());
        bytes.push_back(0);
    }
    writeFile(pathOf("records"), build({Segment{bytes, true, 1024, {}, -1}}).bytes);

    for (uint32_t mode : {1u, 2u}) {
        uint32_t flags[1] = {mode}, caches[1] = {1};
        QWSegmentedFile file(mCompressor.get());
        ASSERT_TRUE(file.open(qwPath(pathOf("records")), QWFile::kQWReadOnly, 1, flags, caches));
        AssertionRecorder recorder;
        unsigned long offset = 0;
        qwstring s;
        for (std::string const& record : records) {
            ASSERT_TRUE(file.getString(s, 0, offset, 0));
            EXPECT_EQ(std::string(s.c_str(), static_cast<size_t>(s.size())), record);
        }
        EXPECT_EQ(offset, bytes.size());
        EXPECT_TRUE(recorder.empty());
    }
}

TEST_F(QWSegmentedFileTest, GetPlainBytesTakesOnlyTextThatGetStringWouldTakeByteForByte)
{
    struct Case {
        char const* name;
        std::string bytes;  // the record, without its terminator (byte 1)
        bool plain;
    };
    Case const cases[] = {
        {"ASCII", "take care of", true},
        {"two- and three-byte characters", "d\xC3\xA9j\xC3\xA0 \xE4\xB8\xAD", true},
        {"across a block boundary", std::string(1100, 'q') + "\xC3\xA9", true},
        {"empty", "", true},
        {"a character from U+D000 on", "run \xEF\xBC\x81", false},
        {"a four-byte character", "\xF0\x9F\x98\x80", false},
        {"an overlong form", "a\xC0\xAF", false},
        {"a stray continuation byte", "a\x80z", false},
        {"a zero byte", std::string("a\0z", 3), false},
        {"the headword's stand-in, byte 2", "\x02 away", true},
    };
    Bytes bytes;
    std::vector<unsigned long> starts;
    for (Case const& c : cases) {
        starts.push_back(bytes.size());
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        bytes.push_back(1);
    }
    unsigned long const cutStart = bytes.size();
    bytes.push_back('x');  // a last record the segment's end cuts off
    writeFile(pathOf("plain"), build({Segment{bytes, true, 1024, {}, -1}}).bytes);

    for (uint32_t mode : {1u, 2u}) {
        SCOPED_TRACE(mode == 1 ? "whole segment" : "block cache");
        uint32_t flags[1] = {mode}, caches[1] = {1};
        QWSegmentedFile file(mCompressor.get());
        ASSERT_TRUE(file.open(qwPath(pathOf("plain")), QWFile::kQWReadOnly, 1, flags, caches));
        AssertionRecorder recorder;
        std::string out;
        for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
            SCOPED_TRACE(cases[i].name);
            unsigned long offset = starts[i];
            EXPECT_EQ(file.getPlainBytes(out, 0, offset, 1), cases[i].plain);
            if (!cases[i].plain) continue;
            EXPECT_EQ(out, cases[i].bytes);
            EXPECT_EQ(offset, starts[i] + cases[i].bytes.size() + 1);
            // getString reads the same text.
            qwstring s;
            unsigned long stringOffset = starts[i];
            ASSERT_TRUE(file.getString(s, 0, stringOffset, 1));
            EXPECT_EQ(std::string(s.c_str(), static_cast<size_t>(s.size())), out);
        }
        unsigned long offset = cutStart;
        EXPECT_FALSE(file.getPlainBytes(out, 0, offset, 1));
        EXPECT_TRUE(recorder.empty());
    }
}

TEST_F(QWSegmentedFileTest, AnUnterminatedStringEndsCleanlyAtTheSegmentEnd)
{
    struct Case {
        char const* name;
        Bytes bytes;
        int whole;  // characters read before the segment ended
    };
    Case const cases[] = {
        {"plain text", {'a', 'b', 'c'}, 3},
        {"cut two-byte character", {'a', 0xC3}, 1},
        {"cut four-byte character", {'a', 0xF0, 0x9F, 0x98}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Two segments back to back: the second's bytes must not be taken for the first's end.
        writeFile(pathOf("cut"), build({Segment{c.bytes, false, 1024, {}, -1}, Segment{{0x80, 0x80, 0}, false, 1024, {}, -1}}).bytes);
        QWSegmentedFile file(mCompressor.get());
        ASSERT_TRUE(file.open(qwPath(pathOf("cut")), QWFile::kQWReadOnly, 2));
        qwstring s;
        unsigned long offset = 0;
        EXPECT_FALSE(file.getString(s, 0, offset, 0));
        EXPECT_EQ(s.length(), c.whole);
        EXPECT_EQ(offset, c.bytes.size());
    }
}

// A character whose first bytes end one block while the block after it cannot be inflated: the
// read stops at that block, and the only report is the block's own, once, however often the
// string is read again.
TEST_F(QWSegmentedFileTest, ACharacterCutByAFailedBlockEndsTheStringWithoutAReportOfItsOwn)
{
    struct Case {
        char const* name;
        Bytes character;      // its UTF-8 bytes
        unsigned long lead;  // where it starts: the failed block starts at 1024
    };
    Case const cases[] = {
        {"two bytes, one in the failed block", {0xC3, 0xA9}, 1023},
        {"three bytes, one in the failed block", {0xE4, 0xB8, 0xAD}, 1022},
        {"four bytes, three in the failed block", {0xF0, 0x9F, 0x98, 0x80}, 1023},
    };
    unsigned long const from = 1010;  // plain letters up to the character
    for (Case const& c : cases) {
        Bytes text(3 * 1024, 'y');
        std::copy(c.character.begin(), c.character.end(), text.begin() + static_cast<std::ptrdiff_t>(c.lead));
        std::vector<Bytes> const blocks = {zlibBlock(text.data(), 1024), randomBytes(600, 9),
                                           zlibBlock(text.data() + 2048, 1024)};
        writeFile(pathOf("cut"), build({Segment{text, true, 1024, blocks, -1}}).bytes);
        for (uint32_t mode : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.name) + (mode == 1 ? ", whole segment" : ", block cache"));
            uint32_t flags[1] = {mode};
            QWSegmentedFile file(mCompressor.get());
            ASSERT_TRUE(file.open(qwPath(pathOf("cut")), QWFile::kQWReadOnly, 1, flags));
            AssertionRecorder recorder;
            for (int round = 0; round < 2; ++round) {
                qwstring s;
                unsigned long offset = from;
                EXPECT_FALSE(file.getString(s, 0, offset, 0));
                EXPECT_EQ(std::string(s.c_str()), std::string(c.lead - from, 'y'));
                EXPECT_EQ(offset, text.size());

                // One character at a time: the cut one ends at the failed block, as does one read there.
                unsigned long codePoint = 1;
                offset = c.lead;
                EXPECT_FALSE(file.readChar(0, offset, 3 * 1024, codePoint));
                EXPECT_EQ(codePoint, 0u);
                EXPECT_EQ(offset, 1024u);
                EXPECT_FALSE(file.readChar(0, offset, 3 * 1024, codePoint));
                EXPECT_EQ(offset, 1024u);
                // The block after the failed one still reads.
                offset = 2048;
                EXPECT_TRUE(file.readChar(0, offset, 3 * 1024, codePoint));
                EXPECT_EQ(codePoint, 'y');
            }
            ASSERT_EQ(recorder.reports().size(), 1u)
                << "the second: " << (recorder.reports().size() > 1 ? recorder.reports()[1].expression : "");
            EXPECT_EQ(recorder.reports()[0].file, "qwsegment.cpp");
        }
    }
}

TEST_F(QWSegmentedFileTest, ReadCharReportsBadContinuationBytesAndOddLeadBytes)
{
    Bytes const bytes = {0xC3, 0x29, 0xFE, 'a'};
    writeFile(pathOf("odd"), build({Segment{bytes, false, 1024, {}, -1}}).bytes);
    QWSegmentedFile file(mCompressor.get());
    ASSERT_TRUE(file.open(qwPath(pathOf("odd")), QWFile::kQWReadOnly, 1));
    AssertionRecorder recorder;
    unsigned long offset = 0, c = 0;
    EXPECT_TRUE(file.readChar(0, offset, 4, c));
    EXPECT_EQ(c, (0x03ul << 6) | 0x29);  // used anyway
    EXPECT_EQ(offset, 2u);
    EXPECT_TRUE(file.readChar(0, offset, 4, c));
    EXPECT_EQ(c, 0xFFFDu);
    EXPECT_EQ(offset, 3u);
    ASSERT_EQ(recorder.reports().size(), 2u);
    EXPECT_EQ(recorder.reports()[0].expression, "(c2 & 0xc0) == 0x80");
    EXPECT_EQ(recorder.reports()[1].expression, "false");
    // A limit inside the segment is honoured too.
    offset = 0;
    EXPECT_FALSE(file.readChar(0, offset, 1, c));
}

TEST_F(QWSegmentedFileTest, HostileFilesAreRefusedCleanly)
{
    Bytes const text = textBytes(2500);
    Bytes const z1024 = zlibBlock(text.data(), 1024);
    Bytes const z1025 = zlibBlock(text.data(), 1025);
    Bytes const z1023 = zlibBlock(text.data(), 1023);
    Bytes const z452 = zlibBlock(text.data() + 2048, 452);
    Bytes const z453 = zlibBlock(text.data() + 2047, 453);
    Bytes const z1024Whole = zlibBlock(text.data(), 1024);

    auto compressedWith = [&](std::vector<Bytes> blocks, int64_t claimed = 2500) {
        Segment s{text, true, 1024, blocks, claimed};
        return build({Segment{textBytes(10), false, 1024, {}, -1}, s}).bytes;
    };
    Bytes const good = build({Segment{textBytes(10), false, 1024, {}, -1}, Segment{text, true, 1024, {}, -1}}).bytes;

    enum Outcome { kRefusedAtOpen, kBlockFails };
    struct Case {
        char const* name;
        std::function<Bytes()> make;
        Outcome outcome;
        uint32_t failingOffset;  // for kBlockFails: an offset in segment 1 whose block is bad
    };
    Case const cases[] = {
        {"bad magic", [&] { Bytes b = good; b[0] ^= 1; return b; }, kRefusedAtOpen, 0},
        {"segment count 0", [&] { Bytes b = good; put32(b, 4, 0); return b; }, kRefusedAtOpen, 0},
        {"short header", [&] { return Bytes(good.begin(), good.begin() + 10); }, kRefusedAtOpen, 0},
        {"entries past the end", [&] { Bytes b = good; put32(b, 4, 0x10000000); return b; }, kRefusedAtOpen, 0},
        {"truncated data", [&] { return Bytes(good.begin(), good.end() - 1); }, kRefusedAtOpen, 0},
        {"plain segment past the end", [&] { Bytes b = good; put32(b, 20, 0xFFFFFFF0); return b; }, kRefusedAtOpen, 0},
        {"huge claimed compressed size", [&] { return compressedWith({z1024, z1024, z452}, 0xFFFFFC00); },
         kRefusedAtOpen, 0},
        {"block size above 1 MiB", [&] { Bytes b = good; put32(b, 44, 0x80000000u | (2u << 20)); return b; },
         kRefusedAtOpen, 0},
        {"decreasing offsets",
         [&] {
             Bytes b = good;
             size_t const table = get32(b, 32);
             uint32_t const second = (uint32_t(b[table + 3]) << 16) | (b[table + 4] << 8) | b[table + 5];
             uint32_t const third = second - 1;
             b[table + 6] = static_cast<unsigned char>(third >> 16);
             b[table + 7] = static_cast<unsigned char>(third >> 8);
             b[table + 8] = static_cast<unsigned char>(third);
             return b;
         },
         kRefusedAtOpen, 0},
        {"size beyond what the stored bytes can inflate to",
         [&] {
             Segment s{text, true, 1024 * 1024, {z1024, z1024, z452}, 3 * 1024 * 1024};
             return build({Segment{textBytes(10), false, 1024, {}, -1}, s}).bytes;
         },
         kRefusedAtOpen, 0},
        {"a block over twice the block size",
         [&] { return compressedWith({z1024, randomBytes(2049, 5), z452}); }, kRefusedAtOpen, 0},
        {"a block that inflates too long", [&] { return compressedWith({z1024, z1025, z452}); }, kBlockFails, 1500},
        {"a block that inflates too short", [&] { return compressedWith({z1024, z1023, z452}); }, kBlockFails, 1500},
        {"a last block that inflates too long", [&] { return compressedWith({z1024, z1024, z453}); }, kBlockFails, 2100},
        {"a last block inflating a whole block", [&] { return compressedWith({z1024, z1024, z1024Whole}); },
         kBlockFails, 2100},
        {"a block that is not zlib", [&] { return compressedWith({z1024, randomBytes(600, 9), z452}); }, kBlockFails,
         1500},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(pathOf("hostile"), c.make());
        for (uint32_t mode : {1u, 2u}) {
            AssertionRecorder recorder;
            uint32_t flags[2] = {mode, mode};
            QWSegmentedFile file(mCompressor.get());
            bool const opened = file.open(qwPath(pathOf("hostile")), QWFile::kQWReadOnly, 2, flags);
            if (c.outcome == kRefusedAtOpen) {
                EXPECT_FALSE(opened);
                EXPECT_FALSE(file.isOpen());
                continue;
            }
            ASSERT_TRUE(opened);
            EXPECT_EQ(file.getByte(1, 5), text[5]);  // the good first block still reads
            EXPECT_EQ(file.getByte(1, c.failingOffset), 0);
            EXPECT_FALSE(recorder.empty());
            qwstring s;
            unsigned long offset = c.failingOffset;
            file.getString(s, 1, offset, 0);  // must end, inside the segment
            EXPECT_LE(offset, 2500u);
        }
    }
}

TEST_F(QWSegmentedFileTest, TheSegmentCountComesFromTheFile)
{
    std::vector<Segment> five;
    for (int i = 0; i < 5; ++i) five.push_back(Segment{textBytes(3000, i), i % 2 == 1, 1024, {}, -1});
    writeFile(pathOf("five"), build(five).bytes);

    uint32_t const flags[2] = {0, 2};
    uint32_t const caches[2] = {1, 1};
    QWSegmentedFile file(mCompressor.get());
    ASSERT_TRUE(file.open(qwPath(pathOf("five")), QWFile::kQWReadOnly, 2, flags, caches));
    EXPECT_EQ(file.getNSegments(), 5u);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(file.getByte(i, 2999), five[i].bytes[2999]) << i;

    AssertionRecorder recorder;
    EXPECT_EQ(file.getByte(0, 0), 0);  // left out by its flag
    EXPECT_EQ(file.getSegmentSize(0), 0u);
    EXPECT_EQ(file.getByte(5, 0), 0);  // no such segment
    ASSERT_EQ(recorder.reports().size(), 3u);
    EXPECT_EQ(recorder.reports()[0].expression, "mSegments != 0 && mSegments[segmentIndex] != 0");
    EXPECT_EQ(recorder.reports()[2].expression, "segmentIndex < mNSegments");

    // A caller naming more segments than the file has can still open it.
    QWSegmentedFile seven(mCompressor.get());
    uint32_t const sevenFlags[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(seven.open(qwPath(pathOf("five")), QWFile::kQWReadOnly, 7, sevenFlags));
    EXPECT_EQ(seven.getNSegments(), 5u);
}

TEST_F(QWSegmentedFileTest, PutStringWritesUtf8WhateverTheEncoding)
{
    qwstring wide(kQWSUCS2, kQWSLittleEndian);
    for (unsigned long c : {0x41ul, 0xE9ul, 0x4E2Dul}) wide += c;
    QWSegmentedFile file(mCompressor.get());
    ASSERT_TRUE(file.open(qwPath(pathOf("text")), QWFile::kQWWriteOnly, 1));
    unsigned long offset = 0;
    {
        AssertionRecorder recorder;
        file.putString(0, offset, wide);
        EXPECT_EQ(recorder.reports().size(), 1u);
    }
    file.putString(0, offset, qwstring("b"));
    file.putByte(0, offset, 0);
    EXPECT_EQ(offset, 8u);
    ASSERT_TRUE(file.writeFile());
    ASSERT_TRUE(file.close());

    Bytes const bytes = readFile(pathOf("text"));
    Bytes const expected = {'A', 0xC3, 0xA9, 0xE4, 0xB8, 0xAD, 'b', 0};
    EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.end()), expected);
}

TEST_F(QWSegmentedFileTest, PuttingBeyondTheEndIsReportedAndTheGapIsZero)
{
    QWSegmentedFile file(mCompressor.get());
    ASSERT_TRUE(file.open(qwPath(pathOf("gap")), QWFile::kQWWriteOnly, 1));
    unsigned long offset = 0;
    file.putInt16(0, offset, 0x4142);
    offset = 4;
    AssertionRecorder recorder;
    file.putByte(0, offset, 'z');
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "offset <= mUncompressedSize");
    ASSERT_TRUE(file.writeFile());
    ASSERT_TRUE(file.close());
    Bytes const bytes = readFile(pathOf("gap"));
    EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.end()), (Bytes{'A', 'B', 0, 0, 'z'}));
}

TEST_F(QWSegmentedFileTest, ASegmentWrittenAgainInPlaceReadsBack)
{
    // The user-additions writer stores the file's size in segment 0 after writing everything.
    QWSegmentedFile file(mCompressor.get());
    ASSERT_TRUE(file.open(qwPath(pathOf("again")), QWFile::kQWWriteOnly, 3));
    unsigned long offset = 0;
    file.putInt32(0, offset, 0);
    file.putInt32(0, offset, 0xC0C0FFEE);
    offset = 0;
    for (unsigned char b : textBytes(4000)) file.putByte(1, offset, b);
    file.setCompressed(1, true);
    ASSERT_TRUE(file.writeFile());
    int64_t const size = file.seek(0, 3);
    offset = 0;
    file.putInt32(0, offset, static_cast<unsigned long>(size));
    ASSERT_EQ(file.seek(16 * 4, 1), 64);
    ASSERT_TRUE(file.writeSegment(0));
    ASSERT_TRUE(file.close());

    QWSegmentedFile reader(mCompressor.get());
    ASSERT_TRUE(reader.open(qwPath(pathOf("again")), QWFile::kQWReadOnly, 3));
    EXPECT_EQ(reader.getInt32(0, 0), static_cast<unsigned long>(size));
    EXPECT_EQ(reader.getInt32(0, 4), 0xC0C0FFEEu);
    EXPECT_EQ(reader.getByte(1, 3999), textBytes(4000)[3999]);
    EXPECT_EQ(reader.getSegmentSize(2), 0u);
    EXPECT_EQ(static_cast<int64_t>(readFile(pathOf("again")).size()), size);
}

TEST_F(QWSegmentedFileTest, AFailedWriteLeavesTheOldFileIntact)
{
    writeWithEngine(pathOf("old"), {textBytes(100)}, {false});
    Bytes const old = readFile(pathOf("old"));

    // A compressed segment without a compressor cannot be written.
    {
        QWSegmentedFile file;
        ASSERT_TRUE(file.open(qwPath(pathOf("old")), QWFile::kQWWriteOnly, 1));
        unsigned long offset = 0;
        for (unsigned char b : textBytes(3000)) file.putByte(0, offset, b);
        file.setCompressed(0, true);
        AssertionRecorder recorder;
        EXPECT_FALSE(file.writeFile());
        EXPECT_FALSE(file.close());
    }
    EXPECT_EQ(readFile(pathOf("old")), old);

    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(QWSegmentedFileTest, OpenForWritingNeedsSegments)
{
    QWSegmentedFile file(mCompressor.get());
    AssertionRecorder recorder;
    EXPECT_FALSE(file.open(qwPath(pathOf("none")), QWFile::kQWWriteOnly, 0));
    EXPECT_EQ(recorder.reports().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(pathOf("none")));
    EXPECT_TRUE(std::filesystem::is_empty(mFolder.path()));
}
