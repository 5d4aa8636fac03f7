// Caption texts on real windows: their hit codes, the window title cut to 300 characters, the
// shadow at its offset, the owner-drawn kind, fixed texts and right-to-left reading.
#include "core/win/corehost.h"

#include "api/vellumkit.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "win/skinsurface.h"

#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kTextId = 4343;

// A frame "Test" (200 x 100 design, plain fills) with one caption text of a kind at
// (10, 2, 190, 22); the text is configured further by `edit`.
template <class Edit>
std::unique_ptr<SkinDataManager> TextSkin(std::uint32_t kind, Edit edit)
{
    auto skin = SkinWith(Image(8, 8, [](int, int) { return 0x3060A0u; }));
    auto frame = std::make_unique<SkinFrameWndObject>();
    frame->SetName("Test");
    frame->mRect = SkinRect{0, 0, 200, 100};
    SkinRect const rects[9] = {{0, 0, 10, 24},  {10, 0, 190, 24},  {190, 0, 200, 24},
                               {0, 24, 4, 96},  {4, 24, 196, 96},  {196, 24, 200, 96},
                               {0, 96, 10, 100}, {10, 96, 190, 100}, {190, 96, 200, 100}};
    for (std::size_t i = 0; i < 9; ++i) frame->mPartRects[i] = rects[i];
    auto text = std::make_unique<SkinCaptionStaticObject>();
    text->SetName("Text");
    text->mRect = SkinRect{10, 2, 190, 22};
    text->mValue5 = kTextId;
    text->mValue7 = kind;
    text->mImage = Ref(SkinRect{0, 0, 8, 8}, 2);
    text->mFont = SkinFontBlock::Make("DejaVu Sans", -14, 700);
    text->mText.color[0] = 255, text->mText.color[1] = 255, text->mText.color[2] = 255;
    text->mHAlign = 0;
    text->mVAlign = 1;
    edit(*text);
    frame->AddChild(std::move(text));
    skin->AddObject(std::move(frame));
    return skin;
}

std::unique_ptr<SkinDataManager> TextSkin(std::uint32_t kind)
{
    return TextSkin(kind, [](SkinCaptionStaticObject&) {});
}

SkinCaptionStatic* TextOf(HWND window)
{
    CoreHost* host = HostOf(window);
    if (!host) return nullptr;
    for (auto const& part : host->Parts())
        if (part->IsCaptionText()) return static_cast<SkinCaptionStatic*>(part.get());
    return nullptr;
}

// The part painted onto a white surface of the window's size.
std::vector<std::uint32_t> Painted(SkinFramePart& part, int width = 200, int height = 100)
{
    Surface s(width, height, 0xFFFFFF);
    part.Paint(s.dc);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(s.At(x, y));
    return pixels;
}

// The bounding box of the pixels of one colour.
RECT BoxOf(SkinFramePart& part, std::uint32_t colour)
{
    Surface s(200, 100, 0x3060A0);
    part.Paint(s.dc);
    RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (s.At(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

using CaptionText = CoreTest;

TEST_F(CaptionText, KindsAnswerTheirHitCodes)
{
    struct {
        std::uint32_t kind;
        LRESULT code;
    } const cases[] = {
        {1, HTCAPTION}, {2, HTLEFT},          {3, HTTOPLEFT}, {4, HTTOP},        {5, HTTOPRIGHT}, {6, HTRIGHT},
        {7, HTBOTTOMRIGHT}, {8, HTBOTTOM},    {9, HTBOTTOMLEFT}, {10, HTCAPTION}, {11, HTBORDER}, {12, HTBORDER},
    };
    for (auto const& c : cases) {
        UseSkin(TextSkin(c.kind));
        HWND const window = Frame(L"Test", kCaptioned, 200, 100);
        RECT wr;
        GetWindowRect(window, &wr);
        // The host answers HTBORDER where no part does.
        EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 100, wr.top + 12)), c.code) << "kind " << c.kind;
        EXPECT_EQ(SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 100, wr.top + 23)), HTBORDER) << "kind " << c.kind;
        DestroyWindow(window);
    }
}

TEST_F(CaptionText, MouseOverATextNotifiesButIsNeverTaken)
{
    UseSkin(TextSkin(1));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    CoreHost* host = HostOf(window);
    ASSERT_NE(host, nullptr);
    ClearSeen();
    EXPECT_FALSE(host->DispatchPartMouse(WM_LBUTTONDOWN, POINT{30, 12}));
    auto const downs = SeenOf(kSkinPartLButtonDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, kTextId);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(20, 10));
    DestroyWindow(window);
}

