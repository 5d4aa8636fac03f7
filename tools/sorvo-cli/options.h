// sorvo-cli's command line: what to load, which command, and its options.
//
//   sorvo-cli [-d folder]... [--batch] [--stats] COMMAND [options] [arguments]
//
// Options may stand before or after the command; "--" ends them. A parse error is a usage error
// (exit status 2).
#ifndef SORVO_CLI_OPTIONS_H
#define SORVO_CLI_OPTIONS_H

#include <string>
#include <vector>

enum class SearchMode { kExact, kStem, kApprox, kRegex, kBrowse };
enum class OutputMode { kText, kTagged, kXHTML };

struct CliOptions {
    std::vector<std::string> folders;  // module folders, in order; "dictionaries" when none given
    std::string command;               // lookup, conjugate, verbs, numbers, modules, add
    std::vector<std::string> arguments;
    std::string from;                  // search language, as typed ("en", "french", "1"); empty: any
    std::string to;                    // translation language; empty: any
    long product = -1;                 // -1: the first product of the pair
    SearchMode mode = SearchMode::kExact;
    OutputMode output = OutputMode::kText;
    std::string language;              // -l of conjugate, verbs and numbers
    std::string partOfSpeech;          // add --pos
    std::string translationPartOfSpeech;  // add --tpos
    std::string additionsFolder;       // add --folder; empty: the first module folder
    unsigned long limit = 0;           // -n: at most this many results; 0: the command's default
    bool batch = false;                // read one word a line from standard input
    bool stats = false;                // print look-ups per second to standard error
    bool help = false;
};

// False with a message in error on a malformed command line.
bool parseCommandLine(int argc, char** argv, CliOptions& options, std::string& error);

extern char const* const kUsage;

#endif
