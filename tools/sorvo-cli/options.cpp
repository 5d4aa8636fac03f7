// sorvo-cli's command line (options.h).
#include "options.h"

#include <cstdlib>

char const* const kUsage =
    "usage: sorvo-cli [-d folder]... [--batch] [--stats] COMMAND [options] [arguments]\n"
    "\n"
    "Loads every .qwd and .qwc file of the folders (default: dictionaries), then runs COMMAND:\n"
    "  lookup [-f lang] [-t lang] [-p product] [-m exact|stem|approx|regex|browse]\n"
    "         [-o text|tagged|xhtml] [-n count] word\n"
    "                       look a word up (with --batch: one word a line from standard input)\n"
    "  conjugate -l lang verb   every tense and person of a verb\n"
    "  verbs -l lang [text]     the infinitives that begin with text, forms' infinitives first\n"
    "  numbers -l lang text     numbers in words, e.g. \"8-11, 3\" (-n: at most this many)\n"
    "  modules                  the registered modules\n"
    "  add [-f lang] [-t lang] [-p product] [--pos name] [--tpos name] [--folder dir] word translation\n"
    "                           adds an entry of your own (in the first folder unless --folder)\n"
    "Languages are names or abbreviations (en, fr, german, ...) or numbers.\n"
    "Exit status: 0 something found or done, 1 nothing found or refused, 2 usage error.\n";

namespace {

bool takesValue(std::string const& option)
{
    static char const* const kWithValue[] = {"-d", "-f", "-t", "-p", "-m", "-o", "-l", "-n",
                                             "--pos", "--tpos", "--folder"};
    for (char const* o : kWithValue)
        if (option == o) return true;
    return false;
}

bool parseNumber(std::string const& text, long& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return end && *end == 0 && value >= 0;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, CliOptions& options, std::string& error)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        bool const isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            if (options.command.empty())
                options.command = arg;
            else
                options.arguments.push_back(arg);
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--batch") {
            options.batch = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (takesValue(arg)) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            std::string const value = argv[++i];
            long number = 0;
            if (arg == "-d") {
                options.folders.push_back(value);
            } else if (arg == "-f") {
                options.from = value;
            } else if (arg == "-t") {
                options.to = value;
            } else if (arg == "-l") {
                options.language = value;
            } else if (arg == "--pos") {
                options.partOfSpeech = value;
            } else if (arg == "--tpos") {
                options.translationPartOfSpeech = value;
            } else if (arg == "--folder") {
                options.additionsFolder = value;
            } else if (arg == "-p") {
                if (!parseNumber(value, number) || number > 255) {
                    error = "bad product: " + value;
                    return false;
                }
                options.product = number;
            } else if (arg == "-n") {
                if (!parseNumber(value, number)) {
                    error = "bad count: " + value;
                    return false;
                }
                options.limit = static_cast<unsigned long>(number);
            } else if (arg == "-m") {
                if (value == "exact") options.mode = SearchMode::kExact;
                else if (value == "stem") options.mode = SearchMode::kStem;
                else if (value == "approx") options.mode = SearchMode::kApprox;
                else if (value == "regex") options.mode = SearchMode::kRegex;
                else if (value == "browse") options.mode = SearchMode::kBrowse;
                else {
                    error = "unknown search mode: " + value;
                    return false;
                }
            } else if (arg == "-o") {
                if (value == "text") options.output = OutputMode::kText;
                else if (value == "tagged") options.output = OutputMode::kTagged;
                else if (value == "xhtml") options.output = OutputMode::kXHTML;
                else {
                    error = "unknown output: " + value;
                    return false;
                }
            }
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    if (options.folders.empty()) options.folders.push_back("dictionaries");
    return true;
}
