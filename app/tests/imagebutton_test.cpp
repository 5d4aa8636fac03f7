// The themed image button and the visual-styles loader: the loader's fallbacks without a
// library, the system library under Wine (no theme active: the platform draws), and the themed
// path through a recording stand-in library (app/tests/themestub) put in the library's place.
// Nothing here relies on the platform button sending NM_CUSTOMDRAW: the tests send it to the
// button's parent, which reflects it to the button.
#include "cimagebuttonwithstyle.h"
#include "cvisualstylesloader.h"
#include "frame_test_support.h"
#include "themestub/themestub_client.h"

#include "classlib/gdi.h"

#include <gtest/gtest.h>

#include <vssym32.h>

#include <string>
#include <vector>

using frame_test::CountObjects;
using frame_test::ObjectCounts;
using themestub::ThemeStub;

namespace {

class ButtonHost : public classlib::Window {};

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub_.Load());
        stub_.reset(TRUE, TRUE, TRUE, 3);
        previous_ = CVisualStylesLoader::ReplaceModule(stub_.module);
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 340, 240},
                                   nullptr, 0));
    }
    void TearDown() override
    {
        button_.reset();
        host_.Destroy();
        CVisualStylesLoader::ReplaceModule(previous_);
        if (stub_.module) FreeLibrary(stub_.module);
    }

    // A child button 40 x 30 with `style`, taken over by a CImageButtonWithStyle.
    HWND MakeButton(DWORD style)
    {
        button_.reset();
        if (HWND const old = GetDlgItem(host_.Handle(), 1007)) DestroyWindow(old);
        HWND const window = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | style, 10, 10, 40, 30,
                                            host_.Handle(), reinterpret_cast<HMENU>(1007), nullptr, nullptr);
        button_ = std::make_unique<CImageButtonWithStyle>();
        EXPECT_TRUE(button_->Subclass(window));
        return window;
    }

    // NM_CUSTOMDRAW of `stage` sent to the parent, as the platform would; the parent's answer.
    LRESULT Draw(DWORD stage, UINT itemState = 0, HDC dc = nullptr, RECT rect = RECT{0, 0, 40, 30})
    {
        NMCUSTOMDRAW draw{};
        draw.hdr.hwndFrom = button_->Handle();
        draw.hdr.idFrom = 1007;
        draw.hdr.code = NM_CUSTOMDRAW;
        draw.dwDrawStage = stage;
        draw.uItemState = itemState;
        draw.rc = rect;
        classlib::WindowDC screen(button_->Handle());
        draw.hdc = dc ? dc : screen.Get();
        return SendMessageW(host_.Handle(), WM_NOTIFY, 1007, reinterpret_cast<LPARAM>(&draw));
    }

    ThemeStub stub_;
    HMODULE previous_ = nullptr;
    ButtonHost host_;
    std::unique_ptr<CImageButtonWithStyle> button_;
};

