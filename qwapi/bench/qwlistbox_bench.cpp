// The result list over a generated 200,000-headword module in an 800 x 600 list drawn by the null
// double: a browsing find laid out and drawn, a page down and up in the middle of the word list,
// a list of 20 results laid out and drawn again, and setString of a long entry. The floor, in the
// same run: QWDataManager::find plus getListBoxText of exactly the terms the list shows. The goal
// is a screenful laid out and drawn, and a page scroll, each under 1 ms and within 2x the floor.
#include "listbox_double.h"
#include "module_builder.h"
#include "qwcompressor.h"
#include "qwdatamanager.h"
#include "qwdmanager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int const kHeadwords = 200000;

std::string word(int i)
{
    std::string w = "w";
    for (int k = 0; k < 4; ++k, i /= 26) w += static_cast<char>('a' + i % 26);
    return w;
}

struct Dictionary {
    std::unique_ptr<QWDataManager> manager;
    std::string path;

    Dictionary()
    {
        manager.reset(QWDataManager::create());
        ModuleSource source;
        source.red = kQWEnglish;
        source.green = kQWFrench;
        source.product = 0;
        source.definitionRank = 1;
        for (int i = 0; i < kHeadwords; ++i) {
            QWTerm entry;
            entry.mSearchLanguage = kQWEnglish;
            entry.mText = word(i).c_str();
            for (char const* d : {"maison de campagne", "demeure", "logis"}) {
                QWDefinition definition;
                definition.mText = d;
                entry.mDefinitions.push_back(definition);
            }
            source.entries.push_back(entry);
        }
        path = "/tmp/sorvo-qwlistbox-bench.qwd";
        std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
        std::string error;
        if (!buildModule(source, qwstring(path.c_str()), compressor.get(), error)) std::fprintf(stderr, "%s\n", error.c_str());
        manager->addDictionaryModule(qwstring(path.c_str()));
    }
    ~Dictionary()
    {
        manager.reset();
        std::remove(path.c_str());
    }
};

Dictionary& dictionary()
{
    static Dictionary d;
    return d;
}

std::unique_ptr<NullListBox> list()
{
    std::unique_ptr<NullListBox> box(new NullListBox(dictionary().manager.get(), QWLRectangle(0, 0, 800, 600)));
    box->setCaption(kQWLEmptyListCaption, qwstring("(empty)"));
    box->setLanguages(kQWEnglish, kQWFrench, 0, false);
    box->setSearchType(kQWBrowsingSearch);
    return box;
}

// Words to look up: spread over the word list.
std::vector<qwstring> queries()
{
    std::vector<qwstring> out;
    for (int i = 0; i < 64; ++i) out.push_back(qwstring(word((i * 7919) % kHeadwords).c_str()));
    return out;
}

void BM_BrowsingFindAndDraw(benchmark::State& state)
{
    std::unique_ptr<NullListBox> box = list();
    std::vector<qwstring> const words = queries();
    size_t i = 0;
    for (auto _ : state) {
        box->setSearchType(kQWBrowsingSearch);
        box->find(words[i++ % words.size()], kQWEnglish);
        box->refresh();
    }
    state.counters["terms"] = static_cast<double>(box->getSearchResults().size());
}
BENCHMARK(BM_BrowsingFindAndDraw)->Unit(benchmark::kMicrosecond);

// The floor: the data manager's find and the list text of exactly the terms a screen shows.
void BM_FloorFindAndTexts(benchmark::State& state)
{
    std::unique_ptr<NullListBox> box = list();
    box->find(queries()[0], kQWEnglish);
    size_t const shown = box->getSearchResults().size();
    QWDataManager* manager = dictionary().manager.get();
    std::vector<qwstring> const words = queries();
    size_t i = 0;
    qwstring text;
    for (auto _ : state) {
        QWDMIterator it;
        manager->find(words[i++ % words.size()], kQWEnglish, kQWFrench, 0, it);
        for (size_t n = 0; n < shown && !it.isAtEnd(); ++n, ++it) {
            manager->getQWDManager()->getListBoxText(it, text, 1);
            benchmark::DoNotOptimize(text);
        }
    }
    state.counters["terms"] = static_cast<double>(shown);
}
BENCHMARK(BM_FloorFindAndTexts)->Unit(benchmark::kMicrosecond);

void BM_PageDownAndUp(benchmark::State& state)
{
    std::unique_ptr<NullListBox> box = list();
    box->find(qwstring(word(kHeadwords / 2).c_str()), kQWEnglish);
    for (auto _ : state) {
        box->handleScrollEvent(kQWLPageDown, 0);
        box->draw(true);
        box->handleScrollEvent(kQWLPageUp, 0);
        box->draw(true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PageDownAndUp)->Unit(benchmark::kMicrosecond);

// Twenty results of a regular-expression list laid out and drawn again (the stemming path of
// fillScreenBuffer over stored texts is the same loop).
void BM_TwentyResultsRebuild(benchmark::State& state)
{
    std::unique_ptr<NullListBox> box = list();
    box->setSearchType(kQWRegexSearch);
    box->find(qwstring("wa*"), kQWEnglish);
    for (int slices = 0; box->getNRegexMatches() < 20 && slices < 100000 && box->continueRegexSearch(); ++slices) {
    }
    for (auto _ : state) box->rebuild();
    state.counters["results"] = static_cast<double>(box->getSearchResults().size());
}
BENCHMARK(BM_TwentyResultsRebuild)->Unit(benchmark::kMicrosecond);

void BM_SetStringLongEntry(benchmark::State& state)
{
    std::unique_ptr<NullListBox> box = list();
    qwstring entry("\\TM\\SB\\SWhouse\\sW\\sB \\SI\\Syn.\\sy\\sI");
    for (int i = 1; i <= 200; ++i) {
        entry += "\\F1\\Sk\\D\\sk \\Sg\\ST\\SXmaison\\sX \\SXde\\sX \\SXcampagne\\sX\\sT\\sg";
        if (i % 10 == 0) entry += "\\TE\\SIexample of use\\sI";
    }
    for (auto _ : state) {
        box->setString(entry);
        benchmark::DoNotOptimize(box->getScreenBuffer().empty());
    }
    state.counters["cells"] = static_cast<double>(box->getScreenBuffer().size());
}
BENCHMARK(BM_SetStringLongEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
