#include "package.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace installer {

namespace {

constexpr unsigned char kMagic[4] = {'S', 'V', 'P', 'K'};

void PutBig(std::vector<unsigned char>& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint64_t GetBig(unsigned char const* in, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | in[i];
    return value;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsPlainFileName(std::string const& name)
{
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    for (char c : name) {
        bool const ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    std::string base = name.substr(0, name.find('.'));
    std::transform(base.begin(), base.end(), base.begin(), Lower);
    for (char const* device : {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"})
        if (base == device) return false;
    if (base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) && base[3] >= '0' &&
        base[3] <= '9')
        return false;
    return true;
}

std::uint32_t Crc32(std::uint32_t crc, void const* data, std::size_t length)
{
    auto const* bytes = static_cast<Bytef const*>(data);
    uLong value = crc;
    // zlib takes a 32-bit length; feed large buffers in slices.
    while (length > 0) {
        uInt const slice = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        value = crc32(value, bytes, slice);
        bytes += slice;
        length -= slice;
    }
    return static_cast<std::uint32_t>(value);
}

std::vector<unsigned char> EncodeTrailer(Trailer const& trailer)
{
    std::vector<unsigned char> out(kMagic, kMagic + 4);
    PutBig(out, kPackageVersion, 2);
    out.push_back(static_cast<unsigned char>(trailer.kind));
    out.push_back(trailer.index);
    PutBig(out, trailer.nameLength, 2);
    PutBig(out, 0, 2);
    PutBig(out, trailer.payloadLength, 8);
    PutBig(out, trailer.crc, 4);
    return out;
}

PackageError DecodeTrailer(unsigned char const* bytes, std::uint64_t fileSize, Trailer& trailer)
{
    if (fileSize < kTrailerSize) return PackageError::TooShort;
    if (std::memcmp(bytes, kMagic, 4) != 0) return PackageError::BadMagic;
    if (GetBig(bytes + 4, 2) != kPackageVersion) return PackageError::BadVersion;
    unsigned const kind = bytes[6];
    if (kind != static_cast<unsigned>(PackageKind::Module) && kind != static_cast<unsigned>(PackageKind::Program))
        return PackageError::BadKind;
    trailer.kind = static_cast<PackageKind>(kind);
    trailer.index = bytes[7];
    trailer.nameLength = static_cast<std::uint16_t>(GetBig(bytes + 8, 2));
    trailer.payloadLength = GetBig(bytes + 12, 8);
    trailer.crc = static_cast<std::uint32_t>(GetBig(bytes + 20, 4));
    // Compare against what is left before trusting either length (no sum that could overflow).
    std::uint64_t const room = fileSize - kTrailerSize;
    if (trailer.nameLength == 0 || trailer.nameLength > kMaxNameLength || trailer.nameLength > room)
        return PackageError::BadLength;
    if (trailer.payloadLength > room - trailer.nameLength) return PackageError::BadLength;
    return PackageError::None;
}

namespace {

bool SameNameNoCase(std::string const& a, std::string const& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

bool Pack(std::vector<unsigned char> const& stub, PackageKind kind, std::vector<PackedFile> const& files,
          std::vector<unsigned char>& package)
{
    if (files.empty() || files.size() > kMaxFiles || (kind == PackageKind::Module && files.size() != 1)) return false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!IsPlainFileName(files[i].name)) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (SameNameNoCase(files[i].name, files[j].name)) return false;
    }
    package = stub;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PackedFile const& file = files[i];
        Trailer trailer;
        trailer.kind = kind;
        trailer.index = static_cast<std::uint8_t>(i);
        trailer.nameLength = static_cast<std::uint16_t>(file.name.size());
        trailer.payloadLength = file.payload.size();
        trailer.crc = Crc32(Crc32(0, file.payload.data(), file.payload.size()), file.name.data(), file.name.size());
        package.insert(package.end(), file.payload.begin(), file.payload.end());
        package.insert(package.end(), file.name.begin(), file.name.end());
        std::vector<unsigned char> const tail = EncodeTrailer(trailer);
        package.insert(package.end(), tail.begin(), tail.end());
    }
    return true;
}

bool Pack(std::vector<unsigned char> const& stub, PackageKind kind, std::string const& name,
          std::vector<unsigned char> const& payload, std::vector<unsigned char>& package)
{
    return Pack(stub, kind, std::vector<PackedFile>{PackedFile{name, payload}}, package);
}

PackageError Unpack(unsigned char const* data, std::size_t size, Unpacked& out)
{
    out = Unpacked();
    if (size < kTrailerSize) return PackageError::TooShort;
    // From the end: each file's trailer, then its name and payload; the bytes before them end
    // with the previous file's trailer, down to the file of index 0.
    std::size_t end = size;
    std::vector<UnpackedFile> files;
    for (int expected = -1;;) {
        Trailer trailer;
        PackageError const error =
            end < kTrailerSize ? PackageError::BadSequence : DecodeTrailer(data + end - kTrailerSize, end, trailer);
        if (error != PackageError::None) return files.empty() ? error : PackageError::BadSequence;
        if (expected < 0) {
            if (trailer.index >= kMaxFiles || (trailer.kind == PackageKind::Module && trailer.index != 0))
                return PackageError::BadSequence;
            expected = trailer.index;
            out.kind = trailer.kind;
        } else if (trailer.index != expected || trailer.kind != out.kind) {
            return PackageError::BadSequence;
        }
        std::size_t const nameOffset = end - kTrailerSize - trailer.nameLength;
        std::size_t const payloadOffset = nameOffset - static_cast<std::size_t>(trailer.payloadLength);
        std::string const name(reinterpret_cast<char const*>(data + nameOffset), trailer.nameLength);
        if (!IsPlainFileName(name)) return PackageError::BadName;
        std::uint32_t const crc = Crc32(Crc32(0, data + payloadOffset, static_cast<std::size_t>(trailer.payloadLength)),
                                        name.data(), name.size());
        if (crc != trailer.crc) return PackageError::BadChecksum;
        for (UnpackedFile const& later : files)
            if (SameNameNoCase(later.name, name)) return PackageError::BadSequence;
        files.push_back(UnpackedFile{name, payloadOffset, static_cast<std::size_t>(trailer.payloadLength)});
        if (expected == 0) break;
        --expected;
        end = payloadOffset;
    }
    out.files.assign(files.rbegin(), files.rend());
    return PackageError::None;
}

char const* Describe(PackageError error)
{
    switch (error) {
    case PackageError::None: return "ok";
    case PackageError::TooShort: return "too short for a package";
    case PackageError::BadMagic: return "no package trailer";
    case PackageError::BadVersion: return "unknown package version";
    case PackageError::BadKind: return "unknown package kind";
    case PackageError::BadLength: return "lengths do not fit the file";
    case PackageError::BadName: return "not a plain file name";
    case PackageError::BadChecksum: return "checksum mismatch";
    case PackageError::BadSequence: return "files missing, out of order or named twice";
    }
    return "?";
}

}  // namespace installer
