#include "module_builder_fixture.h"

#include "qwsegmentedfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

namespace {

void appendFeatures(std::string& out, QWFeatureList const& features)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it)
        out += " (" + std::to_string(it->mSecond) + ":" + it->mFirst.c_str() + ")";
}

}  // namespace

ModuleFiles::ModuleFiles() : mCompressor(QWCompressor::create()), mTokenizer(QWTokenizer::create()) {}

ModuleFiles::~ModuleFiles()
{
    for (std::string const& p : mPaths) {
        std::remove(p.c_str());
        std::remove((p + ".tmp").c_str());
    }
}

qwstring ModuleFiles::path(std::string const& name)
{
    // Test programs run in parallel, one process a test: a random run token keeps their files apart.
    static std::string const run = std::to_string(std::random_device()());
    static int counter = 0;
    std::string const p = ::testing::TempDir() + "sorvo-" + run + "-" + std::to_string(++counter) + "-" + name;
    std::remove(p.c_str());
    mPaths.push_back(p);
    return qwstring(p.c_str());
}

qwstring ModuleFiles::build(ModuleSource const& source, std::string const& name)
{
    qwstring const p = path(name);
    std::string error;
    EXPECT_TRUE(buildModule(source, p, mCompressor.get(), error)) << error;
    return p;
}

std::string describeTerm(QWTerm const& t)
{
    std::string out = std::to_string(t.mSearchLanguage) + ">" + std::to_string(t.mTranslationLanguage) + " p" +
                      std::to_string(t.mProduct) + " <" + t.mHeadword.c_str() + "> " + t.mText.c_str() + " [" +
                      t.mPartOfSpeech.c_str() + ":" + std::to_string(t.mPartOfSpeechNumber) + "]";
    appendFeatures(out, t.mFeatures);
    for (QWList<QWDefinition>::const_iterator d = t.mDefinitions.begin(); !d.isAtEnd(); ++d) {
        out += " | " + std::string(d->mText.c_str()) + " [" + d->mPartOfSpeech.c_str() + ":" +
               std::to_string(d->mPartOfSpeechNumber) + "] r" + std::to_string(d->mRank);
        appendFeatures(out, d->mFeatures);
    }
    return out;
}

std::vector<std::string> describeTerms(QWList<QWTerm> const& terms)
{
    std::vector<std::string> out;
    for (QWList<QWTerm>::const_iterator it = terms.begin(); !it.isAtEnd(); ++it) out.push_back(describeTerm(*it));
    return out;
}

QWTerm makeEntry(QWLanguage language, char const* text, char const* partOfSpeech)
{
    QWTerm t;
    t.mSearchLanguage = language;
    t.mText = text;
    t.mPartOfSpeech = partOfSpeech;
    return t;
}

QWDefinition makeDefinition(char const* text, char const* partOfSpeech)
{
    QWDefinition d;
    d.mText = text;
    d.mPartOfSpeech = partOfSpeech;
    return d;
}

std::vector<unsigned char> readFileBytes(qwstring const& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(qwstring const& path, std::vector<unsigned char> const& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

uint32_t bigEndian32(std::vector<unsigned char> const& bytes, size_t at)
{
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

}  // namespace

StoredBlocks storedBlocks(std::vector<unsigned char> const& file, uint32_t segment)
{
    StoredBlocks blocks;
    size_t const entry = QWSegmentedFile::kHeaderSize + segment * QWSegmentedFile::kEntrySize;
    uint32_t const start = bigEndian32(file, entry);
    uint32_t const uncompressed = bigEndian32(file, entry + 4);
    uint32_t const stored = bigEndian32(file, entry + 8);
    uint32_t const blockWord = bigEndian32(file, entry + 12);
    EXPECT_NE(blockWord & QWSegment::kCompressedFlag, 0u);
    blocks.blockSize = blockWord & ~QWSegment::kCompressedFlag;
    size_t const n = (uncompressed + blocks.blockSize - 1) / blocks.blockSize;
    size_t const data = start + 3 * n;
    for (size_t b = 0; b < n; ++b) {
        size_t const offset = (size_t(file[start + 3 * b]) << 16) | (size_t(file[start + 3 * b + 1]) << 8) | file[start + 3 * b + 2];
        blocks.starts.push_back(data + offset);
    }
    for (size_t b = 0; b < n; ++b) blocks.lengths.push_back((b + 1 < n ? blocks.starts[b + 1] : data + stored) - blocks.starts[b]);
    return blocks;
}

void damageBlocks(std::vector<unsigned char>& file, uint32_t segment)
{
    StoredBlocks const blocks = storedBlocks(file, segment);
    for (size_t b = 0; b < blocks.starts.size(); ++b) file[blocks.starts[b] + blocks.lengths[b] / 2] ^= 0x55;
}
