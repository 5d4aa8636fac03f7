// One FreeDict article, as the dictd text gives it, taken apart into what a dictionary module
// stores: a headword with its pronunciation, part of speech and grammatical marks; translations,
// each with its own part of speech, marks, domain, gloss and synonyms; examples; notes and cross
// references. doc/freedict.md describes the line kinds and what becomes of each.
//
// The parser never drops text: a line it cannot place is kept whole as a plain translation and
// counted in plainLines. Every text it hands out is clean UTF-8 on one line: invalid bytes become
// U+FFFD, control characters (U+0000-U+001F, which include the module's record bytes) become
// spaces, runs of blanks shrink to one, the Dutch ligatures U+0132/U+0133 become "IJ"/"ij" (as
// people type them), and the characters that would be commands in the engine's display text
// (backslash, curly braces) are replaced by look-alikes.
#ifndef FREEDICT_FREEDICTENTRY_H
#define FREEDICT_FREEDICTENTRY_H

#include <string>
#include <vector>

struct FreedictDefinition {
    std::string text;
    std::string partOfSpeech;  // normalised name ("n", "v", "adj" ...), empty when none
    std::string form;          // gender and other grammatical marks, ", "-joined
    std::string domain;        // "[...]" labels, ", "-joined
    std::string context;       // a gloss of the sense, or an example's source-language side
    std::string synonyms;      // ", "-joined
    bool example = false;      // made from a quoted example pair
    bool gender = false;       // one of the marks is a gender (so the word is a noun)
};

struct FreedictEntry {
    std::string headword;       // as written on the headword line
    std::string text;           // the headword and whatever else stands on its line
    std::string pronunciation;  // ";"-joined
    std::string partOfSpeech;   // from the headword line, else agreed by all translations
    std::string form;
    std::string usage;  // notes and cross references, "; "-joined
    std::vector<FreedictDefinition> definitions;
    unsigned long plainLines = 0;  // lines kept as plain translations
};

// Parses one article. fallbackHeadword (the index key) stands in when the article's first line
// yields no headword.
void parseFreedictEntry(std::string const& article, std::string const& fallbackHeadword, FreedictEntry& entry);

// The cleaning described above, on one line of source text; keepBraces leaves "{" and "}" as
// they are (for the reference lists, which lose them afterwards).
std::string cleanFreedictText(std::string const& text, bool keepBraces = false);

// The module's part-of-speech number of a normalised name: 1 none, 2 noun, 3 adjective,
// 4 adverb, 5 pronoun, 6 verb, 7 preposition, 9 conjunction, 10 interjection, 11 numeral,
// 12 article or determiner, 13 any other (8 is the engine's mark for an unknown name).
unsigned long freedictPartOfSpeechNumber(std::string const& name);

#endif
