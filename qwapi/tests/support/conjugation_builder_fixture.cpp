// Conjugation files for tests: source text in, file path out, failures reported to GoogleTest.
#include "conjugation_builder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>

namespace conjugation {

namespace {

// A token of this process: test programs of several build trees share one temporary folder.
std::string const& processToken()
{
    static std::string const token = [] {
        std::random_device device;
        auto const now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        return std::to_string(device() ^ static_cast<unsigned>(now) ^ static_cast<unsigned>(now >> 32));
    }();
    return token;
}

// The files this process wrote, removed when it ends.
class WrittenFiles {
public:
    ~WrittenFiles()
    {
        for (std::string const& path : mPaths) std::remove(path.c_str());
    }
    void add(std::string const& path) { mPaths.insert(path); }

private:
    std::set<std::string> mPaths;
};

WrittenFiles& writtenFiles()
{
    static WrittenFiles files;
    return files;
}

}  // namespace

std::string fixturePath(std::string const& name)
{
    std::string prefix = "qwc" + processToken() + "_";
    if (::testing::TestInfo const* test = ::testing::UnitTest::GetInstance()->current_test_info())
        prefix += std::string(test->test_suite_name()) + "_" + test->name() + "_";
    for (char& c : prefix) {
        if (c == '/') c = '_';  // parameterised test names hold slashes
    }
    // Whoever asks for a path may write the file: every path handed out is removed at the end.
    std::string path = ::testing::TempDir() + prefix + name;
    writtenFiles().add(path);
    return path;
}

Segments fixtureSegments(std::string const& sourceText)
{
    ConjugationSource source;
    std::string error;
    Segments segments;
    if (!parseConjugationSource(sourceText, source, error) || !buildConjugationSegments(source, segments, error))
        ADD_FAILURE() << "conjugation source refused: " << error;
    return segments;
}

std::string writeSegmentsFixture(std::string const& name, Segments const& segments, bool compressed)
{
    std::string const path = fixturePath(name);
    std::string error;
    if (!writeContainerFile(path, segments, compressed, error)) ADD_FAILURE() << error;
    return path;
}

std::string writeConjugationFixture(std::string const& name, std::string const& sourceText, bool compressed)
{
    return writeSegmentsFixture(name, fixtureSegments(sourceText), compressed);
}

}  // namespace conjugation
