// sorvo-cli: look-ups, conjugation, numbers and the user's own entries from the command line,
// through the engine's facade. options.cpp holds the usage text.
#include "commands.h"
#include "options.h"

#include <iostream>

int main(int argc, char** argv)
{
    // A batch writes a line per look-up: with standard input tied to standard output every line read
    // flushed the previous answer (a write call per word, a sixth of a batch's time), and stdio
    // synchronisation adds a call per insertion. Nothing here mixes C stdio with the streams, and
    // standard error stays tied, so messages still follow the answers written before them.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    CliOptions options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::cerr << "sorvo-cli: " << error << "\n" << kUsage;
        return 2;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.command.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    Cli cli(options, std::cin, std::cout, std::cerr);
    if (!cli.load()) {
        std::cerr << "sorvo-cli: the engine could not be created\n";
        return 1;
    }
    return cli.run();
}
