// Conjugator benchmarks on the real French file (built into <build>/conjugation/fr.qwc):
// - the stems of a fixed sample of 2,000 forms (getStemsForForm and getInfinitivesForForm, mode
//   2), beside a hash map of every form built in the same run: the price of finding infinitives
//   by conjugating candidates instead of storing every form;
// - the full display tables of être, finir and aller (every tense and person), beside joining the
//   same strings precomputed.
// - stemmed look-ups on damaged verb data of 6, 24 and 96 KB (see damagedFile), with the bytes
//   and spans each look-up reads.
// - stemmed look-ups on files crafted to make them slow, of 6, 24 and 96 KB (see
//   conjugation_builder_crafted.h): one form with thousands of roots (kind 0), thousands of
//   suffix models with the empty suffix (kind 1); with the comparisons and conjugations each
//   look-up makes. These need no real file.
// Counters report the mean and the slowest form in microseconds. Goals: a mean under 1 ms a
// form, none over 10 ms; a table under 0.3 ms; a stemmed look-up on 24 KB of damaged verb data
// under 1 ms; a stemmed look-up on a crafted file of 96 KB under 5 ms.
//
// The file is found through the environment variable SORVO_CONJUGATION_DIR, else in
// conjugation/ or ../conjugation/ from the working folder (the build tree's root or qwapi/).
#include "conjugation_builder.h"
#include "conjugation_builder_crafted.h"
#include "conjugation_builder_kit.h"
#include "qwassert.h"
#include "qwcompressor.h"
#include "qwfile.h"
#include "qwsegmentedfile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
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

// The segments of the conjugation file at path, as stored bytes; empty when it does not open.
conjugation::Segments readSegments(std::string const& path)
{
    conjugation::Segments segments;
    std::unique_ptr<QWCompressor> const compressor(QWCompressor::create());
    QWSegmentedFile file(compressor.get());
    if (!file.open(qwstring(path.c_str()), QWFile::kQWReadOnly, kQWCNSegments)) return segments;
    for (unsigned long segment = 0; segment < file.getNSegments(); ++segment) {
        std::string bytes;
        for (unsigned long offset = 0; offset < file.getSegmentSize(segment); ++offset)
            bytes += static_cast<char>(file.getByte(segment, offset));
        segments.push_back(bytes);
    }
    return segments;
}

// Damaged verb data of about kilobytes KB in a copy of the French file, written once per case
// into the temporary folder:
//   0: the French verb segment's first records, every 0x01 terminator in them lost, so that each
//      infinitive runs on through its properties to its record's end;
//   1: sorted records that all begin with "ab" and lack their terminators, in the verb, the
//      stemming-model and the stem segments: every stemmed look-up of a form in "ab" lists and
//      sorts all of them as candidates, which is what the candidate guess asks for.
std::string damagedFile(std::string const& french, int kilobytes, int kind)
{
    conjugation::Segments segments = readSegments(french);
    if (segments.size() < kQWCNSegments) return std::string();
    std::size_t const size = static_cast<std::size_t>(kilobytes) * 1024;
    if (kind == 0) {
        std::string& verbs = segments[kQWCVerbSegment];
        std::size_t const end = verbs.find('\0', size);
        if (end != std::string::npos) verbs.resize(end + 1);
        for (char& byte : verbs) {
            if (byte == '\x01') byte = '~';
        }
    } else {
        std::string records;
        for (unsigned n = 0; records.size() < size; ++n) {
            records += '\x01';
            records += "ab";
            for (unsigned d = 17576; d > 0; d /= 26) records += static_cast<char>('a' + n / d % 26);
            records += "er";
            records += '\0';
        }
        for (int segment : {kQWCVerbSegment, kQWCStemmingModelSegment, kQWCStemSegment}) segments[segment] = records;
    }
    char const* const folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string const path = std::string(folder) + "/qwconjugator_bench_damaged_" + std::to_string(kind) + "_" +
                             std::to_string(kilobytes) + ".qwc";
    std::string error;
    if (!conjugation::writeContainerFile(path, segments, true, error)) return std::string();
    return path;
}

