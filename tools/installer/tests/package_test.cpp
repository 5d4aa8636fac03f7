#include "package.h"

#include <gtest/gtest.h>

#include <functional>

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
        EXPECT_EQ(out.name, "Sorvo.exe");
        EXPECT_EQ(out.payloadOffset, 7u);
        EXPECT_EQ(Bytes(package.begin() + 7, package.begin() + 7 + static_cast<long>(out.payloadLength)), payload);
    }
}

TEST(InstallerPackage, EmptyPayloadIsAPackage)
{
    Bytes const package = Packed(PackageKind::Module, "empty.qwd", Bytes());
    installer::Unpacked out;
    EXPECT_EQ(installer::Unpack(package.data(), package.size(), out), PackageError::None);
    EXPECT_EQ(out.payloadLength, 0u);
}

TEST(InstallerPackage, TrailerIsBigEndianAtTheEnd)
{
    Bytes const package = Packed(PackageKind::Program, "a.exe", Text("xyz"));
    unsigned char const* t = package.data() + package.size() - installer::kTrailerSize;
    EXPECT_EQ(std::string(t, t + 4), "SVPK");
    EXPECT_EQ(t[4], 0);
    EXPECT_EQ(t[5], 1);  // version
    EXPECT_EQ(t[6], 2);  // program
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

}  // namespace
