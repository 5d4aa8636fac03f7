#include "module_builder_fixture.h"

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
