// Writes conjugation files (".qwc"): the writing core of the qwcbuild tool, and the fixture
// builder of the engine's tests.
//
// A ConjugationSource holds a file's contents as a person would write them: endings and
// suffixes the right way round, records in any order. buildConjugationSegments turns it into the
// nine segments of the file, sorted with the engine's own comparisons (QWConjugator::
// compareVerbKeys for verbs, collation in language 0 for the other tables) and reversed where
// the format stores reversed text; it refuses what no reader could read back (a zero or
// structure byte inside a record, codes out of range). writeConjugationFile writes segments
// through the engine's own container writer. Tests that need a broken file edit the segments
// between the two steps, or write segments of their own with writeContainerFile.
//
// doc/conjugation-format.md describes the file; parseConjugationSource (conjugation_builder_source.h)
// reads the text form of a ConjugationSource.
#ifndef CONJUGATION_BUILDER_H
#define CONJUGATION_BUILDER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QWCompressor;

namespace conjugation {

// A key or code with its text (UTF-8).
typedef std::pair<unsigned, std::string> KeyedText;

struct TenseSource {
    unsigned tense = 0;                // 73 or more
    std::vector<KeyedText> endings;    // person (37..43), ending text ("e" or "e,es")
};

struct ClassSource {
    unsigned classID = 0;              // 1..255
    std::vector<KeyedText> properties; // key 1..72, value; written before every tense
    std::vector<TenseSource> tenses;   // in the order given
};

struct VerbSource {
    unsigned classID = 0;              // 1..255
    std::string infinitive;            // with markers "+", "·", "¼" where wanted
    std::vector<KeyedText> items;      // key 1..72: property; 73 and up: the verb's own forms
};

struct StemmingModelSource {
    unsigned formType = 3;             // 3..11
    // An ending written "-ons" (stored "sno-"), or a whole word form written "ons" (stored "sno").
    std::string form;
    unsigned partOfSpeech = 1;         // 1..255
    std::string label;
    std::string root;                  // empty, "-rest", or a whole dictionary form
    unsigned gender = 12;              // 12..15
};

struct SuffixModelSource {
    unsigned classID = 0;              // 1..255
    unsigned tense = 0;                // 73..255
    unsigned person = 0;               // 37..43
    std::string suffix;                // the ending as written ("ons"); stored reversed
};

struct StemSource {
    unsigned tense = 0;                // 73..255
    unsigned person = 0;               // 37..43
    std::string form;                  // the irregular form
    std::string infinitive;            // the verb it belongs to
};

struct ConjugationSource {
    unsigned language = 0;             // a QWLanguage
    uint32_t reserved = 0;             // header word at offset 4
    uint32_t version = 0x70000000;     // top byte 0x70
    // The header's class count; 0 = one more than the highest class ID used.
    uint32_t classCount = 0;
    std::vector<std::string> personNames;  // for persons 37.. in order (up to seven)
    std::vector<std::string> tenseNames;   // for tenses 73.. in order
    std::vector<ClassSource> classes;
    std::vector<VerbSource> verbs;
    std::vector<StemmingModelSource> stemmingModels;
    std::vector<SuffixModelSource> suffixModels;
    std::vector<StemSource> stems;
};

// The nine segments of a file, each as bytes.
typedef std::vector<std::string> Segments;

// Builds the nine segments. False, with a message in error naming the record, when the source
// holds something the format cannot carry.
bool buildConjugationSegments(ConjugationSource const& source, Segments& segments, std::string& error);

// Writes any number of segments as a container file at path (UTF-8), each segment compressed
// when compressed is set, with the given compressor or, when null, one made for the call. False
// with a message when the file cannot be written.
bool writeContainerFile(std::string const& path, Segments const& segments, bool compressed, std::string& error,
                        QWCompressor* compressor = nullptr);

// buildConjugationSegments, then writeContainerFile.
bool writeConjugationFile(std::string const& path, ConjugationSource const& source, bool compressed,
                          std::string& error);

// Big-endian 16- and 32-bit values in a segment, for tests that change a header field.
void putUInt16(std::string& segment, std::size_t offset, unsigned value);
void putUInt32(std::string& segment, std::size_t offset, uint32_t value);

}  // namespace conjugation

#endif
