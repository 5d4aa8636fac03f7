// Sorvo's installer package: a Windows stub program with its files appended. The stub finds them
// through a fixed-size trailer at the very end of its own file (doc/installer-format.md):
//
//   [stub] then per file: [payload: payloadLength bytes][file name: nameLength bytes][trailer: 24 bytes]
//
//   trailer, big-endian:  magic "SVPK" (4) | version 1 (2) | kind (1) | index (1) | nameLength (2) |
//                         0 (2) | payloadLength (8) | CRC-32 of payload and name (4)
//
// `index` counts the files before this one: the last trailer tells how many files the package
// has, and each earlier file's trailer ends right where the next file's payload begins. A module
// package has one file; a program package has the program and the components it installs beside
// it (the word-capture server).
//
// Portable: the packer (a native tool), the stub and the tests share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace installer {

enum class PackageKind : std::uint8_t { Module = 1, Program = 2 };

constexpr std::size_t kTrailerSize = 24;
constexpr std::uint16_t kPackageVersion = 1;
constexpr std::size_t kMaxNameLength = 200;
constexpr std::size_t kMaxFiles = 8;

struct Trailer {
    PackageKind kind = PackageKind::Module;
    std::uint8_t index = 0;  // files before this one
    std::uint16_t nameLength = 0;
    std::uint64_t payloadLength = 0;
    std::uint32_t crc = 0;
};

enum class PackageError {
    None,
    TooShort,        // the file cannot hold a trailer
    BadMagic,        // no package trailer at the end
    BadVersion,      // a trailer of a version this code does not read
    BadKind,
    BadLength,       // the name and payload lengths do not fit inside the file
    BadName,         // not a plain file name (see IsPlainFileName)
    BadChecksum,     // payload or name damaged
    BadSequence,     // files missing, out of order, of mixed kinds or named twice; too many files
};

// A plain file name the installer may write: ASCII letters, digits, '.', '-' and '_', not
// starting with '.', 1 to kMaxNameLength bytes, no device name.
bool IsPlainFileName(std::string const& name);

// The CRC-32 (zlib's) of `length` bytes, continuing `crc` (0 to start).
std::uint32_t Crc32(std::uint32_t crc, void const* data, std::size_t length);

std::vector<unsigned char> EncodeTrailer(Trailer const& trailer);
// Reads the 24 trailer bytes of a file of `fileSize` bytes and checks that the lengths fit.
PackageError DecodeTrailer(unsigned char const* bytes, std::uint64_t fileSize, Trailer& trailer);

struct PackedFile {
    std::string name;
    std::vector<unsigned char> payload;
};

// stub + each file's payload, name and trailer. False when a name is not a plain file name or
// comes twice (without regard to case), or for no file, more than kMaxFiles, or a module package
// of more than one file.
bool Pack(std::vector<unsigned char> const& stub, PackageKind kind, std::vector<PackedFile> const& files,
          std::vector<unsigned char>& package);
// A package of one file.
bool Pack(std::vector<unsigned char> const& stub, PackageKind kind, std::string const& name,
          std::vector<unsigned char> const& payload, std::vector<unsigned char>& package);

struct UnpackedFile {
    std::string name;
    std::size_t payloadOffset = 0;
    std::size_t payloadLength = 0;
};

struct Unpacked {
    PackageKind kind = PackageKind::Module;
    std::vector<UnpackedFile> files;  // in package order
};

// Checks a whole package held in memory: every file's trailer, lengths, name and checksum, and
// that the files follow each other as their indexes say.
PackageError Unpack(unsigned char const* data, std::size_t size, Unpacked& out);

char const* Describe(PackageError error);

}  // namespace installer
