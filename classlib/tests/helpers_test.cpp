// Helpers: point fonts, GDI holders, the drag rectangle, splitter cursors, the file finder, the
// profile, and the OLE text data object.
#include "classlib/app.h"
#include "classlib/file_finder.h"
#include "classlib/gdi.h"
#include "classlib/ole.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(GdiTest, PointFontHeightIsMinusTenthsTimesDpiOver720)
{
    EXPECT_EQ(classlib::PointFontHeight(90, 96), -12);
    EXPECT_EQ(classlib::PointFontHeight(100, 120), -17);  // 16.67 rounds away
    EXPECT_EQ(classlib::PointFontHeight(80, 72), -8);

    classlib::Font font = classlib::CreatePointFont(90, L"DejaVu Sans");
    ASSERT_TRUE(font);
    LOGFONTW info{};
    ASSERT_NE(GetObjectW(font.Get(), sizeof info, &info), 0);
    classlib::WindowDC screen(nullptr);
    EXPECT_EQ(info.lfHeight, classlib::PointFontHeight(90, GetDeviceCaps(screen.Get(), LOGPIXELSY)));
    EXPECT_STREQ(info.lfFaceName, L"DejaVu Sans");
}

TEST(GdiTest, HoldersDeleteTheirObjectAndRestoreTheSelection)
{
    HFONT raw;
    {
        classlib::Font font = classlib::CreatePointFont(100, L"DejaVu Sans");
        raw = font.Get();
        classlib::Font moved = std::move(font);
        EXPECT_FALSE(font);
        EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_FONT));
        classlib::MemoryDC dc(nullptr);
        HGDIOBJ const before = GetCurrentObject(dc.Get(), OBJ_FONT);
        {
            classlib::SelectScope select(dc.Get(), moved.Get());
            EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_FONT), raw);
        }
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_FONT), before);
    }
    EXPECT_EQ(GetObjectType(raw), 0u);  // deleted with its holder
}

TEST(GdiTest, DragRectInvertsAndASecondDrawingRestores)
{
    classlib::WindowDC screen(nullptr);
    classlib::MemoryDC dc(screen.Get());
    classlib::Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), 16, 16));
    classlib::SelectScope select(dc.Get(), bitmap.Get());
    RECT const all{0, 0, 16, 16};
    classlib::Brush white(CreateSolidBrush(RGB(255, 255, 255)));
    FillRect(dc.Get(), &all, white.Get());
    RECT const bar{2, 4, 14, 8};
    classlib::DrawDragRect(dc.Get(), bar);
    int changed = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool const inside = x >= 2 && x < 14 && y >= 4 && y < 8;
            bool const differs = GetPixel(dc.Get(), x, y) != RGB(255, 255, 255);
            if (!inside) {
                EXPECT_FALSE(differs) << x << "," << y;
            }
            changed += differs ? 1 : 0;
        }
    }
    EXPECT_EQ(changed, 24);  // half of the 48 pixels: the half-tone pattern
    classlib::DrawDragRect(dc.Get(), bar);
    for (int y = 4; y < 8; ++y)
        for (int x = 2; x < 14; ++x) EXPECT_EQ(GetPixel(dc.Get(), x, y), RGB(255, 255, 255));
}

TEST(GdiTest, SplitterCursorsExistAndDiffer)
{
    HCURSOR const vertical = classlib::SplitterCursor(true);
    HCURSOR const horizontal = classlib::SplitterCursor(false);
    EXPECT_NE(vertical, nullptr);
    EXPECT_NE(horizontal, nullptr);
    EXPECT_NE(vertical, horizontal);
    EXPECT_EQ(classlib::SplitterCursor(true), vertical);  // made once
}

TEST(FileFinderTest, FindsMatchesWithTheirFolder)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    std::wstring const folder = std::wstring(temp) + L"classlib-finder";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (wchar_t const* name : {L"a.qwd", L"b.qwd", L"c.qwc"}) {
        HANDLE const file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    std::set<std::wstring> found;
    classlib::FileFinder finder(folder + L"/*.qwd");
    while (finder.Next()) {
        EXPECT_FALSE(finder.IsDirectory());
        found.insert(finder.FilePath());
    }
    EXPECT_EQ(found, (std::set<std::wstring>{folder + L"/a.qwd", folder + L"/b.qwd"}));
    EXPECT_FALSE(finder.Next());

    classlib::FileFinder none(folder + L"/missing/*.qwd");
    EXPECT_FALSE(none.Next());
    for (wchar_t const* name : {L"a.qwd", L"b.qwd", L"c.qwc"}) DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST(ProfileTest, WithoutAKeyReadsDefaultsAndWritesFail)
{
    classlib::App app;
    app.SetAppName(L"ClasslibTest");
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Font Size", 7), 7);
    EXPECT_EQ(app.GetProfileString(L"Settings", L"Font", L"fallback"), L"fallback");
    EXPECT_FALSE(app.WriteProfileInt(L"Settings", L"Font Size", 90));
    EXPECT_FALSE(app.WriteProfileString(L"Settings", L"Font", L"DejaVu Sans"));
}

TEST(ProfileTest, WritesAndReadsUnderTheRegistryKey)
{
    classlib::App app;
    app.SetAppName(L"ClasslibTest");
    app.SetRegistryKey(L"SorvoClasslibTests");
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Missing", 0), 0);
    EXPECT_EQ(app.GetProfileString(L"Settings", L"Missing"), L"");
    ASSERT_TRUE(app.WriteProfileInt(L"Settings", L"Font Size", -90));
    ASSERT_TRUE(app.WriteProfileString(L"Settings", L"Font", L"DejaVu Sans"));
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Font Size", 0), -90);
    EXPECT_EQ(app.GetProfileString(L"Settings", L"Font"), L"DejaVu Sans");
    // A string where an integer is expected reads as the default.
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Font", 5), 5);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\SorvoClasslibTests\\ClasslibTest\\Settings");
}

TEST(OleTest, TextDataObjectOffersUnicodeTextOnly)
{
    classlib::ComPtr<classlib::TextDataObject> data(classlib::TextDataObject::Create(L"Fran\u00E7ais"));
    ASSERT_TRUE(data);
    FORMATETC unicode{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC ansi{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&unicode), S_OK);
    EXPECT_NE(data->QueryGetData(&ansi), S_OK);
    std::wstring text;
    ASSERT_TRUE(classlib::TextFromDataObject(data.Get(), text));
    EXPECT_EQ(text, L"Fran\u00E7ais");
    EXPECT_FALSE(classlib::TextFromDataObject(nullptr, text));
}

TEST(OleTest, DropTargetRegistersOnAWindow)
{
    classlib::App app;
    ASSERT_TRUE(app.InitOle());
    HWND const window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    struct Target : classlib::DropTarget {};
    auto* target = new Target();
    ASSERT_TRUE(target->Register(window));
    EXPECT_EQ(target->Window(), window);
    EXPECT_FALSE(target->Register(window));  // once
    target->Revoke();
    EXPECT_EQ(target->Window(), nullptr);
    target->Release();
    DestroyWindow(window);
}

}  // namespace
