// Fuzzes the Advanced Search: a pattern and the five option switches from the input, set up
// through the module set over fixed, well-formed modules and scanned to the end one position at
// a time, as the result list does. Every pattern must compile or fail as a result, every scan
// must end, and nothing may be reported (the modules are sound, so any report is a fault of the
// search itself).
//
// Input: byte 0 holds the options (bit 0 POSIX, 1 match case, 2 word fragments, 3 match
// accents, 4 search within entries) and in bits 5-6 the modules searched (English-French with
// the user's additions, German-English, brand content, French-English); every further byte is
// one character of the pattern (see patternCharacter).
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

void abortOnReport(char const*, char const*, int) { std::abort(); }

struct Pair {
    QWLanguage search;
    QWLanguage translation;
    unsigned long product;
};

Pair const kPairs[] = {
    {kQWEnglish, kQWFrench, 6}, {kQWGerman, kQWEnglish, 6}, {kQWEnglish, kQWSpanish, 10}, {kQWFrench, kQWEnglish, 6}};

void add(ModuleSource& source, QWLanguage language, char const* text, char const* headword, char const* translation)
{
    QWTerm entry;
    entry.mSearchLanguage = language;
    entry.mText = text;
    entry.mHeadword = headword;
    QWDefinition definition;
    definition.mText = translation;
    entry.mDefinitions.push_back(definition);
    source.entries.push_back(entry);
}

ModuleSource source(QWLanguage red, QWLanguage green, unsigned long product, unsigned long rank)
{
    ModuleSource s;
    s.red = red;
    s.green = green;
    s.product = product;
    s.definitionRank = rank;
    return s;
}

// The module files, written once per process and removed at its end.
class Modules {
public:
    Modules() : mCompressor(QWCompressor::create()), mTokenizer(QWTokenizer::create()), mSet(QWDManager::create())
    {
        mSet->setTokenizer(mTokenizer.get());

        ModuleSource dictionary = source(kQWEnglish, kQWFrench, 6, 10);
        char const* const words[] = {"a.b", "cat", "Car", "cart", "ca t", "house", "household", "housing", "hout",
                                     "jazz", "jazzy", "zzz", "color", "colour", "été", "ete", "straße", "sure",
                                     "to go", "self-control", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "мой дом", "øl"};
        for (char const* word : words) add(dictionary, kQWEnglish, word, "", "traduction");
        add(dictionary, kQWFrench, "maison de campagne", "", "country house");
        add(dictionary, kQWFrench, "l'été", "", "the summer");
        build(dictionary);

        ModuleSource additions = source(kQWEnglish, kQWFrench, 6, QWD::kDefaultDefinitionRank);
        additions.modifiable = true;
        add(additions, kQWEnglish, "house", "", "maison");
        add(additions, kQWEnglish, "to be sure", "", "bien sûr");
        build(additions);

        ModuleSource german = source(kQWEnglish, kQWGerman, 6, 10);
        add(german, kQWGerman, "das Haus", "Haus", "the house");
        add(german, kQWGerman, "Maus", "", "mouse");
        build(german);

        ModuleSource brand = source(kQWEnglish, kQWSpanish, 10, 10);
        QWTerm lookUp;
        lookUp.mSearchLanguage = kQWEnglish;
        lookUp.mText = lookUp.mHeadword = "look up";
        lookUp.addFeature(56, qwstring("US"));
        QWDefinition definition;
        definition.mText = "buscar";
        definition.addFeature(57, qwstring("en un libro"));
        lookUp.mDefinitions.push_back(definition);
        brand.entries.push_back(lookUp);
        build(brand);
    }

    ~Modules()
    {
        mSet.reset();
        mModules.clear();
        for (std::string const& path : mPaths) std::remove(path.c_str());
    }

    QWDManager& set() { return *mSet; }

private:
    void build(ModuleSource const& s)
    {
        std::string const path =
            "/tmp/qwdmregex_fuzz_" + std::to_string(getpid()) + "_" + std::to_string(mPaths.size()) + ".qwd";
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
};

// Printable ASCII stands for itself (so the corpus reads as patterns); control bytes are the
// characters beyond ASCII that classes and folding treat apart; bytes from 128 are Latin-1.
unsigned long patternCharacter(uint8_t b)
{
    static unsigned long const kBeyondAscii[] = {0xE9, 0xC9, 0xDF, 0xD8, 0xF8, 0x434, 0x414, 0x43E, 0x43C,
                                                 0x2019, 0x301, 0x10000, 0x8A, 0x9F, 0xD7, 0xF7};
    if (b < 0x20) return kBeyondAscii[b % (sizeof kBeyondAscii / sizeof *kBeyondAscii)];
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Modules modules;  // its files are removed at exit
    qwSetAssertionHandler(abortOnReport);
    if (size == 0 || size > 200) return 0;

    unsigned const bits = data[0];
    QWDMRegexOptions options;
    options.mUsePosix = bits & 1;
    options.mMatchCase = bits & 2;
    options.mWholeWordsOnly = !(bits & 4);
    options.mIgnoreAccents = !(bits & 8);
    options.mSearchWithinEntries = bits & 16;
    Pair const& pair = kPairs[(bits >> 5) & 3];

    qwstring pattern;
    for (size_t i = 1; i < size; ++i) pattern += patternCharacter(data[i]);

    QWDMIterator it;
    modules.set().initRegex(pattern, pair.search, pair.translation, pair.product, options, it);
    for (int steps = 0; steps < 200 && !it.isAtEnd(); ++steps) {
        it.isRegexMatch();
        if (steps % 5 == 0) {
            QWDMIterator copy(it);
            copy.isRegexMatch();
        }
        ++it;
    }
    it.isRegexMatch();
    return 0;
}
