// The pieces of a capture that need no other program: the way a capture takes to a window, the
// checks on a reader's answer, the point's conversion and the helper link's names (the fault
// guard has a program of its own: faultguard_test.cpp).
#include "handoff.h"
#include "helperlink.h"
#include "route.h"
#include "hooksend.h"
#include "readpoint.h"

#include <gtest/gtest.h>
#include <wincrypt.h>

#include <memory>
#include <string>

namespace {

using namespace wordcapture;

TEST(CaptureRoute, EntersTheTargetWhereItCanAndReadsFromOutsideElse)
{
    USHORT const own = kOwnBits == 64 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
    USHORT const other = kOwnBits == 64 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
    USHORT const arm64 = 0xAA64;  // IMAGE_FILE_MACHINE_ARM64
    USHORT const arm = IMAGE_FILE_MACHINE_ARMNT;
    struct Case {
        char const* name;
        RouteFacts facts;  // own thread, own process, the target's machine, reader here, helper here
        Route expected;
    };
    Case const cases[] = {
        {"a window of the calling thread", {true, true, 0, false, false}, Route::kInProcess},
        {"another thread of this program", {false, true, own, true, true}, Route::kOutside},
        {"another program of this size", {false, false, own, true, false}, Route::kHook},
        {"... without the reader", {false, false, own, false, true}, Route::kOutside},
        {"another program of the other size", {false, false, other, true, true}, Route::kHelper},
        {"... without the helper", {false, false, other, true, false}, Route::kOutside},
        {"a program whose machine cannot be told", {false, false, 0, true, true}, Route::kOutside},
        {"a native ARM64 program", {false, false, arm64, true, true}, Route::kOutside},
        {"a 32-bit ARM program", {false, false, arm, true, true}, Route::kOutside},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(static_cast<int>(ChooseRoute(c.facts)), static_cast<int>(c.expected)) << c.name;
    }
}

// The SHA-256 of a file's bytes in lower-case hexadecimal, or empty when it cannot be read. (The
// headers name the hash only for systems past the one this tree targets.)
std::wstring FileSha256(std::wstring const& path)
{
    ALG_ID const sha256 = ALG_CLASS_HASH | ALG_TYPE_ANY | 12;
    std::wstring hex;
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return hex;
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    if (CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
        CryptCreateHash(provider, sha256, 0, 0, &hash)) {
        unsigned char buffer[65536];
        DWORD got = 0;
        bool ok = true;
        while (ok && ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
            ok = CryptHashData(hash, buffer, got, 0) != FALSE;
        BYTE digest[32] = {};
        DWORD length = sizeof digest;
        if (ok && CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0) && length == sizeof digest) {
            for (BYTE byte : digest) {
                hex += L"0123456789abcdef"[byte >> 4];
                hex += L"0123456789abcdef"[byte & 15];
            }
        }
    }
    if (hash) CryptDestroyHash(hash);
    if (provider) CryptReleaseContext(provider, 0);
    CloseHandle(file);
    return hex;
}

TEST(CaptureRoute, ReadersAndHelpersAreNamedByTheirSize)
{
    EXPECT_STREQ(HelperFileName(32), L"wordhelper32.exe");
    EXPECT_STREQ(HelperFileName(64), L"wordhelper64.exe");
    wchar_t path[MAX_PATH] = {};
    std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    folder.erase(folder.find_last_of(L"\\/") + 1);
    // A reader's version is the start of its own SHA-256, so a reader that changed in any way has
    // a new name. The build put the reader of this size under that name beside the tests as beside
    // the server; the 32-bit build also the 64-bit one, and the 64-bit build makes no 32-bit one.
    for (int const bits : {32, 64}) {
        std::wstring const name = ReaderFileName(bits);
        if (bits != kOwnBits && kOwnBits == 64) {
            EXPECT_EQ(name, L"") << bits;
            continue;
        }
        std::wstring const prefix = L"wordreader" + std::to_wstring(bits) + L"-";
        ASSERT_EQ(name.size(), prefix.size() + 16 + 4) << bits;
        EXPECT_EQ(name.substr(0, prefix.size()), prefix);
        EXPECT_EQ(name.substr(name.size() - 4), L".dll");
        std::wstring const hash = FileSha256(folder + name);
        ASSERT_EQ(hash.size(), 64u) << "no reader beside the tests at " << bits << " bits";
        EXPECT_EQ(name.substr(prefix.size(), 16), hash.substr(0, 16)) << bits;
    }
}

// A hand-off as a well-behaved reader leaves it, answering `word`.
std::unique_ptr<HandOff> Answered(DWORD cookie, std::wstring const& word)
{
    auto handOff = std::make_unique<HandOff>();
    *handOff = HandOff{};
    handOff->magic = kHandOffMagic;
    handOff->cookie = cookie;
    handOff->answered = 1;
    handOff->result = S_OK;
    handOff->length = static_cast<DWORD>(word.size());
    word.copy(handOff->text, word.size());
    return handOff;
}

TEST(HandOffAnswer, TakesOnlyAWellFormedAnswerToThisCapture)
{
    struct Case {
        char const* name;
        void (*spoil)(HandOff&);
        Answer expected;
        wchar_t const* word;
    };
    Case const cases[] = {
        {"a word", [](HandOff&) {}, Answer::kWord, L"beta"},
        {"no word at the point", [](HandOff& h) { h.length = 0; }, Answer::kWord, L""},
        {"not answered", [](HandOff& h) { h.answered = 0; }, Answer::kNone, L""},
        {"answered with another value", [](HandOff& h) { h.answered = 2; }, Answer::kNone, L""},
        {"another capture's cookie", [](HandOff& h) { h.cookie = 8; }, Answer::kNone, L""},
        {"no magic", [](HandOff& h) { h.magic = 0; }, Answer::kNone, L""},
        {"longer than the section", [](HandOff& h) { h.length = kHandOffCapacity + 1; }, Answer::kNone, L""},
        {"as long as the section", [](HandOff& h) { h.length = kHandOffCapacity; }, Answer::kWord, nullptr},
        {"a huge length", [](HandOff& h) { h.length = 0xFFFFFFFFu; }, Answer::kNone, L""},
        {"the window gone",
         [](HandOff& h) { h.result = static_cast<LONG>(HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE)); },
         Answer::kWindowGone, L""},
        {"the reader failed", [](HandOff& h) { h.result = static_cast<LONG>(E_UNEXPECTED); }, Answer::kNone, L""},
        {"a success other than S_OK", [](HandOff& h) { h.result = S_FALSE; }, Answer::kNone, L""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HandOff> const handOff = Answered(7, L"beta");
        c.spoil(*handOff);
        std::wstring word = L"unset";
        EXPECT_EQ(static_cast<int>(ReadAnswer(*handOff, 7, word)), static_cast<int>(c.expected));
        if (c.word) {
            EXPECT_EQ(word, c.word);
        } else {
            EXPECT_EQ(word.size(), kHandOffCapacity);
        }
    }
}

TEST(HandOffAnswer, NamesTheSectionAfterTheServerAndTheCapture)
{
    EXPECT_EQ(HandOffName(1234, 56789), L"Local\\SorvoWordCapture.1234.56789");
    EXPECT_EQ(HandOffName(0xFFFFFFFFu, 1), L"Local\\SorvoWordCapture.4294967295.1");
}

}  // namespace

