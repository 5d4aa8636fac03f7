// Corrupt and truncated input: every fault is reported with its file and line and skipped, and
// the rest of the dictionary converts.
#include "dictdata.h"
#include "freedict_fixture.h"
#include "modulewriter.h"

#include "qwcompressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <memory>

namespace {

// Enough articles for several dictzip chunks (a chunk holds about 58 KB of text).
std::vector<FixtureArticle> manyArticles()
{
    std::vector<FixtureArticle> articles;
    for (int i = 0; i < 3000; ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "word%04d", i);
        articles.push_back({word, std::string(word) + " /wɜːd/ <n>\nmot numéro " + std::to_string(i) + "\n\n"});
    }
    return articles;
}

struct Conversion {
    bool ok = false;
    std::vector<FreedictStats> stats;
    std::vector<std::string> problems;
    std::string module;
};

Conversion convertOne(FreedictSource const& source, std::string const& folder)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    Conversion run;
    size_t files = 0;
    std::string error;
    std::string const base = folder + "/module";
    run.ok = convertFreedictPair({source}, base, compressor.get(), run.stats, run.problems, files, error);
    EXPECT_TRUE(run.ok) << error;
    if (run.ok) run.module = readModule(modulePartPath(base, 1));
    return run;
}

bool anyProblemContains(Conversion const& run, std::string const& text)
{
    for (std::string const& p : run.problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST(FreedictCorrupt, BadIndexLinesAreReportedWithTheirLineAndSkipped)
{
    std::string const folder = fixtureFolder();
    std::vector<FixtureArticle> const articles = {{"chat", "chat /ʃa/\ncat\n\n"}, {"chien", "chien /ʃjɛ̃/\ndog\n\n"}};
    std::string const past = dictdNumber(1000);
    FreedictSource source = writeDictd(folder, "fra-eng", articles,
                                       "broken\tA!\tB\n"         // line 3: a character outside the alphabet
                                       "short\tA\n"              // line 4: two fields
                                       "beyond\t" + past + "\tK\n"  // line 5: past the end of the text
                                       "nolength\tA\t\n");       // line 6: an empty length
    Conversion run = convertOne(source, folder);
    ASSERT_EQ(run.stats.size(), 1u);
    EXPECT_EQ(run.stats[0].entries, 2u);
    EXPECT_EQ(run.stats[0].skipped, 4u);
    ASSERT_EQ(run.problems.size(), 4u);
    std::string const index = source.indexPath;
    EXPECT_EQ(run.problems[0], index + ":3: bad base64 offset 'A!'");
    EXPECT_EQ(run.problems[1], index + ":4: not three tab-separated fields");
    EXPECT_EQ(run.problems[2], index + ":6: bad base64 length ''");
    EXPECT_EQ(run.problems[3].rfind(index + ":5: 'beyond': offset 1000 and length 10 reach past the end", 0), 0u)
        << run.problems[3];
    EXPECT_NE(run.module.find("<chat>"), std::string::npos);
    EXPECT_NE(run.module.find("<chien>"), std::string::npos);
}

// The dictzip copy of the many-article dictionary, damaged by the given edit of its bytes.
struct DamagedDictzip {
    FreedictSource source;
    std::string folder;
};

DamagedDictzip dictzipWith(void (*damage)(std::string& bytes))
{
    DamagedDictzip d;
    d.folder = fixtureFolder();
    d.source = writeDictd(d.folder, "eng-fra", manyArticles());
    EXPECT_TRUE(dictzipSource(d.source));
    std::string bytes = readBytes(d.source.dataPath);
    damage(bytes);
    writeBytes(d.source.dataPath, bytes);
    return d;
}

TEST(FreedictCorrupt, TruncatedDictzipKeepsTheArticlesBeforeTheCut)
{
    DamagedDictzip d = dictzipWith([](std::string& bytes) { bytes.resize(bytes.size() * 2 / 3); });
    Conversion run = convertOne(d.source, d.folder);
    ASSERT_EQ(run.stats.size(), 1u);
    EXPECT_GT(run.stats[0].entries, 1000u);
    EXPECT_GT(run.stats[0].skipped, 100u);
    EXPECT_EQ(run.stats[0].entries + run.stats[0].skipped, 3000u);
    EXPECT_TRUE(anyProblemContains(run, "the compressed data is truncated in chunk"));
    // The last article's index line is 3000: it is reported by its line.
    EXPECT_TRUE(anyProblemContains(run, d.source.indexPath + ":3000: 'word2999': the article lies in the truncated"));
    EXPECT_NE(run.module.find("<word0000>"), std::string::npos);
    EXPECT_EQ(run.module.find("<word2999>"), std::string::npos);
}

TEST(FreedictCorrupt, DamagedDictzipChunkCostsOnlyItsArticles)
{
    // Overwrite compressed bytes in the middle of the file: the chunk there no longer inflates.
    DamagedDictzip d = dictzipWith([](std::string& bytes) {
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = static_cast<char>(0xFF);
    });
    Conversion run = convertOne(d.source, d.folder);
    ASSERT_EQ(run.stats.size(), 1u);
    EXPECT_GT(run.stats[0].skipped, 0u);
    EXPECT_EQ(run.stats[0].entries + run.stats[0].skipped, 3000u);
    EXPECT_TRUE(anyProblemContains(run, "does not inflate"));
    EXPECT_TRUE(anyProblemContains(run, "the article lies in a damaged part of the compressed data"));
    // Articles of the chunks before and after the damage convert.
    EXPECT_NE(run.module.find("<word0000>"), std::string::npos);
    EXPECT_NE(run.module.find("<word2999>"), std::string::npos);
}

TEST(FreedictCorrupt, HostileChunkTableFillsNoMemory)
{
    // A dictzip header whose table claims 32,000 chunks of 65,535 bytes (2 GiB of text; the
    // extra field's 16-bit length allows no more), none of which has compressed data behind it.
    std::string bytes = {'\x1f', '\x8b', 8, 4, 0, 0, 0, 0, 0, 3};
    size_t const count = 32000;
    auto le16 = [&](size_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    };
    le16(4 + 6 + 2 * count);  // XLEN: one subfield
    bytes += "RA";
    le16(6 + 2 * count);
    le16(1);
    le16(65535);
    le16(count);
    for (size_t i = 0; i < count; ++i) le16(0);
    DictData data;
    std::string error;
    ASSERT_TRUE(data.openBytes("hostile.dict.dz", bytes, error)) << error;
    EXPECT_EQ(data.kind(), DictData::kDictzip);
    std::string article;
    std::string reason;
    EXPECT_FALSE(data.article(1000000, 10, article, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(data.damage().empty());
}

TEST(FreedictCorrupt, TruncatedGzipMemberKeepsWhatInflated)
{
    // A plain gzip file (no chunk table), written through zlib and cut short.
    std::string const folder = fixtureFolder();
    FreedictSource source = writeDictd(folder, "eng-fra", manyArticles());
    std::string const text = readBytes(source.dataPath);
    std::string const gz = source.dataPath + ".dz";
    gzFile file = gzopen(gz.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gzwrite(file, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    ASSERT_EQ(gzclose(file), Z_OK);
    std::string bytes = readBytes(gz);
    bytes.resize(bytes.size() / 2);
    writeBytes(gz, bytes);
    source.dataPath = gz;

    Conversion run = convertOne(source, folder);
    ASSERT_EQ(run.stats.size(), 1u);
    EXPECT_GT(run.stats[0].entries, 100u);
    EXPECT_GT(run.stats[0].skipped, 100u);
    EXPECT_EQ(run.stats[0].entries + run.stats[0].skipped, 3000u);
    EXPECT_TRUE(anyProblemContains(run, "truncated gzip member"));
    EXPECT_NE(run.module.find("<word0000>"), std::string::npos);
}

}  // namespace
