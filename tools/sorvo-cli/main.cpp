// sorvo-cli: look-ups, conjugation, numbers and the user's own entries from the command line,
// through the engine's facade. options.cpp holds the usage text.
#include "commands.h"
#include "options.h"

#include <iostream>

int main(int argc, char** argv)
{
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
