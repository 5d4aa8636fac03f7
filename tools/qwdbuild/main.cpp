// qwdbuild SOURCE OUTPUT: builds a dictionary module from a module source (see --help).
#include "module_builder.h"
#include "qwcompressor.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << "usage: qwdbuild SOURCE OUTPUT.qwd\n\nBuilds a dictionary module from a module source.\n\n"
                  << kModuleSourceHelp;
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: qwdbuild SOURCE OUTPUT.qwd (qwdbuild --help describes the source)\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "qwdbuild: cannot read " << argv[1] << "\n";
        return 1;
    }
    ModuleSource source;
    std::string error;
    if (!parseModuleSource(in, source, error)) {
        std::cerr << "qwdbuild: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    if (!compressor || !buildModule(source, qwstring(argv[2]), compressor.get(), error)) {
        std::cerr << "qwdbuild: " << (compressor ? error : std::string("no compressor")) << "\n";
        return 1;
    }
    return 0;
}