TEST_F(CaptionText, TitleIsCutTo300Characters)
{
    // Right-aligned, so that the drawn end of the title is what shows.
    UseSkin(TextSkin(1, [](SkinCaptionStaticObject& t) { t.mHAlign = 2; }));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    SkinCaptionStatic* text = TextOf(window);
    ASSERT_NE(text, nullptr);
    std::wstring const head(300, L'i');
    std::wstring const title = head + std::wstring(100, L'W');
    SetWindowTextW(window, title.c_str());
    auto const long400 = Painted(*text);
    SetWindowTextW(window, head.c_str());
    auto const first300 = Painted(*text);
    SetWindowTextW(window, title.substr(100).c_str());
    auto const last300 = Painted(*text);
    EXPECT_TRUE(long400 == first300);
    EXPECT_FALSE(long400 == last300);
    // A hostile title of 100,000 characters is drawn the same way.
    std::wstring const huge = head + std::wstring(99700, L'W');
    SetWindowTextW(window, huge.c_str());
    EXPECT_TRUE(Painted(*text) == first300);
    DestroyWindow(window);
}

TEST_F(CaptionText, ShadowLiesAtItsOffset)
{
    UseSkin(TextSkin(10, [](SkinCaptionStaticObject& t) {
        std::strcpy(t.mFixedText, "H");
        t.mImage = SkinImageRef{};  // no background: only the glyphs are painted
        t.mText.shadow = 1;
        t.mText.offset = 0x0305;  // 5 right, 3 down
        t.mText.shadowColor[0] = 0, t.mText.shadowColor[1] = 0, t.mText.shadowColor[2] = 0;
        t.mFont.font.quality = NONANTIALIASED_QUALITY;
    }));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    SkinCaptionStatic* text = TextOf(window);
    ASSERT_NE(text, nullptr);
    RECT const glyph = BoxOf(*text, 0xFFFFFF);
    RECT const shadow = BoxOf(*text, 0x000000);
    ASSERT_GT(glyph.right, glyph.left);
    // The glyph covers the shadow's top-left part; the shadow's right and bottom edges show.
    EXPECT_EQ(shadow.right - glyph.right, 5);
    EXPECT_EQ(shadow.bottom - glyph.bottom, 3);
    DestroyWindow(window);
}

TEST_F(CaptionText, OwnerDrawnTextAsksTheWindow)
{
    UseSkin(TextSkin(11));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    SkinCaptionStatic* text = TextOf(window);
    ASSERT_NE(text, nullptr);
    ClearSeen();
    auto const pixels = Painted(*text);
    auto const items = SeenOf(WM_DRAWITEM);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].wParam, kTextId);
    DRAWITEMSTRUCT const& item = LastDrawItem();
    EXPECT_EQ(item.CtlType, static_cast<UINT>(ODT_STATIC));
    EXPECT_EQ(item.CtlID, kTextId);
    EXPECT_EQ(item.itemID, 0xFFFFFFFFu);
    EXPECT_EQ(item.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(item.itemState, static_cast<UINT>(ODS_DEFAULT));
    EXPECT_EQ(item.hwndItem, window);
    EXPECT_EQ(item.rcItem.left, 10);
    EXPECT_EQ(item.rcItem.top, 2);
    EXPECT_EQ(item.rcItem.right, 190);
    EXPECT_EQ(item.rcItem.bottom, 22);
    EXPECT_EQ(item.itemData, 0u);
    EXPECT_EQ(pixels[12 * 200 + 100], 0x00C800u);  // the window's own drawing
    DestroyWindow(window);
}

TEST_F(CaptionText, EmptyFixedTextPaintsOnlyTheBackground)
{
    UseSkin(TextSkin(2));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    SkinCaptionStatic* text = TextOf(window);
    ASSERT_NE(text, nullptr);
    auto const pixels = Painted(*text);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            bool const inside = x >= 10 && x < 190 && y >= 2 && y < 22;
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * 200 + x)], inside ? 0x3060A0u : 0xFFFFFFu) << x << ", " << y;
        }
    DestroyWindow(window);
}

TEST_F(CaptionText, RightToLeftReadingChangesTheDrawing)
{
    UseSkin(TextSkin(10, [](SkinCaptionStaticObject& t) { std::strcpy(t.mFixedText, "(abc"); }));
    HWND const ltr = Frame(L"Test", kCaptioned, 200, 100);
    HWND const rtl = Frame(L"Test", kCaptioned, 200, 100, WS_EX_RTLREADING);
    ASSERT_NE(TextOf(ltr), nullptr);
    ASSERT_NE(TextOf(rtl), nullptr);
    // In a right-to-left paragraph the neutral bracket moves to the other end of the text.
    EXPECT_FALSE(Painted(*TextOf(ltr)) == Painted(*TextOf(rtl)));
    DestroyWindow(ltr);
    DestroyWindow(rtl);
}

}  // namespace
