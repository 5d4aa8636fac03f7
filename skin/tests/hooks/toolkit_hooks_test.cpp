// The entry points drive the redirection on a system that needs it: set-up installs it, every
// skin load publishes the skin's colours and scroll-bar look, attaching scroll bars gives a window
// skinned bars sized from the skin's ScrollBar record, every later load sizes them again, and
// take-down removes it all again.
#include "hookfixture.h"

#include "api/skintoolkit.h"
#include "api/vellumkit.h"
#include "scrollbars/scrollstate.h"
#include "skindatamanager.h"
#include "skinmemorystream.h"
#include "skinrecords.h"
#include "support/skinfixtures.h"
#include "win/skindraw.h"

#include <string>

namespace {

struct Window {
    HWND handle = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ~Window() { DestroyWindow(handle); }
};

// The default skin in a temporary file, its ScrollBar record's first button image `button`
// pixels high and its thumb image `thumb` pixels wide.
class ScrollBarSkinFile {
public:
    ScrollBarSkinFile(char const* name, std::int32_t button, std::int32_t thumb)
    {
        SkinDataManager skin;
        EXPECT_TRUE(skin.LoadFromFile(SKIN_DEFAULT_SKIN));
        auto* bar = dynamic_cast<SkinScrollBarObject*>(skin.FindObjectByType(12));
        EXPECT_NE(bar, nullptr);
        if (bar) {
            bar->mBlocks[0].image1.source = SkinRect{0, 0, 16, button};
            bar->mBlocks[0].framed2.image.source = SkinRect{48, 0, 48 + thumb, 16};
        }
        SkinMemoryStream payload;
        EXPECT_TRUE(skin.SavePayload(payload));
        std::vector<std::uint8_t> packed;
        EXPECT_TRUE(SkinPack(payload.Data(), payload.Size(), packed));
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        mPath = std::string(folder) + name;
        EXPECT_TRUE(WriteFileBytes(mPath, packed));
        mWide.assign(mPath.begin(), mPath.end());
    }
    ~ScrollBarSkinFile() { DeleteFileA(mPath.c_str()); }
    ScrollBarSkinFile(ScrollBarSkinFile const&) = delete;
    ScrollBarSkinFile& operator=(ScrollBarSkinFile const&) = delete;
    wchar_t const* Path() const { return mWide.c_str(); }

private:
    std::string mPath;
    std::wstring mWide;
};

// A window's skinned bar (SB_HORZ or SB_VERT) as the toolkit holds it.
SkinScrollBarRecord BarOf(HWND window, int bar)
{
    auto const* state = static_cast<SkinScrollState const*>(GetPropW(window, kSkinScrollBarProperty));
    return state ? state->bars[bar] : SkinScrollBarRecord{};
}

struct BarLook {
    int arrowLength, thickness, minThumb, style;
};

void ExpectBar(HWND window, int bar, BarLook const& look, char const* when)
{
    SkinScrollBarRecord const r = BarOf(window, bar);
    EXPECT_EQ(r.arrowLength, look.arrowLength) << when << ", bar " << bar;
    EXPECT_EQ(r.thickness, look.thickness) << when << ", bar " << bar;
    EXPECT_EQ(r.minThumb, look.minThumb) << when << ", bar " << bar;
    EXPECT_EQ(r.style, look.style) << when << ", bar " << bar;
}

}  // namespace

