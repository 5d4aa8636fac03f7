// The facade's costs beside what it stands on, on a generated English-French module of 200,000
// headwords (2,000 of them French verbs in -er) and a French conjugation file of those 2,000
// verbs. Each pair runs in the same process, so the ratio is what to read:
//   - registering 30 modules through the data manager / reading their 30 headers directly
//     (goal: at most 2x);
//   - getStems of 1,000 inflected forms / getInfinitivesForForm plus one find per returned stem
//     (goal: at most 1.5x);
//   - getDictionaryXHTML of 10 entries / the list text of the same 10 entries (goal: at most 2x);
//   - sorvo-cli --batch over 10,000 words / the same look-ups and list texts in process
//     (goal: at most 1.5x; only when the tool was built beside the benchmark). The tool's run
//     includes its fixed start-up (process, shell, registering the modules); the same command on an
//     empty batch measures that part alone, so what is left is the per-word cost.
#include "conjugation_builder.h"
#include "conjugation_builder_derive.h"
#include "conjugation_builder_samples.h"
#include "conjugation_builder_source.h"
#include "module_builder.h"
#include "qwcompressor.h"
#include "qwconjugator.h"
#include "qwd.h"
#include "qwdatamanager.h"
#include "qwtokenizer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

size_t const kHeadwords = 200000;
size_t const kVerbs = 2000;
size_t const kModules = 30;
size_t const kForms = 1000;
size_t const kXHTMLEntries = 10;
size_t const kBatchWords = 10000;

struct Corpus {
    std::unique_ptr<QWCompressor> compressor{QWCompressor::create()};
    std::filesystem::path folder;
    std::vector<qwstring> modules;      // the big module first, then small ones
    std::string conjugation;            // the French conjugation file
    std::vector<qwstring> forms;        // inflected forms of the verbs
    std::vector<qwstring> words;        // existing French headwords in random order
    std::unique_ptr<QWDataManager> manager;

