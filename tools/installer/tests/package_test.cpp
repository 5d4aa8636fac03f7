#include "package.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using installer::PackageError;
using installer::PackageKind;
using Bytes = std::vector<unsigned char>;

Bytes Text(std::string const& text) { return Bytes(text.begin(), text.end()); }

Bytes Packed(PackageKind kind = PackageKind::Module, std::string const& name = "en-fr.qwd",
             Bytes const& payload = Text("module bytes \x01\x02\xff"))
{
    Bytes package;
    EXPECT_TRUE(installer::Pack(Text("MZ stub"), kind, name, payload, package));
    return package;
}

TEST(InstallerPackage, RoundTripKeepsKindNameAndPayload)
{
    for (PackageKind kind : {PackageKind::Module, PackageKind::Program}) {
        Bytes payload(70000);
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>(i * 7);
        Bytes const package = Packed(kind, "Sorvo.exe", payload);
        ASSERT_EQ(package.size(), 7 + payload.size() + 9 + installer::kTrailerSize);
        installer::Unpacked out;
        ASSERT_EQ(installer::Unpack(package.data(), package.size(), out), PackageError::None);
        EXPECT_EQ(out.kind, kind);
        ASSERT_EQ(out.files.size(), 1u);
        EXPECT_EQ(out.files[0].name, "Sorvo.exe");
        EXPECT_EQ(out.files[0].payloadOffset, 7u);
        EXPECT_EQ(Bytes(package.begin() + 7, package.begin() + 7 + static_cast<long>(out.files[0].payloadLength)),
                  payload);
    }
}

TEST(InstallerPackage, EmptyPayloadIsAPackage)
{
    Bytes const package = Packed(PackageKind::Module, "empty.qwd", Bytes());
    installer::Unpacked out;
    ASSERT_EQ(installer::Unpack(package.data(), package.size(), out), PackageError::None);
    ASSERT_EQ(out.files.size(), 1u);
    EXPECT_EQ(out.files[0].payloadLength, 0u);
}

TEST(InstallerPackage, TrailerIsBigEndianAtTheEnd)
{
    Bytes const package = Packed(PackageKind::Program, "a.exe", Text("xyz"));
    unsigned char const* t = package.data() + package.size() - installer::kTrailerSize;
    EXPECT_EQ(std::string(t, t + 4), "SVPK");
    EXPECT_EQ(t[4], 0);
    EXPECT_EQ(t[5], 1);  // version
    EXPECT_EQ(t[6], 2);  // program
    EXPECT_EQ(t[7], 0);  // no file before it
    EXPECT_EQ(t[9], 5);  // name length
    EXPECT_EQ(t[19], 3); // payload length, low byte last
    uint32_t const crc = installer::Crc32(installer::Crc32(0, "xyz", 3), "a.exe", 5);
    EXPECT_EQ(t[20], crc >> 24);
    EXPECT_EQ(t[23], crc & 0xff);
}

TEST(InstallerPackage, DamagedPackagesAreRefused)
{
    struct Case {
        char const* name;
        std::function<void(Bytes&)> damage;
        PackageError expected;
    };
    size_t const trailer = installer::kTrailerSize;
    Case const cases[] = {
        {"flipped payload byte", [](Bytes& p) { p[8] ^= 0x20; }, PackageError::BadChecksum},
        {"flipped name byte", [trailer](Bytes& p) { p[p.size() - trailer - 2] ^= 0x01; }, PackageError::BadChecksum},
        {"cut trailer", [](Bytes& p) { p.resize(p.size() - 3); }, PackageError::BadMagic},
        {"shorter than a trailer", [](Bytes& p) { p.resize(10); }, PackageError::TooShort},
        {"payload length past the file",
         [trailer](Bytes& p) { p[p.size() - trailer + 12] = 0x7f; }, PackageError::BadLength},
        {"name length past the file",
         [trailer](Bytes& p) { p[p.size() - trailer + 8] = 0xff; }, PackageError::BadLength},
        {"zero name length", [trailer](Bytes& p) { p[p.size() - trailer + 9] = 0; }, PackageError::BadLength},
        {"unknown version", [trailer](Bytes& p) { p[p.size() - trailer + 5] = 9; }, PackageError::BadVersion},
        {"unknown kind", [trailer](Bytes& p) { p[p.size() - trailer + 6] = 7; }, PackageError::BadKind},
        {"name reaching out of the folder",
         [trailer](Bytes& p) { std::copy_n("..\\x.qwd", 9, p.end() - static_cast<long>(trailer) - 9); },
         PackageError::BadName},
    };
    for (Case const& c : cases) {
        Bytes package = Packed();
        c.damage(package);
        installer::Unpacked out;
        EXPECT_EQ(installer::Unpack(package.data(), package.size(), out), c.expected) << c.name;
    }
}

