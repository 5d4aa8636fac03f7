// Writing a whole dictionary module file from a list of terms: the one writer behind the
// user-additions module (QWD::writeTerms) and the module builder tool, so that the engine's own
// files and the built ones agree byte for byte in order and layout.
//
// A module is never patched in place: every segment is built in memory and the file is written
// anew through the storage layer, which writes a new file beside the old one and renames it over
// the old one only when every write succeeded.
//
// What the writer guarantees, whatever the terms hold: the code points U+0000-U+0003 are removed
// from every stored text (they are the record structure), and a write is refused (false, nothing
// written) for a feature code outside 4..255, a part-of-speech list longer than 252 (the
// reference byte is position + 4), or a term whose search language is neither of the module's.
#ifndef QWDWRITER_H
#define QWDWRITER_H

#include "qwd.h"

struct QWDWriteOptions {
    QWLanguage mRedLanguage = kQWNoLanguage;
    QWLanguage mGreenLanguage = kQWNoLanguage;
    uint32_t mVersion = 0x70000000;  // format version in bits 24-31, product in bits 0-7
    uint32_t mCheckValue = 0;        // QWD::modifiableCheckValue or QWD::readOnlyCheckValue
    uint32_t mDefinitionRank = QWD::kDefaultDefinitionRank;
    // 0: 5 segments without index. n > 0: 7 segments, every n-th headword record of each
    // language (the first included) listed in its index segment.
    unsigned long mIndexDensity = 0;
    // Headword and term segments as zlib-compressed blocks (a new, empty module keeps them plain).
    bool mCompressTerms = true;
};

// The longest part-of-speech list a module can refer to: bytes 4..255.
unsigned long const kQWDMaxPartsOfSpeech = 252;

// Removes the code points U+0000-U+0003.
void qwdSanitize(qwstring& s);

// Sorts terms into file order: the red side, then the green side; headwords by compare(…, 0);
// the terms of one headword by QWTerm operator<.
void qwdSortForFile(QWList<QWTerm>& terms, QWLanguage redLanguage, QWLanguage greenLanguage);

// Writes a module file whose other segments are filled: the header (segment 0) with file size 0,
// the file, then the header again with the file's size (same length, same entry), and closes the
// file. False when a step fails (the storage layer then keeps the old file). For every writer of
// the layout, the engine's below and the converters'.
bool qwdWriteFileWithHeader(QWSegmentedFile& file, QWDHeader& header, unsigned long nSegments);

// Writes the module at path. partsOfSpeech holds (name, code byte) in record order and index
// maps each name to its position. terms may come in any order. On success the header fields
// written are stored in *written when it is not null. False when the terms are refused or the
// file could not be written (the old file then stays).
bool qwdWriteModule(qwstring const& path, QWCompressor* compressor, QWDWriteOptions const& options,
                    QWList<QWTerm> const& terms, QWPartOfSpeechList const& partsOfSpeech,
                    QWHashTable<qwstring, unsigned long> const& index, QWDHeader* written = nullptr);

#endif
