// Conjugation files for tests: source text in, file path out, failures reported to GoogleTest.
#include "conjugation_builder_fixture.h"

#include <gtest/gtest.h>

namespace conjugation {

std::string fixturePath(std::string const& name)
{
    std::string prefix = "qwc_";
    if (::testing::TestInfo const* test = ::testing::UnitTest::GetInstance()->current_test_info())
        prefix += std::string(test->test_suite_name()) + "_" + test->name() + "_";
    for (char& c : prefix) {
        if (c == '/') c = '_';  // parameterised test names hold slashes
    }
    return ::testing::TempDir() + prefix + name;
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
