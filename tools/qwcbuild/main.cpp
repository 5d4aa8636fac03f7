// qwcbuild: reads the text form of a conjugation file and writes the ".qwc" file.
//
//   qwcbuild [--plain] <source.txt> <output.qwc>
//
// Segments are zlib-compressed unless --plain is given. The source format is described in
// qwapi/tests/support/conjugation_builder_source.h, the file format in doc/conjugation-format.md.
// Exit status: 0 written, 1 the source or the file was refused, 2 wrong arguments.
#include "conjugation_builder.h"
#include "conjugation_builder_source.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: qwcbuild [--plain] <source.txt> <output.qwc>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    bool compressed = true;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--plain") {
        compressed = false;
        first = 2;
    }
    if (argc - first != 2) return usage();
    std::string const sourcePath = argv[first];
    std::string const outputPath = argv[first + 1];

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qwcbuild: cannot read %s\n", sourcePath.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    conjugation::ConjugationSource source;
    std::string error;
    if (!conjugation::parseConjugationSource(text.str(), source, error)) {
        std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), error.c_str());
        return 1;
    }
    if (!conjugation::writeConjugationFile(outputPath, source, compressed, error)) {
        std::fprintf(stderr, "qwcbuild: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu classes, %zu verbs, %zu stemming models, %zu suffix models, %zu stems\n",
                outputPath.c_str(), source.classes.size(), source.verbs.size(), source.stemmingModels.size(),
                source.suffixModels.size(), source.stems.size());
    return 0;
}
