// skinbuild: turns a folder of BMP/TGA images and a plain-text description into a skin file,
// and prints a skin as a description (--dump).
#include "skindescription.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Usage(FILE* to)
{
    std::fprintf(to,
                 "usage: skinbuild <description> <skin.smf>     build a skin (images next to the description)\n"
                 "       skinbuild --dump <skin.smf> <folder>   write <folder>/skin.txt and the images\n"
                 "       skinbuild --help\n\n%s",
                 kSkinDescriptionHelp);
    return to == stdout ? 0 : 2;
}

std::string FolderOf(std::string const& path)
{
    std::size_t const slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Usage(stdout);
    if (argc == 4 && std::strcmp(argv[1], "--dump") == 0) {
        SkinDataManager skin;
        if (!skin.LoadFromFile(argv[2])) {
            std::fprintf(stderr, "skinbuild: %s: not a readable skin (error %u)\n", argv[2], skin.ErrorCode());
            return 1;
        }
        std::string text, error;
        if (!WriteSkinDescription(skin, argv[3], text, error)) {
            std::fprintf(stderr, "skinbuild: %s\n", error.c_str());
            return 1;
        }
        std::ofstream out(std::string(argv[3]) + "/skin.txt", std::ios::binary);
        out << text;
        return out ? 0 : 1;
    }
    if (argc != 3 || argv[1][0] == '-') return Usage(stderr);

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "skinbuild: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string const text((std::istreambuf_iterator<char>(in)), {});
    SkinDataManager skin;
    std::string error;
    std::vector<std::uint8_t> container;
    if (!ReadSkinDescription(text, FolderOf(argv[1]), skin, error) || !BuildSkinContainer(skin, container, error)) {
        std::fprintf(stderr, "skinbuild: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<char const*>(container.data()), static_cast<std::streamsize>(container.size()));
    if (!out) {
        std::fprintf(stderr, "skinbuild: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
