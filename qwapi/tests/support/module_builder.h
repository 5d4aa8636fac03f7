// The module builder: writes a complete dictionary module (".qwd") from a plain text source of
// entries, through the engine's own writer (qwdwriter), so that order and bytes agree with the
// reader. Tests build their fixtures with it in memory (ModuleSource); the qwdbuild tool reads the
// text form (kModuleSourceHelp describes it).
//
// What a built module holds: headwords sorted by compare(…, 0) without duplicates, each
// headword's terms in QWTerm order, an entry without an explicit headword filed under each
// significant token of its text (the engine's tokenizer), equal entries merged, the red language
// the smaller one, part-of-speech record 0 the empty name (code 1) followed by the declared
// ones, any product byte, feature codes 4-255 on terms and definitions, and the definition rank.
#ifndef MODULE_BUILDER_H
#define MODULE_BUILDER_H

#include "qwd.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class QWCompressor;
class QWTokenizer;

struct ModuleSource {
    QWLanguage red = kQWEnglish;  // swapped with green when larger
    QWLanguage green = kQWFrench;
    unsigned long product = 6;
    unsigned long formatVersion = 0x70;  // the top byte of the version word
    unsigned long definitionRank = QWD::kDefaultDefinitionRank;
    unsigned long segments = 5;        // 5, or 7 with index segments
    unsigned long indexDensity = 8;    // 7 segments: every n-th headword is indexed
    bool modifiable = false;           // the check value of the user-additions module
    bool overrideCheckValue = false;   // write checkValue instead (to build refused files)
    uint32_t checkValue = 0;
    // Declared parts of speech: (name, code byte: number in bits 0-5, bit 6 red, bit 7 green).
    QWPartOfSpeechList partsOfSpeech;
    // Entries: search language, text, part-of-speech name, features, definitions (text, part of
    // speech name, features). An empty mHeadword files the entry under each significant token of
    // its text; a set one files it under that headword only. The other fields are filled in.
    QWList<QWTerm> entries;
};

// The text form; see kModuleSourceHelp. False with a message naming the line on an error.
bool parseModuleSource(std::istream& in, ModuleSource& source, std::string& error);

// The terms exactly as the module will hold them, in file order (what getAllTerms reads back for
// a module with two language sides). False when the source is inconsistent (an undeclared part
// of speech, an entry of neither language, a feature code outside 4..255, headwords that differ
// but collate equal).
bool fileModuleEntries(ModuleSource const& source, QWTokenizer const& tokenizer, QWList<QWTerm>& terms,
                       std::string& error);

// Writes the module at path (an existing file is replaced).
bool buildModule(ModuleSource const& source, qwstring const& path, QWCompressor* compressor, std::string& error);

extern char const* const kModuleSourceHelp;

#endif
