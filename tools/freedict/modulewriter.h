// Writes dictionary modules of the 7-segment layout (doc/module-format.md) from term records
// that are already encoded, for converters that produce millions of terms. The engine's own
// writer (qwapi/src/qwdwriter) takes QWTerm lists, which cost several allocations per string;
// a FreeDict pair would spend most of its time copying them. This writer produces the same
// layout through the same storage class (QWSegmentedFile): header, part-of-speech records,
// headword records, check value, term records, and an index of every 8th headword per side.
//
// What the caller guarantees: headwords are given in file order (each side sorted by
// qwstring::compare(…, 0), no two comparing equal), each headword's term records in QWTerm
// order, and every record is a complete term record ending with byte 3 whose strings contain no
// byte 0-3. Term texts are stored without the U+0002 headword mark (a reader takes such a text
// unchanged).
//
// A container's sizes are 32-bit numbers, so a language pair larger than a part budget is
// written as more than one file: writeModuleParts splits the headwords into as few consecutive
// parts as fit, each a complete module of the pair. The engine merges the modules of one pair in
// every look-up. Every installed FreeDict pair fits one file.
#ifndef FREEDICT_MODULEWRITER_H
#define FREEDICT_MODULEWRITER_H

#include "qwlanguage.h"

#include <cstdint>
#include <string>
#include <vector>

class QWCompressor;

struct ModuleHeadword {
    std::string headword;            // UTF-8
    bool green = false;              // a headword of the green language
    std::vector<uint32_t> records;   // indices into the record list, in QWTerm order
};

// The block size of the headword and term segments (see doc/freedict.md for the measurements).
uint32_t const kModuleBlockSize = 16 * 1024;

struct ModuleContents {
    QWLanguage red = kQWNoLanguage;
    QWLanguage green = kQWNoLanguage;
    unsigned long product = 0;
    unsigned long definitionRank = 1;
    unsigned long indexDensity = 8;
    uint32_t blockSize = kModuleBlockSize;  // of the headword and term segments
    // (name, code byte) in record order; record 0 is the empty name.
    std::vector<std::pair<std::string, unsigned long>> partsOfSpeech;
    std::vector<ModuleHeadword> headwords;  // red ones first, then green ones
    std::vector<std::string> records;
};

// Writes headwords [first, last) of contents as one read-only module at path. False when the file
// cannot be written (for instance a segment too large for the container).
bool writeModulePart(std::string const& path, QWCompressor* compressor, ModuleContents const& contents, size_t first,
                     size_t last);

// A part is cut where its term records would pass this many bytes, which keeps every size of
// its container (32-bit numbers) far from its limit and the writer's memory bounded: the term
// segment is built whole in memory. A part that still does not fit is written again an eighth
// smaller, until it does. (Modules written before block offsets could pass 16 MiB were cut at
// 48 MiB of term records; English-German then took six files.)
uint64_t const kModulePartBudget = 1ull << 30;

// The compressor the modules are written with: deflate level 6 with zlib's largest window
// (32 KiB, which a block of kModuleBlockSize fills), against the engine writer's level 3 and
// 8 KiB: a tenth smaller modules for a fifth more time. The engine inflates any window.
QWCompressor* createModuleCompressor();

// Writes contents as one module, base + ".qwd", or, when it does not fit one file (or passes
// budget bytes of term records), as consecutive parts base + ".qwd", base + "-2.qwd",
// base + "-3.qwd" ... Returns the number of files written, 0 on failure.
size_t writeModuleParts(std::string const& base, QWCompressor* compressor, ModuleContents const& contents,
                        uint64_t budget = kModulePartBudget);

// The file name of part n (1-based) of a module written from base.
std::string modulePartPath(std::string const& base, size_t part);

#endif
