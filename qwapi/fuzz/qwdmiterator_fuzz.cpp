// Fuzzes the merged look-up: the input is a dictionary module file that joins two well-formed
// modules of the same pair, and the merged list is walked forward, back from the end, by jumps
// to fractions, by finds or by an Advanced Search scan (one of them per side, by file length). Whatever the file holds (a corrupt
// module may sort its headwords wrongly or claim any range), every walk must stay bounded and
// nothing may crash or throw. Reports from the corrupt module are expected and ignored.
#include "module_builder.h"
#include "qwcompressor.h"
#include "qwd.h"
#include "qwdmanager.h"
#include "qwtokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void ignoreReport(char const*, char const*, int) {}

// Steps for a bounded walk: far more than the three modules' terms.
int const kMaxSteps = 3000;

void add(ModuleSource& source, QWLanguage language, char const* text, char const* translation)
{
    QWTerm entry;
    entry.mSearchLanguage = language;
    entry.mText = text;
    QWDefinition definition;
    definition.mText = translation;
    entry.mDefinitions.push_back(definition);
    source.entries.push_back(entry);
}

class Modules {
public:
    Modules()
        : mCompressor(QWCompressor::create()), mTokenizer(QWTokenizer::create()), mSet(QWDManager::create()),
          mFuzzedPath("/tmp/qwdmiterator_fuzz_" + std::to_string(getpid()) + ".qwd")
    {
        mSet->setTokenizer(mTokenizer.get());
        ModuleSource dictionary;
        dictionary.red = kQWEnglish;
        dictionary.green = kQWFrench;
        dictionary.product = 6;
        dictionary.definitionRank = 10;
        char const* const words[] = {"apple", "Apple", "house", "household", "jazz", "run", "run away", "été",
                                     "ete", "zebra", "to be sure"};
        for (char const* word : words) add(dictionary, kQWEnglish, word, "mot");
        add(dictionary, kQWFrench, "maison", "house");
        build(dictionary);

        ModuleSource additions = dictionary;
        additions.entries.clear();
        additions.definitionRank = QWD::kDefaultDefinitionRank;
        additions.modifiable = true;
        add(additions, kQWEnglish, "house", "mot");
        add(additions, kQWEnglish, "apple", "pomme");
        add(additions, kQWEnglish, "yes", "oui");
        build(additions);
    }

    ~Modules()
    {
        mSet.reset();
        mModules.clear();
        for (std::string const& path : mPaths) std::remove(path.c_str());
        std::remove(mFuzzedPath.c_str());
    }

    QWDManager& set() { return *mSet; }
    QWCompressor* compressor() { return mCompressor.get(); }
    QWTokenizer* tokenizer() { return mTokenizer.get(); }
    std::string const& fuzzedPath() const { return mFuzzedPath; }

private:
    void build(ModuleSource const& s)
    {
        std::string const path = "/tmp/qwdmiterator_fuzz_" + std::to_string(getpid()) + "_" +
                                 std::to_string(mPaths.size()) + ".qwd";
        mPaths.push_back(path);
        std::string error;
        if (!buildModule(s, qwstring(path.c_str()), mCompressor.get(), error)) {
            std::fprintf(stderr, "cannot build a module: %s\n", error.c_str());
            std::abort();
        }
        mModules.push_back(std::make_unique<QWD>(mCompressor.get(), mTokenizer.get()));
        if (!mModules.back()->setFile(qwstring(path.c_str()))) std::abort();
        mSet->addDictionary(mModules.back().get());
    }

    std::unique_ptr<QWCompressor> mCompressor;
    std::unique_ptr<QWTokenizer> mTokenizer;
    std::unique_ptr<QWDManager> mSet;
    std::vector<std::unique_ptr<QWD>> mModules;
    std::vector<std::string> mPaths;
    std::string mFuzzedPath;
};

void walkForward(QWDMIterator it)
{
    for (int i = 0; i < kMaxSteps && !it.isAtEnd(); ++i) {
        it.isAtFirstTermOfHeadword();
        it.isAtLastTermOfHeadword();
        ++it;
    }
}

// One way of moving per file, chosen by the file's length, and each kept short: opening a module
// and reading its terms is the slow part, and the fuzzer must get through many files.
void walk(QWDManager& set, QWLanguage search, QWLanguage translation, unsigned long product, size_t choice)
{
    QWDMIterator it;
    switch (choice % 4) {
    case 0:
        set.begin(search, translation, product, it);
        walkForward(it);
        set.end(search, translation, product, it);
        for (int i = 0; i < kMaxSteps && !it.isAtBeginning(); ++i) --it;
        break;
    case 1:
        set.begin(search, translation, product, it);
        for (unsigned long numerator : {1ul, 4ul, 2ul}) {
            it.move(numerator, 4);
            for (int i = 0; i < 3 && !it.isAtEnd(); ++i) it.stepForward();
            for (int i = 0; i < 3 && !it.isAtBeginning(); ++i) it--;
            it.stepBack();
        }
        break;
    case 2:
        for (char const* text : {"run away", "Apple", "\xE4\xB8\xAD\xE6\x96\x87"}) {
            set.find(qwstring(text), search, translation, product, it);
            ++it;
            --it;
        }
        break;
    default: {
        QWDMRegexOptions options;
        options.mSearchWithinEntries = choice % 8 == 7;
        set.initRegex(qwstring(choice % 8 == 7 ? "*e" : "hous*"), search, translation, product, options, it);
        for (int i = 0; i < kMaxSteps && !it.isAtEnd(); ++i, ++it) it.isRegexMatch();
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Modules modules;  // its files are removed at exit
    qwSetAssertionHandler(ignoreReport);

    if (FILE* f = std::fopen(modules.fuzzedPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    QWDManager& set = modules.set();
    QWD fuzzed(modules.compressor(), modules.tokenizer());
    bool const joined = fuzzed.setFile(qwstring(modules.fuzzedPath().c_str()));
    if (joined) set.addDictionary(&fuzzed);

    // A module of another pair or product is only closed.
    walk(set, kQWEnglish, kQWFrench, 6, size);
    walk(set, kQWFrench, kQWEnglish, 6, size / 4);

    if (joined) {
        for (unsigned long n = 0; n < set.size(); ++n) {
            if (set.getQWD(n) == &fuzzed) {
                set.removeQWD(n);
                break;
            }
        }
    }
    return 0;
}
