// freedict-convert: converts the installed FreeDict dictd dictionaries into dictionary modules,
// one module per language pair (see --help).
#include "freedictmodule.h"
#include "modulewriter.h"

#include "qwcompressor.h"
#include "qwutilities.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

char const* const kUsage =
    "usage: freedict-convert [--source DIR] [--force] [--jobs N] OUTPUT_DIR\n"
    "\n"
    "Converts every FreeDict dictionary in DIR (default /usr/share/dictd), freedict-SRC-DST.index\n"
    "with freedict-SRC-DST.dict.dz or .dict, into OUTPUT_DIR/freedict-RED-GREEN.qwd: one module per\n"
    "language pair holding both directions. A module newer than its sources and this program is\n"
    "kept unless --force is given. Prints entries read, terms written and lines kept as plain text\n"
    "per dictionary, every skipped input line (to standard error), and the total time. Pairs are\n"
    "converted by N threads at once (default: one per processor).\n";

struct Pair {
    std::vector<FreedictSource> sources;
    std::vector<fs::path> inputs;  // every file the module is made from
};

// What a module was made from: every input's path, size and modification time, one a line, then
// the number of files written. A module is up to date when its record matches its inputs as
// they are now and its files are there. Comparing the inputs' times with the module's own would
// depend on the file system's clock granularity: files written within one tick carry the same
// time, and a module written in the tick of its sources would not count as newer.
std::string inputsRecord(std::vector<fs::path> const& inputs)
{
    std::ostringstream record;
    for (fs::path const& input : inputs) {
        std::error_code ec;
        uintmax_t const size = fs::file_size(input, ec);
        fs::file_time_type const time = fs::last_write_time(input, ec);
        record << input.string() << '\t' << (ec ? 0 : size) << '\t'
               << (ec ? 0 : static_cast<long long>(time.time_since_epoch().count())) << '\n';
    }
    return record.str();
}

std::string filesRecord(size_t files) { return "files\t" + std::to_string(files) + "\n"; }

std::string recordPath(std::string const& base) { return base + ".sources"; }

