// sorvo-pack: appends a payload to the installer stub.
//
//   sorvo-pack <stub.exe> <module|program> <payload file> <output> [name]
//
// The installed file takes `name`, by default the payload's own file name.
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: sorvo-pack <stub.exe> <module|program> <payload> <output> [name]\n");
        return 2;
    }
    std::string const kindText = argv[2];
    if (kindText != "module" && kindText != "program") {
        std::fprintf(stderr, "sorvo-pack: the kind is \"module\" or \"program\"\n");
        return 2;
    }
    std::string name = argc == 6 ? argv[5] : argv[3];
    name = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);

    std::vector<unsigned char> stub, payload, package;
    if (!ReadFile(argv[1], stub) || !ReadFile(argv[3], payload)) {
        std::fprintf(stderr, "sorvo-pack: cannot read the stub or the payload\n");
        return 1;
    }
    auto const kind = kindText == "module" ? installer::PackageKind::Module : installer::PackageKind::Program;
    if (!installer::Pack(stub, kind, name, payload, package)) {
        std::fprintf(stderr, "sorvo-pack: \"%s\" is not a plain file name\n", name.c_str());
        return 1;
    }
    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(package.data()), static_cast<std::streamsize>(package.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "sorvo-pack: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