HICON MakeIcon(int width, int height, bool colour)
{
    HDC const screen = GetDC(nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    // Without a colour bitmap the mask holds the AND and the XOR halves: twice the height.
    info.hbmMask = CreateBitmap(width, colour ? height : 2 * height, 1, 1, nullptr);
    info.hbmColor = colour ? CreateCompatibleBitmap(screen, width, height) : nullptr;
    HICON const icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    ReleaseDC(nullptr, screen);
    return icon;
}

HBITMAP MakeBitmap(int width, int height, COLORREF colour)
{
    HDC const screen = GetDC(nullptr);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HDC const memory = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(memory, bitmap);
    classlib::Brush const brush(CreateSolidBrush(colour));
    RECT const all{0, 0, width, height};
    FillRect(memory, &all, brush.Get());
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

TEST(VisualStylesLoader, WithoutALibraryEveryWrapperAnswersItsFallback)
{
    HMODULE const previous = CVisualStylesLoader::ReplaceModule(nullptr);
    RECT rect{0, 0, 10, 10};
    RECT content{};
    EXPECT_EQ(CVisualStylesLoader::OpenThemeData(nullptr, L"BUTTON"), nullptr);
    EXPECT_EQ(CVisualStylesLoader::CloseThemeData(nullptr), E_FAIL);
    EXPECT_EQ(CVisualStylesLoader::DrawThemeBackground(nullptr, nullptr, 1, 1, &rect, nullptr), E_FAIL);
    EXPECT_EQ(CVisualStylesLoader::GetThemeBackgroundContentRect(nullptr, nullptr, 1, 1, &rect, &content), E_FAIL);
    EXPECT_FALSE(CVisualStylesLoader::IsThemeActive());
    EXPECT_FALSE(CVisualStylesLoader::IsAppThemed());
    EXPECT_EQ(CVisualStylesLoader::DrawThemeParentBackground(nullptr, nullptr, &rect), E_FAIL);
    // A library without the functions answers the same.
    CVisualStylesLoader::ReplaceModule(GetModuleHandleW(L"kernel32.dll"));
    EXPECT_EQ(CVisualStylesLoader::OpenThemeData(nullptr, L"BUTTON"), nullptr);
    EXPECT_FALSE(CVisualStylesLoader::IsThemeActive());
    EXPECT_EQ(CVisualStylesLoader::CloseThemeData(nullptr), E_FAIL);
    CVisualStylesLoader::ReplaceModule(previous);
}

TEST(VisualStylesLoader, TheLibraryComesFromTheSystemFolder)
{
    HMODULE const module = CVisualStylesLoader::Module();
    ASSERT_NE(module, nullptr) << "Wine ships the visual-styles library";
    wchar_t path[MAX_PATH] = {};
    wchar_t system[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    UINT const length = GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(_wcsnicmp(path, system, length), 0);
    EXPECT_EQ(_wcsicmp(path + length, L"\\uxtheme.dll"), 0);
}

TEST_F(ImageButtonTest, WithTheSystemLibraryTheButtonFollowsTheSystemsThemes)
{
    // Wine 8's prefix may or may not have its light theme active: either way the button answers
    // what the system's library says, and draws without the stand-in.
    CVisualStylesLoader::ReplaceModule(previous_);
    bool const themed = CVisualStylesLoader::IsThemeActive() && CVisualStylesLoader::IsAppThemed();
    HWND const button = MakeButton(BS_PUSHBUTTON | BS_ICON);
    HICON const icon = MakeIcon(16, 16, true);
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    LRESULT const expected = themed ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    EXPECT_EQ(Draw(CDDS_PREERASE), expected);
    EXPECT_EQ(Draw(CDDS_PREPAINT), expected);
    EXPECT_EQ(Draw(CDDS_POSTPAINT), CDRF_DODEFAULT);
    EXPECT_TRUE(stub_.Lines().empty());  // the stand-in was not asked
    DestroyIcon(icon);
}

TEST_F(ImageButtonTest, ThePlatformDrawsWheneverThemesOrAnImageAreMissing)
{
    struct Case {
        char const* name;
        DWORD style;
        BOOL active, appThemed, opens;
    };
    Case const cases[] = {
        {"no image style", BS_PUSHBUTTON, TRUE, TRUE, TRUE},
        {"themes off", BS_PUSHBUTTON | BS_ICON, FALSE, TRUE, TRUE},
        {"application not themed", BS_PUSHBUTTON | BS_BITMAP, TRUE, FALSE, TRUE},
        {"no theme data", BS_PUSHBUTTON | BS_ICON, TRUE, TRUE, FALSE},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MakeButton(c.style);
        stub_.reset(c.active, c.appThemed, c.opens, 3);
        EXPECT_EQ(Draw(CDDS_PREPAINT), CDRF_DODEFAULT);
        for (std::wstring const& line : stub_.Lines())
            EXPECT_EQ(line.find(L"DrawThemeBackground"), std::wstring::npos) << std::string(line.begin(), line.end());
    }
}

TEST_F(ImageButtonTest, EachStageDrawsWhatItShould)
{
    MakeButton(BS_PUSHBUTTON | BS_ICON);
    // Before erasing: the parent's background under the button, then the button itself.
    EXPECT_EQ(Draw(CDDS_PREERASE), CDRF_SKIPDEFAULT);
    std::vector<std::wstring> const erase = stub_.Lines();
    std::vector<std::wstring> const expected = {
        L"DrawThemeParentBackground 0,0,40,30", L"OpenThemeData BUTTON", L"DrawThemeBackground 1 1 0,0,40,30",
        L"GetThemeBackgroundContentRect 0,0,40,30", L"CloseThemeData"};
    EXPECT_EQ(erase, expected);
    stub_.reset(TRUE, TRUE, TRUE, 3);
    EXPECT_EQ(Draw(CDDS_PREPAINT), CDRF_SKIPDEFAULT);
    EXPECT_EQ(stub_.Lines(), std::vector<std::wstring>(expected.begin() + 1, expected.end()));
    for (DWORD stage : {DWORD(CDDS_POSTPAINT), DWORD(CDDS_POSTERASE), DWORD(CDDS_ITEMPREPAINT)}) {
        stub_.reset(TRUE, TRUE, TRUE, 3);
        EXPECT_EQ(Draw(stage), CDRF_DODEFAULT) << stage;
        EXPECT_TRUE(stub_.Lines().empty()) << stage;
    }
}

TEST_F(ImageButtonTest, TheThemeStateFollowsTheButton)
{
    struct Case {
        char const* name;
        DWORD style;
        bool disabled;
        UINT itemState;
        int state;
    };
    Case const cases[] = {
        {"normal", BS_PUSHBUTTON | BS_ICON, false, 0, PBS_NORMAL},
        {"hot", BS_PUSHBUTTON | BS_ICON, false, CDIS_HOT, PBS_HOT},
        {"pressed", BS_PUSHBUTTON | BS_ICON, false, CDIS_SELECTED | CDIS_HOT, PBS_PRESSED},
        {"default", BS_DEFPUSHBUTTON | BS_ICON, false, 0, PBS_DEFAULTED},
        {"disabled beats pressed", BS_DEFPUSHBUTTON | BS_ICON, true, CDIS_SELECTED, PBS_DISABLED},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND const button = MakeButton(c.style);
        EnableWindow(button, c.disabled ? FALSE : TRUE);
        stub_.reset(TRUE, TRUE, TRUE, 3);
        EXPECT_EQ(Draw(CDDS_PREPAINT, c.itemState), CDRF_SKIPDEFAULT);
        std::vector<std::wstring> const lines = stub_.Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], L"DrawThemeBackground 1 " + std::to_wstring(c.state) + L" 0,0,40,30");
    }
}

TEST(ImageButtonPlacement, TheImageSitsByTheAlignmentStyles)
{
    RECT const content{3, 3, 37, 27};  // 34 x 24
    struct Case {
        char const* name;
        LONG_PTR style;
        SIZE image;
        POINT at;
    };
    Case const cases[] = {
        {"centred", BS_ICON, {16, 16}, {12, 7}},
        {"left", BS_ICON | BS_LEFT, {16, 16}, {3, 7}},
        {"right", BS_ICON | BS_RIGHT, {16, 16}, {21, 7}},
        {"top", BS_ICON | BS_TOP, {16, 16}, {12, 3}},
        {"bottom", BS_ICON | BS_BOTTOM, {16, 16}, {12, 11}},
        {"right and bottom", BS_BITMAP | BS_RIGHT | BS_BOTTOM, {8, 8}, {29, 19}},
        {"wider than the button: from the left", BS_BITMAP | BS_RIGHT, {60, 8}, {3, 11}},
        {"taller than the button: from the top", BS_BITMAP | BS_BOTTOM, {8, 40}, {16, 3}},
    };
    for (Case const& c : cases) {
        POINT const at = PlaceButtonImage(content, c.image, c.style);
        EXPECT_EQ(at.x, c.at.x) << c.name;
        EXPECT_EQ(at.y, c.at.y) << c.name;
    }
}

TEST(ImageButtonPlacement, ImageSizesComeFromTheBitmaps)
{
    SIZE size{};
    HBITMAP const bitmap = MakeBitmap(20, 10, RGB(255, 0, 0));
    EXPECT_TRUE(ButtonImageSize(bitmap, true, size));
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 10);
    DeleteObject(bitmap);
    HICON const colour = MakeIcon(24, 20, true);
    EXPECT_TRUE(ButtonImageSize(colour, false, size));
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 20);
    DestroyIcon(colour);
    HICON const mono = MakeIcon(16, 12, false);  // half the mask's height
    EXPECT_TRUE(ButtonImageSize(mono, false, size));
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(size.cy, 12);
    DestroyIcon(mono);
    EXPECT_FALSE(ButtonImageSize(nullptr, false, size));
    EXPECT_EQ(size.cx, 0);
}

