// Converting the FreeDict dictd dictionaries of one language pair into one dictionary module:
// both directions (eng-deu and deu-eng) in one read-only file of 7 segments, the red language
// the one with the smaller engine code, product 0. Each article becomes one term per significant
// word of its headword text (the engine's tokenizer), as the engine files every entry.
//
// Bad input never stops a conversion: an index line that does not parse, an article outside the
// data or in a damaged part of it is reported (file and line) and skipped, and the rest of the
// pair converts. Only a source that cannot be read at all, or a module that cannot be written,
// fails the pair.
#ifndef FREEDICT_FREEDICTMODULE_H
#define FREEDICT_FREEDICTMODULE_H

#include "modulewriter.h"
#include "qwlanguage.h"

#include <cstdint>
#include <string>
#include <vector>

class QWCompressor;

// One direction of a pair: freedict-SRC-DST.index and its .dict.dz (or .dict).
struct FreedictSource {
    std::string name;  // "eng-deu"
    std::string indexPath;
    std::string dataPath;
    QWLanguage from = kQWNoLanguage;
    QWLanguage to = kQWNoLanguage;
};

struct FreedictStats {
    std::string name;
    unsigned long entries = 0;     // articles converted
    unsigned long terms = 0;       // terms written (an article filed under two words counts twice)
    unsigned long plainLines = 0;  // lines kept as plain translations
    unsigned long skipped = 0;     // index lines reported and skipped
};

// The engine language of a FreeDict (ISO 639-3) code; kQWNoLanguage for one the engine lacks.
QWLanguage freedictLanguage(std::string const& code);
// The FreeDict code of an engine language ("" for none).
std::string freedictCode(QWLanguage language);

// The definition rank of every definition in the converted modules. Not 100: that rank marks
// the user's own additions, which the list shows in another colour.
unsigned long const kFreedictDefinitionRank = 1;

// Converts the sources (one or two directions of one language pair) into the module
// outputBase + ".qwd", or, when the pair is too large for one container file, into the parts
// outputBase + ".qwd", outputBase + "-2.qwd" ... (files receives their number). stats receives
// one record per source, problems one line per skipped input. False with error when a source
// cannot be read or the module cannot be written. partBudget is the most bytes of term records a
// file takes (see writeModuleParts).
bool convertFreedictPair(std::vector<FreedictSource> const& sources, std::string const& outputBase,
                         QWCompressor* compressor, std::vector<FreedictStats>& stats,
                         std::vector<std::string>& problems, size_t& files, std::string& error,
                         uint64_t partBudget = kModulePartBudget);

#endif