TEST(InstallerPackage, OnlyPlainFileNamesArePacked)
{
    struct Case {
        char const* name;
        bool plain;
    } const cases[] = {
        {"en-fr.qwd", true}, {"Sorvo.exe", true}, {"a_b-1.2", true}, {"", false}, {".hidden", false},
        {"..\\x.exe", false}, {"dir/x.qwd", false}, {"C:x", false}, {"con", false}, {"NUL.qwd", false},
        {"com1.txt", false}, {"lpt9", false}, {"com.qwd", true}, {"caf\xc3\xa9.qwd", false},
        {"x y.qwd", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(installer::IsPlainFileName(c.name), c.plain) << c.name;
        Bytes package;
        EXPECT_EQ(installer::Pack(Text("MZ"), PackageKind::Module, c.name, Text("p"), package), c.plain) << c.name;
    }
    EXPECT_FALSE(installer::IsPlainFileName(std::string(201, 'a')));
    EXPECT_TRUE(installer::IsPlainFileName(std::string(200, 'a')));
}

Bytes ProgramPackage()
{
    Bytes package;
    EXPECT_TRUE(installer::Pack(Text("MZ stub"), PackageKind::Program,
                                {{"Sorvo.exe", Text("MZ program")}, {"wordcapture.dll", Text("MZ capture server")}},
                                package));
    return package;
}

TEST(InstallerPackage, AProgramPackageCarriesItsComponents)
{
    Bytes const package = ProgramPackage();
    installer::Unpacked out;
    ASSERT_EQ(installer::Unpack(package.data(), package.size(), out), PackageError::None);
    EXPECT_EQ(out.kind, PackageKind::Program);
    ASSERT_EQ(out.files.size(), 2u);
    EXPECT_EQ(out.files[0].name, "Sorvo.exe");
    EXPECT_EQ(out.files[1].name, "wordcapture.dll");
    auto payload = [&](installer::UnpackedFile const& file) {
        return std::string(package.begin() + static_cast<long>(file.payloadOffset),
                           package.begin() + static_cast<long>(file.payloadOffset + file.payloadLength));
    };
    EXPECT_EQ(payload(out.files[0]), "MZ program");
    EXPECT_EQ(payload(out.files[1]), "MZ capture server");
    // The second file's trailer says one file comes before it.
    EXPECT_EQ(package[package.size() - installer::kTrailerSize + 7], 1);
}

TEST(InstallerPackage, DamagedFileSequencesAreRefused)
{
    size_t const trailer = installer::kTrailerSize;
    // The first file's trailer: the first magic in the package.
    auto firstTrailer = [](Bytes& p) {
        std::string const text(p.begin(), p.end());
        return static_cast<size_t>(text.find("SVPK"));
    };
    struct Case {
        char const* name;
        std::function<void(Bytes&)> damage;
        PackageError expected;
    } const cases[] = {
        {"first file's trailer damaged", [&](Bytes& p) { p[firstTrailer(p)] = 'X'; }, PackageError::BadSequence},
        {"first file's index wrong", [&](Bytes& p) { p[firstTrailer(p) + 7] = 1; }, PackageError::BadSequence},
        {"first file's kind differs", [&](Bytes& p) { p[firstTrailer(p) + 6] = 1; }, PackageError::BadSequence},
        {"first file cut away",
         [&](Bytes& p) { p.erase(p.begin(), p.begin() + static_cast<long>(firstTrailer(p) + trailer)); },
         PackageError::BadSequence},
        {"first file's payload damaged", [](Bytes& p) { p[8] ^= 1; }, PackageError::BadChecksum},
        {"index past the limit", [trailer](Bytes& p) { p[p.size() - trailer + 7] = 8; }, PackageError::BadSequence},
    };
    for (Case const& c : cases) {
        Bytes package = ProgramPackage();
        c.damage(package);
        installer::Unpacked out;
        EXPECT_EQ(installer::Unpack(package.data(), package.size(), out), c.expected) << c.name;
    }
    // A module package with an index of its own would install a file nobody listed.
    Bytes module = Packed();
    module[module.size() - trailer + 7] = 1;
    installer::Unpacked out;
    EXPECT_EQ(installer::Unpack(module.data(), module.size(), out), PackageError::BadSequence);
}

TEST(InstallerPackage, OnlySoundFileListsArePacked)
{
    Bytes package;
    EXPECT_FALSE(installer::Pack(Text("MZ"), PackageKind::Program, {}, package));
    EXPECT_FALSE(installer::Pack(Text("MZ"), PackageKind::Program, {{"a.exe", Text("1")}, {"A.EXE", Text("2")}}, package));
    EXPECT_FALSE(installer::Pack(Text("MZ"), PackageKind::Module, {{"a.qwd", Text("1")}, {"b.qwd", Text("2")}}, package));
    EXPECT_FALSE(installer::Pack(Text("MZ"), PackageKind::Program, std::vector<installer::PackedFile>(9, {"x", Text("")}),
                                 package));
    std::vector<installer::PackedFile> eight;
    for (int i = 0; i < 8; ++i) eight.push_back({"f" + std::to_string(i), Text("x")});
    EXPECT_TRUE(installer::Pack(Text("MZ"), PackageKind::Program, eight, package));
    installer::Unpacked out;
    ASSERT_EQ(installer::Unpack(package.data(), package.size(), out), PackageError::None);
    EXPECT_EQ(out.files.size(), 8u);
}

}  // namespace
