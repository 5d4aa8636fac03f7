// A small dictd dictionary written by the tests: articles in plain text become a ".index" and a
// ".dict", optionally compressed with the Debian dictzip tool, in a folder of the test's own.
#ifndef FREEDICT_TESTS_FREEDICT_FIXTURE_H
#define FREEDICT_TESTS_FREEDICT_FIXTURE_H

#include "freedictmodule.h"

#include "qwterm.h"

#include <string>
#include <vector>

struct FixtureArticle {
    std::string key;   // the index headword
    std::string text;  // the article, lines ended by "\n"
};

// dictd's base-64 digits of a number.
std::string dictdNumber(uint64_t value);

// A fresh folder for one test (under the working directory, named after the running test).
std::string fixtureFolder();

// Writes folder/freedict-NAME.index and .dict; with extraIndexLines appended verbatim to the
// index. Returns the source description (languages from NAME, e.g. "eng-fra").
FreedictSource writeDictd(std::string const& folder, std::string const& name, std::vector<FixtureArticle> const& articles,
                          std::string const& extraIndexLines = std::string());

// Compresses source's .dict with the dictzip tool into .dict.dz (the .dict goes); false when
// the tool fails.
bool dictzipSource(FreedictSource& source);

// Every term of the module file, each printed as QWTerm::print writes it.
std::string readModule(std::string const& path);

std::string readBytes(std::string const& path);
void writeBytes(std::string const& path, std::string const& bytes);

#endif