void StemsOnDamagedVerbData(benchmark::State& state)
{
    French& f = french();
    if (!f.ready) {
        state.SkipWithError("no French conjugation file (set SORVO_CONJUGATION_DIR)");
        return;
    }
    int const kilobytes = static_cast<int>(state.range(0));
    int const kind = static_cast<int>(state.range(1));
    std::string const path = damagedFile(f.path, kilobytes, kind);
    conjugation::OpenConjugator conjugator;
    if (path.empty() || !conjugator.open(path)) {
        state.SkipWithError("the damaged file could not be written");
        return;
    }
    // Forms of the verbs the damaged records held (the sample's forms in "a"), and forms that
    // meet none of them.
    std::vector<qwstring> forms;
    for (std::string const& form : f.sample) {
        if (form[0] == 'a' && forms.size() < 40) forms.push_back(qwstring(form.c_str()));
    }
    for (char const* form : {"abbey", "parle", "zzz"}) forms.push_back(qwstring(form));
    QWAssertionHandler const previous = qwSetAssertionHandler([](char const*, char const*, int) {});
    QWReadCount count;
    conjugator->setReadCount(&count);
    double slowest = 0;
    double total = 0;
    for (auto _ : state) {
        for (qwstring const& form : forms) {
            auto const start = std::chrono::steady_clock::now();
            QWList<QWStem> stems;
            conjugator->getStemsForForm(form, stems);
            conjugator->getInfinitivesForForm(form, stems, 2);
            double const us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (us > slowest) slowest = us;
            total += us;
            benchmark::DoNotOptimize(stems);
        }
    }
    conjugator->setReadCount(nullptr);
    qwSetAssertionHandler(previous);
    double const lookUps = static_cast<double>(state.iterations() * forms.size());
    state.counters["mean_us"] = total / lookUps;
    state.counters["slowest_us"] = slowest;
    state.counters["bytes_per_lookup"] = static_cast<double>(count.bytes) / lookUps;
    state.counters["spans_per_lookup"] = static_cast<double>(count.spans) / lookUps;
}
BENCHMARK(StemsOnDamagedVerbData)
    ->ArgsProduct({{6, 24, 96}, {0, 1}})
    ->ArgNames({"KB", "kind"})
    ->Unit(benchmark::kMillisecond);

// A crafted file of about kilobytes KB, written once per case into the temporary folder.
std::string craftedFile(int kilobytes, conjugation::Crafted kind)
{
    conjugation::Segments const segments = conjugation::craftedSegments(kind, static_cast<std::size_t>(kilobytes) * 1024);
    char const* const folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string const path = std::string(folder) + "/qwconjugator_bench_crafted_" +
                             std::to_string(static_cast<int>(kind)) + "_" + std::to_string(kilobytes) + ".qwc";
    std::string error;
    if (segments.empty() || !conjugation::writeContainerFile(path, segments, true, error)) return std::string();
    return path;
}

void StemsOnCraftedFiles(benchmark::State& state)
{
    int const kilobytes = static_cast<int>(state.range(0));
    conjugation::Crafted const kind = static_cast<conjugation::Crafted>(state.range(1));
    std::string const path = craftedFile(kilobytes, kind);
    conjugation::OpenConjugator conjugator;
    if (path.empty() || !conjugator.open(path)) {
        state.SkipWithError("the crafted file could not be written");
        return;
    }
    qwstring const form(conjugation::craftedForm(kind));
    // The crafted suffix models name tenses past the language's last, which are reported.
    QWAssertionHandler const previous = qwSetAssertionHandler([](char const*, char const*, int) {});
    QWConjugatorWork work;
    conjugator->setWorkCount(&work);
    double slowest = 0;
    double total = 0;
    std::size_t stems = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        QWList<QWStem> found;
        conjugator->getStemsForForm(form, found);
        conjugator->getInfinitivesForForm(form, found, 2);
        double const us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (us > slowest) slowest = us;
        total += us;
        stems = found.size();
        benchmark::DoNotOptimize(found);
    }
    conjugator->setWorkCount(nullptr);
    qwSetAssertionHandler(previous);
    double const lookUps = static_cast<double>(state.iterations());
    state.counters["mean_us"] = total / lookUps;
    state.counters["slowest_us"] = slowest;
    state.counters["stems"] = static_cast<double>(stems);
    state.counters["comparisons_per_lookup"] = static_cast<double>(work.comparisons) / lookUps;
    state.counters["conjugations_per_lookup"] = static_cast<double>(work.conjugations) / lookUps;
}
BENCHMARK(StemsOnCraftedFiles)
    ->ArgsProduct({{6, 24, 96}, {0, 1}})
    ->ArgNames({"KB", "kind"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