// A memory DC with a screen-compatible bitmap of its own, to draw into and read back.
class Canvas {
public:
    Canvas(int width, int height) : dc_(nullptr)
    {
        classlib::WindowDC const screen(nullptr);
        bitmap_.Reset(CreateCompatibleBitmap(screen.Get(), width, height));
        old_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    ~Canvas() { SelectObject(dc_.Get(), old_); }
    Canvas(Canvas const&) = delete;
    Canvas& operator=(Canvas const&) = delete;
    HDC Get() const { return dc_.Get(); }

private:
    classlib::MemoryDC dc_;
    classlib::Bitmap bitmap_;
    HGDIOBJ old_ = nullptr;
};

TEST_F(ImageButtonTest, TheImageIsDrawnInTheContentRectangleAndGreyedWhenDisabled)
{
    HWND const button = MakeButton(BS_PUSHBUTTON | BS_BITMAP | BS_RIGHT | BS_BOTTOM);
    HBITMAP const red = MakeBitmap(8, 8, RGB(255, 0, 0));
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red));
    Canvas canvas(40, 30);
    HDC const dc = canvas.Get();
    RECT const all{0, 0, 40, 30};
    auto const clear = [&] { FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); };

    clear();
    EXPECT_EQ(Draw(CDDS_PREPAINT, 0, dc), CDRF_SKIPDEFAULT);
    // Content 3..37 x 3..27, the 8 x 8 image in its bottom right corner at (29, 19).
    EXPECT_EQ(GetPixel(dc, 29, 19), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 36, 26), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 28, 19), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 29, 18), RGB(255, 255, 255));

    // Focused: the focus rectangle runs along the content rectangle.
    clear();
    Draw(CDDS_PREPAINT, CDIS_FOCUS, dc);
    EXPECT_NE(GetPixel(dc, 3, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 10), RGB(255, 255, 255));

    // Disabled: greyed, no red left.
    EnableWindow(button, FALSE);
    clear();
    Draw(CDDS_PREPAINT, 0, dc);
    for (int y = 19; y < 27; ++y)
        for (int x = 29; x < 37; ++x) ASSERT_NE(GetPixel(dc, x, y), RGB(255, 0, 0)) << x << "," << y;

    // No image: the background only, nothing drawn where the image would be.
    EnableWindow(button, TRUE);
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, 0);
    clear();
    EXPECT_EQ(Draw(CDDS_PREPAINT, 0, dc), CDRF_SKIPDEFAULT);
    EXPECT_EQ(GetPixel(dc, 30, 20), RGB(255, 255, 255));
    DeleteObject(red);
}

TEST_F(ImageButtonTest, AThousandPaintsOfAnIconLeaveNoObjectBehind)
{
    HWND const button = MakeButton(BS_PUSHBUTTON | BS_ICON);
    HICON const icon = MakeIcon(16, 16, true);
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    Canvas canvas(40, 30);
    Draw(CDDS_PREPAINT, 0, canvas.Get());
    ObjectCounts const before = CountObjects();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Draw(CDDS_PREPAINT, 0, canvas.Get()), CDRF_SKIPDEFAULT);
    EXPECT_EQ(CountObjects(), before);
    DestroyIcon(icon);
}

}  // namespace
