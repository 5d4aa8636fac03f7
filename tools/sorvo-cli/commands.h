// sorvo-cli's commands over one data manager: loading the module folders, then one command.
// Everything goes through QWDataManager (and the module set it hands out for list text), as a
// program that embeds the engine would use it.
#ifndef SORVO_CLI_COMMANDS_H
#define SORVO_CLI_COMMANDS_H

#include "options.h"
#include "qwdatamanager.h"

#include <iosfwd>
#include <memory>
#include <string>

class Cli {
public:
    Cli(CliOptions const& options, std::istream& in, std::ostream& out, std::ostream& err);

    // Creates the data manager and registers the folders' modules; false when the engine
    // cannot be created.
    bool load();
    // Runs the command: 0 found or done, 1 nothing found or refused, 2 usage error.
    int run();

    // Exposed for the benchmark of the batch mode: one look-up as the lookup command makes it.
    bool lookup(std::string const& word);

private:
    int runLookup();
    int runConjugate();
    int runVerbs();
    int runNumbers();
    int runModules();
    int runAdd();
    // The pair and product of a look-up or an entry: what was given, completed from the first
    // registered dictionary that fits. False (with a message) when none fits.
    bool resolvePair(QWLanguage& from, QWLanguage& to, unsigned long& product);
    bool parseLanguage(std::string const& text, QWLanguage& language);
    // Prints the term at it in the chosen output; false at the end.
    bool printTerm(QWDMIterator const& it);
    // Prints every term of the headword of the exact look-up of word; false when there is none.
    bool printExact(qwstring const& word, QWLanguage from, QWLanguage to, unsigned long product);
    int usage(std::string const& message);
    // The -n count, or the command's default.
    unsigned long limit(unsigned long byDefault) const;

    CliOptions mOptions;
    std::istream& mIn;
    std::ostream& mOut;
    std::ostream& mErr;
    std::unique_ptr<QWDataManager> mManager;
    QWLanguage mFrom;
    QWLanguage mTo;
    unsigned long mProduct;
};

#endif
