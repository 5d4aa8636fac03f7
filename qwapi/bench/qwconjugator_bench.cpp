// Conjugator benchmarks on the real French file (built into <build>/conjugation/fr.qwc):
// - the stems of a fixed sample of 2,000 forms (getStemsForForm and getInfinitivesForForm, mode
//   2), beside a hash map of every form built in the same run: the price of finding infinitives
//   by conjugating candidates instead of storing every form;
// - the full display tables of être, finir and aller (every tense and person), beside joining the
//   same strings precomputed.
// Counters report the mean and the slowest form in microseconds. Goals: a mean under 1 ms a
// form, none over 10 ms; a table under 0.3 ms.
//
// The file is found through the environment variable SORVO_CONJUGATION_DIR, else in
// conjugation/ or ../conjugation/ from the working folder (the build tree's root or qwapi/).
#include "conjugation_builder_kit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::string frenchFile()
{
    std::vector<std::string> candidates;
    if (char const* dir = std::getenv("SORVO_CONJUGATION_DIR")) candidates.push_back(std::string(dir) + "/fr.qwc");
    candidates.push_back("conjugation/fr.qwc");
    candidates.push_back("../conjugation/fr.qwc");
    for (std::string const& path : candidates) {
        if (std::ifstream(path)) return path;
    }
    return std::string();
}

int const kSimpleTenses[] = {74, 79, 80, 81, 83, 86, 88, 90, 92, 94};

// The French file with every simple-tense form, a hash map from form to infinitives, and a fixed
// sample of 2,000 forms.
struct French {
    French()
    {
        path = frenchFile();
        if (path.empty() || !conjugator.open(path)) return;
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            QWList<qwstring> list;
            conjugator->getVerbsByPrefix(qwstring(std::string(1, letter).c_str()), list, true, 0);
            for (std::string const& v : conjugation::utf8(list)) verbs.push_back(v);
        }
        std::map<std::string, std::vector<std::string>> sorted;
        for (std::string const& verb : verbs) {
            for (int tense : kSimpleTenses) {
                for (int person = 37; person <= 42; ++person) {
                    if (tense <= 79 && person > 37) break;
                    for (std::string const& f : conjugator.forms(verb, tense, person)) sorted[f].push_back(verb);
                }
            }
        }
        std::size_t const step = sorted.size() / 2000 ? sorted.size() / 2000 : 1;
        std::size_t i = 0;
        for (auto const& entry : sorted) {
            if (i++ % step == 0 && sample.size() < 2000) sample.push_back(entry.first);
        }
        ready = true;
    }

    std::string path;
    conjugation::OpenConjugator conjugator;
    std::vector<std::string> verbs;
    std::vector<std::string> sample;
    bool ready = false;
};

French& french()
{
    static French f;
    return f;
}

void StemsOfSampleForms(benchmark::State& state)
{
    French& f = french();
    if (!f.ready) {
        state.SkipWithError("no French conjugation file (set SORVO_CONJUGATION_DIR)");
        return;
    }
    std::vector<qwstring> forms;
    for (std::string const& s : f.sample) forms.push_back(qwstring(s.c_str()));
    double slowest = 0;
    double total = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        for (qwstring const& form : forms) {
            auto const start = std::chrono::steady_clock::now();
            QWList<QWStem> stems;
            f.conjugator->getStemsForForm(form, stems);
            f.conjugator->getInfinitivesForForm(form, stems, 2);
            double const us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (us > slowest) slowest = us;
            total += us;
            found += stems.size();
            benchmark::DoNotOptimize(stems);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * forms.size()));
    state.counters["mean_us"] = total / static_cast<double>(state.iterations() * forms.size());
    state.counters["slowest_us"] = slowest;
    state.counters["stems"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(StemsOfSampleForms)->Unit(benchmark::kMillisecond);

void HashMapOfAllForms(benchmark::State& state)
{
    French& f = french();
    if (!f.ready) {
        state.SkipWithError("no French conjugation file (set SORVO_CONJUGATION_DIR)");
        return;
    }
    // Built in the same run, as the alternative to the stem search would build it at start-up.
    std::unordered_map<std::string, std::vector<std::string>> map;
    for (std::string const& verb : f.verbs) {
        for (int tense : kSimpleTenses) {
            for (int person = 37; person <= 42; ++person) {
                if (tense <= 79 && person > 37) break;
                for (std::string const& form : f.conjugator.forms(verb, tense, person)) map[form].push_back(verb);
            }
        }
    }
    std::size_t found = 0;
    for (auto _ : state) {
        for (std::string const& form : f.sample) {
            auto it = map.find(form);
            if (it != map.end()) found += it->second.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.sample.size()));
    state.counters["forms_in_map"] = static_cast<double>(map.size());
}
BENCHMARK(HashMapOfAllForms)->Unit(benchmark::kMillisecond);

char const* const kTableVerbs[] = {"être", "finir", "aller"};

void DisplayTables(benchmark::State& state)
{
    French& f = french();
    if (!f.ready) {
        state.SkipWithError("no French conjugation file (set SORVO_CONJUGATION_DIR)");
        return;
    }
    std::vector<QWVerb> verbs;
    for (char const* v : kTableVerbs) verbs.push_back(f.conjugator.verb(v));
    double total = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        for (QWVerb const& verb : verbs) {
            QWList<int> tenses;
            f.conjugator->getTenses(verb, tenses, true);
            qwstring cell;
            for (QWList<int>::const_iterator t = tenses.begin(); !t.isAtEnd(); ++t) {
                QWList<int> persons;
                f.conjugator->getPersons(verb, *t, persons);
                for (QWList<int>::const_iterator p = persons.begin(); !p.isAtEnd(); ++p) {
                    f.conjugator->getConjugationDisplayText(verb, 9, *t, *p, cell);
                    benchmark::DoNotOptimize(cell);
                }
            }
        }
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us_per_table"] = total / static_cast<double>(state.iterations() * 3);
}
BENCHMARK(DisplayTables);

void JoinPrecomputedTables(benchmark::State& state)
{
    French& f = french();
    if (!f.ready) {
        state.SkipWithError("no French conjugation file (set SORVO_CONJUGATION_DIR)");
        return;
    }
    // The same cells as pronoun and forms precomputed: what remains is joining them.
    struct Cell {
        std::string pronoun;
        std::vector<std::string> forms;
    };
    std::vector<Cell> cells;
    for (char const* v : kTableVerbs) {
        QWVerb const verb = f.conjugator.verb(v);
        QWList<int> tenses;
        f.conjugator->getTenses(verb, tenses, true);
        for (QWList<int>::const_iterator t = tenses.begin(); !t.isAtEnd(); ++t) {
            QWList<int> persons;
            f.conjugator->getPersons(verb, *t, persons);
            for (QWList<int>::const_iterator p = persons.begin(); !p.isAtEnd(); ++p) {
                qwstring name;
                f.conjugator->getPersonName(*p, name);
                cells.push_back(Cell{conjugation::utf8(name), f.conjugator.forms(v, *t, *p)});
            }
        }
    }
    double total = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        for (Cell const& cell : cells) {
            std::string text = cell.pronoun;
            text += '\t';
            for (std::size_t i = 0; i < cell.forms.size(); ++i) {
                if (i) text += ", ";
                text += cell.forms[i];
            }
            benchmark::DoNotOptimize(text);
        }
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us_per_table"] = total / static_cast<double>(state.iterations() * 3);
}
BENCHMARK(JoinPrecomputedTables);

}  // namespace

BENCHMARK_MAIN();