bool upToDate(std::string const& base, std::vector<fs::path> const& inputs)
{
    std::ifstream in(recordPath(base), std::ios::binary);
    if (!in) return false;
    std::ostringstream stored;
    stored << in.rdbuf();
    std::error_code ec;
    size_t files = 0;
    while (fs::exists(modulePartPath(base, files + 1), ec)) ++files;
    return files > 0 && stored.str() == inputsRecord(inputs) + filesRecord(files);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    auto const start = std::chrono::steady_clock::now();
    fs::path sourceDir = "/usr/share/dictd";
    fs::path outputDir;
    bool force = false;
    unsigned jobCount = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
        if (std::strcmp(argv[i], "--force") == 0) {
            force = true;
        } else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            jobCount = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc) {
            sourceDir = argv[++i];
        } else if (argv[i][0] != '-' && outputDir.empty()) {
            outputDir = argv[i];
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (outputDir.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::error_code ec;
    fs::create_directories(outputDir, ec);
    if (!fs::is_directory(outputDir, ec)) {
        std::cerr << "freedict-convert: cannot create " << outputDir.string() << "\n";
        return 1;
    }

    // The pairs, by module name (the red language first); std::map keeps the output sorted.
    std::map<std::string, Pair> pairs;
    fs::path const self = fs::read_symlink("/proc/self/exe", ec);
    for (fs::directory_iterator it(sourceDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string const file = it->path().filename().string();
        // freedict-SRC-DST.index
        if (file.size() != 22 || file.compare(0, 9, "freedict-") != 0 || file[12] != '-' ||
            file.compare(16, 6, ".index") != 0)
            continue;
        std::string const from = file.substr(9, 3);
        std::string const to = file.substr(13, 3);
        FreedictSource source;
        source.name = from + "-" + to;
        source.from = freedictLanguage(from);
        source.to = freedictLanguage(to);
        if (source.from == kQWNoLanguage || source.to == kQWNoLanguage || source.from == source.to) {
            std::cout << source.name << ": skipped, the engine has no module for this language pair\n";
            continue;
        }
        source.indexPath = it->path().string();
        fs::path const base = sourceDir / ("freedict-" + source.name);
        fs::path data = base.string() + ".dict.dz";
        if (!fs::exists(data, ec)) data = base.string() + ".dict";
        if (!fs::exists(data, ec)) {
            std::cerr << source.indexPath << ": no article file (" << base.string() << ".dict.dz or .dict); skipped\n";
            continue;
        }
        source.dataPath = data.string();
        QWLanguage red = source.from;
        QWLanguage green = source.to;
        QWUtilities::sortLanguages(red, green);
        Pair& pair = pairs["freedict-" + freedictCode(red) + "-" + freedictCode(green)];
        pair.sources.push_back(source);
        pair.inputs.push_back(source.indexPath);
        pair.inputs.push_back(data);
    }
    if (ec) {
        std::cerr << "freedict-convert: cannot list " << sourceDir.string() << ": " << ec.message() << "\n";
        return 1;
    }

    // The pairs that need converting, the largest first so that the threads finish together.
    struct Job {
        std::string name;
        Pair* pair = nullptr;
        uint64_t size = 0;
        std::string inputsRecord;
        // Results.
        bool ok = false;
        size_t files = 0;
        double seconds = 0;
        std::vector<FreedictStats> stats;
        std::vector<std::string> problems;
        std::string error;
    };
    std::vector<Job> jobs;
    int kept = 0;
    for (auto& named : pairs) {
        Pair& pair = named.second;
        std::vector<fs::path> inputs = pair.inputs;
        if (!self.empty()) inputs.push_back(self);  // a new converter may map differently
        if (!force && upToDate((outputDir / named.first).string(), inputs)) {
            std::cout << named.first << ".qwd: up to date\n";
            ++kept;
            continue;
        }
        // Forward direction first, so that the output reads in a fixed order.
        std::sort(pair.sources.begin(), pair.sources.end(),
                  [](FreedictSource const& a, FreedictSource const& b) { return a.name < b.name; });
        Job job;
        job.name = named.first;
        job.pair = &pair;
        job.inputsRecord = inputsRecord(inputs);
        for (fs::path const& input : pair.inputs) job.size += fs::file_size(input, ec);
        jobs.push_back(job);
    }
    std::vector<Job*> schedule;
    for (Job& job : jobs) schedule.push_back(&job);
    std::sort(schedule.begin(), schedule.end(), [](Job const* a, Job const* b) { return a->size > b->size; });

    // Each thread converts whole pairs with a compressor and tokenizer of its own; the engine's
    // objects share no state.
    std::atomic<size_t> next(0);
    auto work = [&]() {
        std::unique_ptr<QWCompressor> compressor(createModuleCompressor());
        for (size_t k; (k = next++) < schedule.size();) {
            Job& job = *schedule[k];
            auto const pairStart = std::chrono::steady_clock::now();
            if (!compressor) {
                job.error = "no compressor";
                continue;
            }
            job.ok = convertFreedictPair(job.pair->sources, (outputDir / job.name).string(), compressor.get(), job.stats,
                                         job.problems, job.files, job.error);
            job.seconds = secondsSince(pairStart);
        }
    };
    unsigned const threads = std::max(1u, std::min<unsigned>(jobCount, static_cast<unsigned>(schedule.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();

    int failed = 0;
    int converted = 0;
    for (Job const& job : jobs) {
        for (std::string const& problem : job.problems) std::cerr << problem << " (skipped)\n";
        for (FreedictStats const& s : job.stats) {
            std::printf("%s: %lu entries read, %lu terms written, %lu lines kept as plain text", s.name.c_str(), s.entries,
                        s.terms, s.plainLines);
            if (s.skipped) std::printf(", %lu index lines skipped", s.skipped);
            std::printf("\n");
        }
        if (!job.ok) {
            std::fprintf(stderr, "%s.qwd: not converted: %s\n", job.name.c_str(), job.error.c_str());
            ++failed;
            continue;
        }
        // Parts left from an earlier, larger conversion would be read as a second module.
        std::string const base = (outputDir / job.name).string();
        for (size_t part = job.files + 1; fs::exists(modulePartPath(base, part), ec); ++part)
            fs::remove(modulePartPath(base, part), ec);
        // Recorded as the inputs were when the conversion began: a source changed since then
        // converts again next time.
        std::ofstream record(recordPath(base), std::ios::binary | std::ios::trunc);
        record << job.inputsRecord << filesRecord(job.files);
        if (job.files == 1)
            std::printf("%s.qwd: written in %.1f s\n", job.name.c_str(), job.seconds);
        else
            std::printf("%s.qwd: written in %.1f s as %zu files (%s.qwd, %s-2.qwd ...): a part holds at most "
                        "1 GiB of terms\n",
                        job.name.c_str(), job.seconds, job.files, job.name.c_str(), job.name.c_str());
        ++converted;
    }
    std::printf("%d modules converted, %d up to date, %d failed; total time %.1f s\n", converted, kept, failed,
                secondsSince(start));
    return failed ? 1 : 0;
}
