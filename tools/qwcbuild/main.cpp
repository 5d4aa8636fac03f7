// qwcbuild: reads the text form of a conjugation file and writes the ".qwc" file.
//
//   qwcbuild [--plain] [--derive] <source.txt> <output.qwc>
//
// Segments are zlib-compressed unless --plain is given. --derive adds the suffix models and the
// stems of irregular forms that follow from the verbs and classes (conjugation_builder_derive.h),
// as every real conjugation file needs them. The source format is described in
// qwapi/tests/support/conjugation_builder_source.h, the file format in doc/conjugation-format.md.
// Exit status: 0 written, 1 the source or the file was refused, 2 wrong arguments.
#include "conjugation_builder.h"
#include "conjugation_builder_derive.h"
#include "conjugation_builder_source.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: qwcbuild [--plain] [--derive] <source.txt> <output.qwc>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    bool compressed = true;
    bool derive = false;
    int first = 1;
    for (; first < argc; ++first) {
        std::string const option = argv[first];
        if (option == "--plain")
            compressed = false;
        else if (option == "--derive")
            derive = true;
        else
            break;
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
    bool const written = derive ? conjugation::writeDerivedConjugationFile(outputPath, source, compressed, error)
                                : conjugation::writeConjugationFile(outputPath, source, compressed, error);
    if (!written) {
        std::fprintf(stderr, "qwcbuild: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu classes, %zu verbs, %zu stemming models, %zu suffix models, %zu stems\n",
                outputPath.c_str(), source.classes.size(), source.verbs.size(), source.stemmingModels.size(),
                source.suffixModels.size(), source.stems.size());
    return 0;
}
