// Sorvo's installer package: a Windows stub program with a payload appended. The stub finds the
// payload through a fixed-size trailer at the very end of its own file (doc/installer-format.md):
//
//   [stub][payload: payloadLength bytes][file name: nameLength bytes of UTF-8][trailer: 24 bytes]
//
//   trailer, big-endian:  magic "SVPK" (4) | version 1 (2) | kind (1) | 0 (1) | nameLength (2) |
//                         0 (2) | payloadLength (8) | CRC-32 of payload and name (4)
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

struct Trailer {
    PackageKind kind = PackageKind::Module;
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
};

// A plain file name the installer may write: ASCII letters, digits, '.', '-' and '_', not
// starting with '.', 1 to kMaxNameLength bytes, no device name.
bool IsPlainFileName(std::string const& name);

// The CRC-32 (zlib's) of `length` bytes, continuing `crc` (0 to start).
std::uint32_t Crc32(std::uint32_t crc, void const* data, std::size_t length);

std::vector<unsigned char> EncodeTrailer(Trailer const& trailer);
// Reads the 24 trailer bytes of a file of `fileSize` bytes and checks that the lengths fit.
PackageError DecodeTrailer(unsigned char const* bytes, std::uint64_t fileSize, Trailer& trailer);

// stub + payload + name + trailer. False when the name is not a plain file name.
bool Pack(std::vector<unsigned char> const& stub, PackageKind kind, std::string const& name,
          std::vector<unsigned char> const& payload, std::vector<unsigned char>& package);

struct Unpacked {
    PackageKind kind = PackageKind::Module;
    std::string name;
    std::size_t payloadOffset = 0;
    std::size_t payloadLength = 0;
};

// Checks a whole package held in memory: trailer, lengths, name and checksum.
PackageError Unpack(unsigned char const* data, std::size_t size, Unpacked& out);

char const* Describe(PackageError error);

}  // namespace installer