    Corpus()
    {
        std::mt19937 random(7);
        folder = std::filesystem::temp_directory_path() / ("qwdatamanager_bench_" + std::to_string(random()));
        std::filesystem::create_directories(folder / "dictionaries");

        static char const* const kSyllables[] = {"ba", "co", "di", "fu", "ga", "li", "mo", "nu", "pa", "ri",
                                                 "sa", "to", "vi", "ze", "che", "gro", "pla", "tra"};
        std::set<std::string> verbs;
        while (verbs.size() < kVerbs) {
            std::string v;
            for (int i = 0, n = 2 + random() % 2; i < n; ++i) v += kSyllables[random() % 18];
            verbs.insert(v + "er");
        }
        std::set<std::string> others;
        static char const kLetters[] = "abcdefghijklmnopqrstuvwxyz";
        while (others.size() < kHeadwords - kVerbs) {
            std::string w;
            for (size_t i = 0, n = 4 + random() % 9; i < n; ++i) w += kLetters[random() % 26];
            if (!verbs.count(w)) others.insert(w);
        }

        ModuleSource source;
        source.red = kQWEnglish;
        source.green = kQWFrench;
        source.product = 0;
        source.definitionRank = 10;
        source.segments = 7;
        source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("n.", 2 | 0x80));
        source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("v.", 6 | 0x80));
        auto add = [&source](std::string const& w, char const* pos) {
            QWTerm entry;
            entry.mSearchLanguage = kQWFrench;
            entry.mHeadword = w.c_str();
            entry.mText = w.c_str();
            entry.mPartOfSpeech = pos;
            QWDefinition definition;
            definition.mText = ("en-" + w).c_str();
            entry.mDefinitions.push_back(definition);
            source.entries.push_back(entry);
        };
        for (std::string const& v : verbs) add(v, "v.");
        for (std::string const& w : others) add(w, "n.");
        std::string error;
        modules.push_back(qwstring((folder / "dictionaries" / "big.qwd").string().c_str()));
        if (!buildModule(source, modules[0], compressor.get(), error)) std::fprintf(stderr, "bench: %s\n", error.c_str());

        ModuleSource small;
        small.red = kQWEnglish;
        small.green = kQWGerman;
        small.definitionRank = 10;
        for (int i = 0; i < 2000; ++i) {
            QWTerm entry;
            entry.mSearchLanguage = kQWEnglish;
            entry.mText = ("word" + std::to_string(i)).c_str();
            entry.mDefinitions.push_back(QWDefinition());
            small.entries.push_back(entry);
        }
        for (size_t m = 1; m < kModules; ++m) {
            small.product = m % 7;
            modules.push_back(qwstring((folder / ("small" + std::to_string(m) + ".qwd")).string().c_str()));
            if (!buildModule(small, modules.back(), compressor.get(), error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
        }

        std::string text = conjugation::frenchRegularErClass();
        for (std::string const& v : verbs) text += "verb 1 " + v + "\n";
        conjugation::ConjugationSource conjugationSource;
        if (!conjugation::parseConjugationSource(text, conjugationSource, error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
        conjugation = (folder / "dictionaries" / "french.qwc").string();
        if (!conjugation::writeDerivedConjugationFile(conjugation, conjugationSource, true, error))
            std::fprintf(stderr, "bench: %s\n", error.c_str());

        std::vector<std::string> verbList(verbs.begin(), verbs.end());
        static char const* const kEndings[] = {"e", "es", "ons", "ez", "ent"};
        for (size_t i = 0; i < kForms; ++i) {
            std::string const& v = verbList[random() % verbList.size()];
            forms.push_back(qwstring((v.substr(0, v.size() - 2) + kEndings[random() % 5]).c_str()));
        }
        std::vector<std::string> all(others.begin(), others.end());
        all.insert(all.end(), verbList.begin(), verbList.end());
        for (size_t i = 0; i < kBatchWords; ++i) words.push_back(qwstring(all[random() % all.size()].c_str()));

        manager.reset(QWDataManager::create());
        manager->addDictionaryModule(modules[0]);
        manager->addStemmingModule(qwstring(conjugation.c_str()));
    }
    ~Corpus()
    {
        manager.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Corpus& corpus()
{
    static Corpus c;
    return c;
}

void BM_RegisterModules(benchmark::State& state)
{
    Corpus& c = corpus();
    for (auto _ : state) {
        std::unique_ptr<QWDataManager> manager(QWDataManager::create());
        for (qwstring const& path : c.modules) benchmark::DoNotOptimize(manager->addDictionaryModule(path));
    }
}
BENCHMARK(BM_RegisterModules)->Unit(benchmark::kMillisecond);

void BM_ReadModuleHeaders(benchmark::State& state)
{
    Corpus& c = corpus();
    std::unique_ptr<QWTokenizer> tokenizer(QWTokenizer::create());
    for (auto _ : state) {
        std::vector<std::unique_ptr<QWD>> modules;
        for (qwstring const& path : c.modules) {
            modules.push_back(std::make_unique<QWD>(c.compressor.get(), tokenizer.get()));
            benchmark::DoNotOptimize(modules.back()->setFile(path));
        }
    }
}
BENCHMARK(BM_ReadModuleHeaders)->Unit(benchmark::kMillisecond);

void BM_GetStems(benchmark::State& state)
{
    Corpus& c = corpus();
    QWList<QWPair<QWStem, QWDMIterator>> out;
    for (auto _ : state) {
        for (qwstring const& form : c.forms) {
            c.manager->getStems(out, form, kQWFrench, kQWEnglish, 0, 1);
            benchmark::DoNotOptimize(out.size());
        }
    }
}
BENCHMARK(BM_GetStems)->Unit(benchmark::kMillisecond);

void BM_InfinitivesAndFind(benchmark::State& state)
{
    Corpus& c = corpus();
    std::unique_ptr<QWConjugator> conjugator(QWConjugator::create());
    conjugator->setCompressor(c.compressor.get());
    conjugator->open(qwstring(c.conjugation.c_str()));
    QWDMIterator it;
    for (auto _ : state) {
        for (qwstring const& form : c.forms) {
            QWList<QWStem> stems;
            conjugator->getInfinitivesForForm(form, stems, 1);
            for (QWList<QWStem>::const_iterator s = stems.begin(); !s.isAtEnd(); ++s) {
                c.manager->find(s->mRoot, kQWFrench, kQWEnglish, 0, it);
                benchmark::DoNotOptimize(it.isAtEnd());
            }
        }
    }
}
BENCHMARK(BM_InfinitivesAndFind)->Unit(benchmark::kMillisecond);

void BM_DictionaryXHTML(benchmark::State& state)
{
    Corpus& c = corpus();
    QWRendererOptions options;
    options.setMaxResults(1);
    options.setMaxStemmedTerms(0);
    options.setMatchMode(QWRendererOptions::kQWRExactMatch);
    for (auto _ : state) {
        for (size_t i = 0; i < kXHTMLEntries; ++i) {
            qwstring xhtml;
            QWList<QWDMIterator> terms;
            long matchIndex = -1;
            c.manager->getDictionaryXHTML(c.words[i], kQWFrench, kQWEnglish, 0, options, xhtml, terms, matchIndex);
            benchmark::DoNotOptimize(xhtml.size());
        }
    }
}
BENCHMARK(BM_DictionaryXHTML)->Unit(benchmark::kMicrosecond);

void BM_ListTextOfTheSameEntries(benchmark::State& state)
{
    Corpus& c = corpus();
    QWDMIterator it;
    for (auto _ : state) {
        for (size_t i = 0; i < kXHTMLEntries; ++i) {
            c.manager->find(c.words[i], kQWFrench, kQWEnglish, 0, it);
            qwstring text;
            c.manager->getQWDManager()->getListBoxText(it, text, 0);
            benchmark::DoNotOptimize(text.size());
        }
    }
}
BENCHMARK(BM_ListTextOfTheSameEntries)->Unit(benchmark::kMicrosecond);

// The look-ups of the batch in process: find, then the list text of every term of the headword.
void BM_BatchInProcess(benchmark::State& state)
{
    Corpus& c = corpus();
    QWDMIterator it;
    for (auto _ : state) {
        for (qwstring const& word : c.words) {
            c.manager->find(word, kQWFrench, kQWEnglish, 0, it);
            for (; !it.isAtEnd() && it->mHeadword.compare(word, true, true, kQWFrench) == 0; ++it) {
                qwstring text;
                c.manager->getQWDManager()->getListBoxText(it, text, 0);
                benchmark::DoNotOptimize(text.size());
            }
        }
    }
}
BENCHMARK(BM_BatchInProcess)->Unit(benchmark::kMillisecond);

#ifdef SORVO_CLI_PATH
void BM_BatchThroughSorvoCli(benchmark::State& state)
{
    Corpus& c = corpus();
    std::filesystem::path const input = c.folder / "words.txt";
    {
        std::ofstream out(input);
        for (qwstring const& word : c.words) out << word.c_str() << "\n";
    }
    std::string const command = std::string(SORVO_CLI_PATH) + " -d " + (c.folder / "dictionaries").string() +
                                " --batch lookup -f fr -t en < " + input.string() + " > /dev/null 2>&1";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_BatchThroughSorvoCli)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fixed part of the batch above: the same command with no words to look up.
void BM_SorvoCliStartUp(benchmark::State& state)
{
    Corpus& c = corpus();
    std::string const command = std::string(SORVO_CLI_PATH) + " -d " + (c.folder / "dictionaries").string() +
                                " --batch lookup -f fr -t en < /dev/null > /dev/null 2>&1";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_SorvoCliStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace

BENCHMARK_MAIN();