TEST(ToolkitHooks, SetUpLoadAttachAndTakeDownDriveTheRedirection)
{
    ASSERT_EQ(SkinOsClass(), 6) << "the harness must run this program as Windows 2000";
    COLORREF const systemFace = GetSysColor(COLOR_BTNFACE);

    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    for (int i = 0; i < kHookFunctionCount; ++i)
        EXPECT_TRUE(SkinApiHooked(static_cast<SkinHookedFunction>(i))) << kSkinHookedNames[i];

    // The default skin's SysColorTable has a face colour of its own.
    ASSERT_EQ(SkinLoadFromFile(L"" SKIN_DEFAULT_SKIN), 1);
    EXPECT_NE(SkinSystemColor(COLOR_BTNFACE), systemFace);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), SkinSystemColor(COLOR_BTNFACE));

    {
        Window window;
        ASSERT_NE(window.handle, nullptr);
        EXPECT_EQ(SkinAttachScrollBars(window.handle, SB_VERT), 1);
        EXPECT_TRUE(SkinNcHasScrollBars(window.handle));
        // Attaching twice keeps the bars and is no failure.
        EXPECT_EQ(SkinAttachScrollBars(window.handle, SB_VERT), 1);
        EXPECT_EQ(SkinDetachScrollBars(window.handle), 1);
        EXPECT_FALSE(SkinNcHasScrollBars(window.handle));
    }

    SkinLibExit();
    for (int i = 0; i < kHookFunctionCount; ++i)
        EXPECT_FALSE(SkinApiHooked(static_cast<SkinHookedFunction>(i))) << kSkinHookedNames[i];
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), systemFace);
}

TEST(ToolkitHooks, TheScrollBarRecordSizesTheBarsAtAttachAndAtEveryLoad)
{
    ASSERT_EQ(SkinOsClass(), 6) << "the harness must run this program as Windows 2000";
    ScrollBarSkinFile const tall("skin-bars-20.smf", 20, 12);
    ScrollBarSkinFile const thumbless("skin-bars-14.smf", 14, 0);
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    ASSERT_EQ(SkinLoadFromFile(tall.Path()), 1);
    {
        Window one, both;
        ASSERT_NE(one.handle, nullptr);
        ASSERT_NE(both.handle, nullptr);
        SkinScrollBarRecord const fresh;  // a bar the toolkit has not sized

        // Attaching sizes the selected bars from the record and draws them in style 2.
        EXPECT_EQ(SkinAttachScrollBars(one.handle, SB_VERT), 1);
        EXPECT_EQ(SkinAttachScrollBars(one.handle, SB_VERT), 1);
        EXPECT_EQ(SkinAttachScrollBars(both.handle, SB_BOTH), 1);
        EXPECT_EQ(SkinScrollBarWindowCount(), 2u) << "a window attached twice is listed once";
        ExpectBar(one.handle, SB_VERT, {20, 20, 12, 2}, "attached");
        EXPECT_EQ(BarOf(one.handle, SB_HORZ).style, fresh.style) << "a bar not selected keeps its style";
        EXPECT_EQ(BarOf(one.handle, SB_HORZ).arrowLength, fresh.arrowLength);
        ExpectBar(both.handle, SB_HORZ, {20, 20, 12, 2}, "attached");
        ExpectBar(both.handle, SB_VERT, {20, 20, 12, 2}, "attached");

        // A later load sizes both bars of every listed window; a record without a thumb image
        // still gives a thumb one can grab.
        ASSERT_EQ(SkinLoadFromFile(thumbless.Path()), 1);
        ExpectBar(one.handle, SB_VERT, {14, 14, 8, 2}, "after a load");
        ExpectBar(both.handle, SB_HORZ, {14, 14, 8, 2}, "after a load");
        ExpectBar(both.handle, SB_VERT, {14, 14, 8, 2}, "after a load");
        SkinScrollBarRecord const horz = BarOf(one.handle, SB_HORZ);
        EXPECT_EQ(horz.arrowLength, 14);
        EXPECT_EQ(horz.minThumb, 8);
        EXPECT_EQ(horz.style, fresh.style) << "a load changes sizes, not styles";

        // One detach takes a window off the list, however often it was attached.
        EXPECT_EQ(SkinDetachScrollBars(one.handle), 1);
        EXPECT_EQ(SkinScrollBarWindowCount(), 1u);
        EXPECT_FALSE(SkinNcHasScrollBars(one.handle));
        ASSERT_EQ(SkinLoadFromFile(tall.Path()), 1);
        ExpectBar(both.handle, SB_VERT, {20, 20, 12, 2}, "after the next load");
    }
    // A window that is gone leaves the list at the next load.
    ASSERT_EQ(SkinLoadFromFile(thumbless.Path()), 1);
    EXPECT_EQ(SkinScrollBarWindowCount(), 0u);
    SkinLibExit();
}
