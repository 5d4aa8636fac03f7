// Small conjugation files for the engine's tests, written from the text form of
// conjugation_builder_source.h into the test program's temporary folder.
//
// Every path is unique to the running process and test case, so test processes running side by
// side (also those of other build trees) never write the same file.
#ifndef CONJUGATION_BUILDER_FIXTURE_H
#define CONJUGATION_BUILDER_FIXTURE_H

#include "conjugation_builder.h"
#include "conjugation_builder_source.h"

#include <string>

namespace conjugation {

// A path for the current test case's file called name (UTF-8, name may hold any letters). A file
// written there is removed when the test process ends.
std::string fixturePath(std::string const& name);

// The nine segments of a source text; a test failure when the text is refused.
Segments fixtureSegments(std::string const& sourceText);

// Writes segments at fixturePath(name) and returns the path; a test failure when writing fails.
std::string writeSegmentsFixture(std::string const& name, Segments const& segments, bool compressed = true);

// fixtureSegments, then writeSegmentsFixture.
std::string writeConjugationFixture(std::string const& name, std::string const& sourceText, bool compressed = true);

}  // namespace conjugation

#endif
