// sorvo-pack: appends files to the installer stub.
//
//   sorvo-pack <stub.exe> <module|program> <payload file> <output> [name] [--with <file>]...
//
// The installed file takes `name`, by default the payload's own file name. A program package
// carries more files with --with (the word-capture server), each under its own file name.
#include "package.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadFile(char const* path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string BaseName(std::string const& path)
{
    size_t const slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional, extra;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        if (argument == "--with" && i + 1 < argc) extra.push_back(argv[++i]);
        else positional.push_back(argument);
    }
    if (positional.size() != 4 && positional.size() != 5) {
        std::fprintf(stderr, "usage: sorvo-pack <stub.exe> <module|program> <payload> <output> [name] [--with <file>]...\n");
        return 2;
    }
    std::string const kindText = positional[1];
    if (kindText != "module" && kindText != "program") {
        std::fprintf(stderr, "sorvo-pack: the kind is \"module\" or \"program\"\n");
        return 2;
    }
    std::vector<unsigned char> stub;
    std::vector<installer::PackedFile> files(1);
    files[0].name = BaseName(positional.size() == 5 ? positional[4] : positional[2]);
    if (!ReadFile(positional[0].c_str(), stub) || !ReadFile(positional[2].c_str(), files[0].payload)) {
        std::fprintf(stderr, "sorvo-pack: cannot read the stub or the payload\n");
        return 1;
    }
    for (std::string const& path : extra) {
        files.push_back(installer::PackedFile{BaseName(path), {}});
        if (!ReadFile(path.c_str(), files.back().payload)) {
            std::fprintf(stderr, "sorvo-pack: cannot read %s\n", path.c_str());
            return 1;
        }
    }
    auto const kind = kindText == "module" ? installer::PackageKind::Module : installer::PackageKind::Program;
    std::vector<unsigned char> package;
    if (!installer::Pack(stub, kind, files, package)) {
        std::fprintf(stderr, "sorvo-pack: a name is no plain file name or comes twice, or a module has more files\n");
        return 1;
    }
    std::ofstream out(positional[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(package.data()), static_cast<std::streamsize>(package.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "sorvo-pack: cannot write %s\n", positional[3].c_str());
        return 1;
    }
    return 0;
}
