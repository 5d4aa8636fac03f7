// Helpers for tests that build dictionary modules: a temporary folder of module files, building
// from a ModuleSource, and a one-line description of a term with every field (for comparing
// read-back terms).
#ifndef MODULE_BUILDER_FIXTURE_H
#define MODULE_BUILDER_FIXTURE_H

#include "module_builder.h"
#include "qwcompressor.h"
#include "qwtokenizer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ModuleFiles {
public:
    ModuleFiles();
    ~ModuleFiles();  // removes the files it named
    // A fresh path in the temporary folder (the file does not exist).
    qwstring path(std::string const& name);
    // Builds the module; fails the current test with the builder's message on error.
    qwstring build(ModuleSource const& source, std::string const& name);
    QWCompressor* compressor() { return mCompressor.get(); }
    QWTokenizer* tokenizer() { return mTokenizer.get(); }

private:
    std::unique_ptr<QWCompressor> mCompressor;
    std::unique_ptr<QWTokenizer> mTokenizer;
    std::vector<std::string> mPaths;
};

// Every field of the term, its features and its definitions.
std::string describeTerm(QWTerm const& term);
std::vector<std::string> describeTerms(QWList<QWTerm> const& terms);

// A term for ModuleSource::entries.
QWTerm makeEntry(QWLanguage language, char const* text, char const* partOfSpeech = "");
QWDefinition makeDefinition(char const* text, char const* partOfSpeech = "");

std::vector<unsigned char> readFileBytes(qwstring const& path);
void writeFileBytes(qwstring const& path, std::vector<unsigned char> const& bytes);

// Where the blocks of a compressed segment lie in a container file's bytes: the first byte of
// each block's stored data and its length, and the segment's uncompressed block size.
struct StoredBlocks {
    uint32_t blockSize = 0;
    std::vector<size_t> starts;
    std::vector<size_t> lengths;
};
StoredBlocks storedBlocks(std::vector<unsigned char> const& file, uint32_t segment);
// Flips a byte in the middle of every stored block of a compressed segment, so that no block of
// it inflates.
void damageBlocks(std::vector<unsigned char>& file, uint32_t segment);

#endif
