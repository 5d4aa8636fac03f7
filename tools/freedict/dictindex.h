// The index of a dictd dictionary (".index"): one line per headword, "headword TAB offset TAB
// length", offset and length in dictd's base-64 digits (A-Z a-z 0-9 + /, most significant first)
// into the uncompressed article text. A line that does not parse is reported with its file and
// line number and skipped; the rest of the index is read.
#ifndef FREEDICT_DICTINDEX_H
#define FREEDICT_DICTINDEX_H

#include <cstdint>
#include <string>
#include <vector>

struct DictIndexLine {
    std::string key;  // the headword as dictd lists it (usually folded to lower case)
    uint64_t offset = 0;
    uint64_t length = 0;
    unsigned long line = 0;  // 1-based line number in the index file
};

// A dictd base-64 number; false for an empty text, a character outside the alphabet, or a value
// that does not fit 48 bits (no dictionary text comes near that).
bool decodeDictdNumber(std::string const& text, uint64_t& value);

// Parses the index text. Every malformed line adds a message "PATH:LINE: reason" to problems.
void parseDictIndex(std::string const& path, std::string const& text, std::vector<DictIndexLine>& lines,
                    std::vector<std::string>& problems);

#endif