namespace {

// A display scaled to 150 %: the target's coordinates are physical pixels (a DPI-aware program)
// or two thirds of them (one that declares no awareness), as the system's conversion says.
BOOL WINAPI PhysicalToScaled(HWND, LPPOINT point)
{
    point->x = point->x * 2 / 3;
    point->y = point->y * 2 / 3;
    return TRUE;
}
BOOL WINAPI NoConversion(HWND, LPPOINT) { return FALSE; }

TEST(ReadPoint, TheReaderTakesThePointIntoItsWindowsCoordinates)
{
    HWND const window = GetDesktopWindow();
    struct Case {
        char const* name;
        wordcapture::PointConversion convert;
        HWND window;
        POINT expected;
    };
    Case const cases[] = {
        {"a target that declares no awareness", &PhysicalToScaled, window, {600, 300}},
        {"the conversion failing", &NoConversion, window, {900, 450}},
        {"a system without the conversion", nullptr, window, {900, 450}},
        {"no window to convert through", &PhysicalToScaled, nullptr, {900, 450}},
    };
    for (Case const& c : cases) {
        POINT const at = wordcapture::ConvertPoint(c.convert, c.window, POINT{900, 450});
        EXPECT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_EQ(at.y, c.expected.y) << c.name;
    }
    // Where nothing scales (here, under Wine), both sides' conversions leave the point as it is.
    POINT const physical = wordcapture::PhysicalPoint(POINT{123, 45});
    POINT const target = wordcapture::TargetPoint(window, physical);
    EXPECT_EQ(target.x, 123);
    EXPECT_EQ(target.y, 45);
}

}  // namespace

namespace {

// A named object made under one of the helper link's names before the link makes it: a program
// that did so could feed the helper requests or read them. The link refuses it as the hand-off
// refuses a section that exists, and starts no helper.
TEST(HelperLinkNames, RefusesAnObjectSomeoneElseMadeFirst)
{
    wchar_t path[MAX_PATH] = {};
    std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    folder.erase(folder.find_last_of(L"\\/") + 1);
    std::wstring const helper = folder + HelperFileName(kOwnBits);
    ASSERT_NE(GetFileAttributesW(helper.c_str()), INVALID_FILE_ATTRIBUTES);
    for (wchar_t const* part : {L"control", L"request", L"done"}) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(part[0]));
        std::wstring const name = HelperObjectName(GetCurrentProcessId(), kOwnBits, part);
        HANDLE const first =
            part[0] == L'c'
                ? CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HelperControl), name.c_str())
                : CreateEventW(nullptr, FALSE, FALSE, name.c_str());
        ASSERT_NE(first, nullptr);
        {
            HelperLink link(helper, kOwnBits);
            EXPECT_FALSE(link.Start());
            EXPECT_EQ(link.Process(), nullptr);
        }
        CloseHandle(first);
    }
    // Once the names are free again the link starts its helper. The helper ends with the link: one
    // still starting when its link went would take the names of the next link of this process
    // (another test's) and answer that link's requests in place of its own helper.
    HANDLE started = nullptr;
    {
        HelperLink link(helper, kOwnBits);
        ASSERT_TRUE(link.Start());
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), link.Process(), GetCurrentProcess(), &started, SYNCHRONIZE,
                                    FALSE, 0));
    }
    EXPECT_EQ(WaitForSingleObject(started, 10000), WAIT_OBJECT_0);
    CloseHandle(started);
}

}  // namespace
