// The result list's GDI operations on a real window: colours, fonts, text runs, icons, the
// scroll bar, measuring, and the device context left as it was found.
#include "listbox_fixture.h"
#include "qwwinlistbox.h"
#include "resultlist_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace resultlist_test;

// Lets a test set the line height the layout would measure.
class LineHeightListBox : public QWWinListBox {
public:
    using QWWinListBox::QWWinListBox;
    void SetLineHeight(long height) { mLineHeight = height; }
};

class WinListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mLiveAtStart = QWResultListGdiObjects();
        ASSERT_TRUE(mOwner.Handle());
        mList = std::make_unique<VListBox>(mOwner.Handle(), kListId, mModules.manager(), false, &mOwner);
        ASSERT_TRUE(mList->ListBox());
        MoveWindow(mList->Handle(), 10, 10, 420, 300, TRUE);
        mList->Relayout(90, L"DejaVu Sans");
        Pump();
        mDC = GetDC(mList->Handle());
    }
    void TearDown() override
    {
        ReleaseDC(mList->Handle(), mDC);
        mList.reset();
        EXPECT_EQ(QWResultListGdiObjects(), mLiveAtStart) << "GDI objects leaked";
    }
    QWWinListBox& Box() { return *mList->ListBox(); }
    // Whites the client area behind the list's back.
    void Clear()
    {
        RECT client{};
        GetClientRect(mList->Handle(), &client);
        FillRect(mDC, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    ListBoxModules mModules;
    RecordingOwner& mOwner = SharedOwner();
    std::unique_ptr<VListBox> mList;
    HDC mDC = nullptr;
    long mLiveAtStart = 0;
};

TEST_F(WinListBoxTest, ColourIndexesFillAndFrameInTheirColours)
{
    COLORREF const background = RGB(20, 200, 40);
    SetBkColor(mDC, background);
    struct Case {
        int index;
        COLORREF colour;
    } const cases[] = {
        {0, background}, {1, RGB(0, 0, 0)},        {9, RGB(0, 0, 0)},         {2, RGB(0, 0, 255)},
        {3, RGB(128, 0, 64)}, {4, RGB(192, 0, 64)}, {5, RGB(130, 130, 130)}, {6, RGB(150, 30, 150)},
        {7, RGB(30, 230, 30)}, {8, RGB(200, 200, 200)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        Clear();
        Box().fillRect(QWLRectangle(10, 10, 20, 20), static_cast<QWLColor>(c.index));
        Box().frameRect(QWLRectangle(50, 10, 20, 20), static_cast<QWLColor>(c.index));
        EXPECT_EQ(GetPixel(mDC, 15, 15), c.colour);
        EXPECT_EQ(GetPixel(mDC, 29, 29), c.colour);
        EXPECT_EQ(GetPixel(mDC, 30, 30), RGB(255, 255, 255));  // right and bottom edges excluded
        EXPECT_EQ(GetPixel(mDC, 10, 50), c.colour);             // the outline
        EXPECT_EQ(GetPixel(mDC, 29, 69), c.colour);
        EXPECT_EQ(GetPixel(mDC, 15, 55), RGB(255, 255, 255));  // inside the outline: untouched
    }
    SetBkColor(mDC, RGB(255, 255, 255));
}

TEST_F(WinListBoxTest, AnAmpersandIsDrawnNotTakenAsAMnemonic)
{
    Clear();
    Box().setFont(0);
    Box().setColor(kQWLTextColor);
    Box().drawString(qwstring("R&D"), 10, 10, kQWLBackgroundColor);
    HtmlPicture const picture = Capture(mList->Handle());
    RECT const ink = InkBox(picture, RECT{0, 0, 400, 60});
    SIZE withAmpersand{}, without{};
    HFONT const font = Box().CurrentFont();
    HGDIOBJ const old = SelectObject(mDC, font);
    GetTextExtentPoint32W(mDC, L"R&D", 3, &withAmpersand);
    GetTextExtentPoint32W(mDC, L"RD", 2, &without);
    SelectObject(mDC, old);
    EXPECT_GT(ink.right - 10, without.cx + 2) << "the & is missing";
    EXPECT_LE(ink.right - 10, withAmpersand.cx + 1);
    // No underline under the D: nothing below the baseline but what the letters have.
    EXPECT_LT(ink.bottom, 10 + Box().Baseline() + 2);
}

TEST_F(WinListBoxTest, StyleBitsMakeTheLogicalFont)
{
    struct Case {
        long size;
        unsigned long style;
        wchar_t const* face;
        long expectedTenths;
        LONG weight;
        bool italic;
        bool underline;
    } const cases[] = {
        {10, kQWLSmaller, L"DejaVu Sans", 10, 0, false, false},  // one point cannot lose one
        {90, kQWLSmaller, L"DejaVu Sans", 80, 0, false, false},
        {20, kQWLSmallest, L"DejaVu Sans", 20, 0, false, false},
        {30, kQWLSmallest, L"DejaVu Sans", 10, 0, false, false},
        {90, kQWLSmaller | kQWLSmallest, L"DejaVu Sans", 80, 0, false, false},  // 0x20 wins
        {15, kQWLSmaller | kQWLSmallest, L"DejaVu Sans", 5, 0, false, false},
        {90, kQWLBold | kQWLItalic | kQWLUnderline, L"DejaVu Sans", 90, FW_BOLD, true, true},
        {90, kQWLUnicodeFace, L"Lucida Sans Unicode", 90, 0, false, false},
    };
    int const dpi = GetDeviceCaps(mDC, LOGPIXELSY);
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " style " << c.style);
        mList->Relayout(c.size, L"DejaVu Sans");
        Box().setFont(c.style);
        LOGFONTW font{};
        ASSERT_EQ(GetObjectW(Box().CurrentFont(), sizeof font, &font), static_cast<int>(sizeof font));
        EXPECT_EQ(font.lfHeight, -MulDiv(static_cast<int>(c.expectedTenths), dpi, 720));
        EXPECT_EQ(std::wstring(font.lfFaceName), c.face);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfItalic != 0, c.italic);
        EXPECT_EQ(font.lfUnderline != 0, c.underline);
        EXPECT_EQ(Box().getFont(), c.style);
    }
}

TEST_F(WinListBoxTest, ALongFaceIsCutToTheLogicalFontsField)
{
    std::wstring const face(40, L'F');
    mList->Relayout(90, face.c_str());
    EXPECT_EQ(Box().FaceName(), face);
    LOGFONTW font{};
    ASSERT_EQ(GetObjectW(Box().PlainFont(), sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_EQ(std::wstring(font.lfFaceName), face.substr(0, 31));
}

TEST_F(WinListBoxTest, RunsInThePlainAndTheWideFaceShareABaseline)
{
    Clear();
    Box().setColor(kQWLTextColor);
    Box().setFont(0);
    Box().drawString(qwstring("HHH"), 10, 20, kQWLBackgroundColor);
    Box().setFont(kQWLUnicodeFace | kQWLBold);
    Box().drawString(qwstring("HHH"), 100, 20, kQWLBackgroundColor);
    Box().setFont(kQWLSmaller);
    Box().drawString(qwstring("HHH"), 200, 20, kQWLBackgroundColor);
    HtmlPicture const picture = Capture(mList->Handle());
    RECT const plain = InkBox(picture, RECT{0, 0, 90, 80});
    RECT const wide = InkBox(picture, RECT{90, 0, 190, 80});
    RECT const small = InkBox(picture, RECT{190, 0, 300, 80});
    ASSERT_GT(plain.bottom, 0);
    EXPECT_NEAR(wide.bottom, plain.bottom, 1);
    EXPECT_NEAR(small.bottom, plain.bottom, 1);
    EXPECT_NEAR(plain.bottom, 20 + Box().Baseline(), 1);
}

TEST_F(WinListBoxTest, TheLineHoldsBothFacesWithTwoPixelsToSpare)
{
    HDC const screen = GetDC(nullptr);
    long height = 0;
    long ascent = 0;
    for (wchar_t const* face : {L"DejaVu Sans", QWWinListBox::kUnicodeFace}) {
        LOGFONTW logFont{};
        logFont.lfHeight = -MulDiv(90, GetDeviceCaps(screen, LOGPIXELSY), 720);
        lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
        HFONT const font = CreateFontIndirectW(&logFont);
        HGDIOBJ const old = SelectObject(screen, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, old);
        DeleteObject(font);
        height = std::max<long>(height, metrics.tmAscent + metrics.tmDescent);
        ascent = std::max<long>(ascent, metrics.tmAscent);
    }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(Box().getLineHeight(), height + 2);
    EXPECT_EQ(Box().Baseline(), ascent);
}

TEST_F(WinListBoxTest, TheScrollBarAlwaysGetsAPageOfOne)
{
    Box().setScrollBar(3, 0, 50, 10);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(mList->Handle(), SB_VERT, &info));
    EXPECT_EQ(info.nPos, 3);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 50);
    EXPECT_EQ(info.nPage, 1u);
    long position = -1, min = -1, max = -1, page = -1;
    Box().getScrollBar(position, min, max, page);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 50);
    EXPECT_EQ(page, 1);
}

TEST_F(WinListBoxTest, TheIconIsCentredOnItsLineRoundingTowardsZero)
{
    LineHeightListBox box(mList.get(), mModules.manager(), QWLRectangle(0, 0, 420, 300));
    struct Case {
        long lineHeight;
        long offset;
    } const cases[] = {{20, 2}, {16, 0}, {10, -3}, {11, -2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "line height " << c.lineHeight);
        Clear();
        box.SetLineHeight(c.lineHeight);
        box.drawIcon(40, 100, kQWLBackgroundColor);
        HtmlPicture const picture = Capture(mList->Handle());
        RECT const ink = InkBox(picture, RECT{30, 60, 80, 140});
        // The speaker's cone reaches from the icon's second row to its second-last.
        EXPECT_EQ(ink.top, 100 + c.offset + 1);
        EXPECT_EQ(ink.bottom, 100 + c.offset + 15);
        EXPECT_EQ(ink.left, 41);
    }
    EXPECT_EQ(box.getIconWidth(), 16);
}

TEST_F(WinListBoxTest, WidthsAreGdisOwnMeasureSurrogatePairsIncluded)
{
    for (unsigned long style : {0ul, static_cast<unsigned long>(kQWLBold), static_cast<unsigned long>(kQWLUnicodeFace)}) {
        Box().setFont(style);
        HFONT const font = Box().CurrentFont();
        HGDIOBJ const old = SelectObject(mDC, font);
        struct Case {
            unsigned long codePoint;
            std::wstring units;
        } const cases[] = {{'W', L"W"}, {'i', L"i"}, {0xE9, L"\u00E9"}, {0x1D11E, L"\U0001D11E"}, {0xD11E, L"\uD11E"}};
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << "style " << style << " U+" << std::hex << c.codePoint);
            SIZE size{};
            GetTextExtentPoint32W(mDC, c.units.c_str(), static_cast<int>(c.units.size()), &size);
            EXPECT_EQ(Box().getCharWidth(c.codePoint), size.cx);
            EXPECT_EQ(Box().getCharWidth(c.codePoint), size.cx);  // the cached answer
        }
        SelectObject(mDC, old);
    }
}

TEST_F(WinListBoxTest, ACodePointBeyondSixteenBitsIsDrawnAsItsPair)
{
    Clear();
    Box().setFont(0);
    Box().setColor(kQWLTextColor);
    qwstring text;
    text += 0x1D11Eul;  // musical symbol G clef
    text += static_cast<unsigned long>('x');
    Box().drawString(text, 10, 10, kQWLBackgroundColor);
    // The same run straight through GDI, 200 pixels to the right.
    HGDIOBJ const old = SelectObject(mDC, Box().CurrentFont());
    RECT area{210, 10 + Box().Baseline() - [&] {
        TEXTMETRICW m{};
        GetTextMetricsW(mDC, &m);
        return m.tmAscent;
    }(), 400, 100};
    DrawTextW(mDC, L"\U0001D11Ex", -1, &area, DT_NOCLIP | DT_NOPREFIX);
    SelectObject(mDC, old);
    HtmlPicture const picture = Capture(mList->Handle());
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 150; ++x) differing += picture.at(10 + x, y) != picture.at(210 + x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(InkBox(picture, RECT{0, 0, 160, 60}).right, 0);
}

TEST_F(WinListBoxTest, TheOwnDeviceContextKeepsWhatItHeld)
{
    HGDIOBJ const font = GetCurrentObject(mDC, OBJ_FONT);
    HGDIOBJ const brush = GetCurrentObject(mDC, OBJ_BRUSH);
    COLORREF const background = GetBkColor(mDC);
    int const mode = GetBkMode(mDC);
    Box().setFont(kQWLBold);
    Box().drawString(qwstring("abc"), 0, 0, kQWLHighlightColor);
    Box().getCharWidth('q');
    Box().fillRect(QWLRectangle(0, 0, 5, 5), kQWLBlueColor);
    Box().frameRect(QWLRectangle(0, 0, 5, 5), kQWLGreyColor);
    Box().drawIcon(0, 0, kQWLBackgroundColor);
    Box().eraseBackground();
    mList->Relayout(120, L"DejaVu Serif");
    Box().draw(true);
    EXPECT_EQ(GetCurrentObject(mDC, OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(mDC, OBJ_BRUSH), brush);
    EXPECT_EQ(GetBkColor(mDC), background);
    EXPECT_EQ(GetBkMode(mDC), mode);
}

TEST_F(WinListBoxTest, ASelectedRunGetsItsBandAndTheBackgroundComesBack)
{
    Clear();
    Box().setFont(0);
    Box().setColor(kQWLTextColor);
    Box().drawString(qwstring("    "), 10, 10, kQWLHighlightColor);
    EXPECT_EQ(GetPixel(mDC, 11, 11), RGB(200, 200, 200));
    EXPECT_EQ(GetPixel(mDC, 11, 10 + Box().getLineHeight() - 3), RGB(200, 200, 200));
    EXPECT_EQ(GetBkColor(mDC), RGB(255, 255, 255));
}

TEST(WinListBoxWithoutOwner, EveryOperationIsANoOp)
{
    long const live = QWResultListGdiObjects();
    {
        ListBoxModules modules;
        QWWinListBox box(nullptr, modules.manager(), QWLRectangle(0, 0, 100, 100));
        long position = 5, min = 5, max = 5, page = 5;
        box.getScrollBar(position, min, max, page);
        EXPECT_EQ(position + min + max + page, 0);
        box.setScrollBar(1, 0, 10, 5);
        box.setFont(kQWLBold);
        EXPECT_EQ(box.getFont(), static_cast<unsigned long>(kQWLBold));
        box.setColor(kQWLBlueColor);
        EXPECT_EQ(box.getColor(), kQWLBlueColor);
        box.eraseBackground();
        box.fillRect(QWLRectangle(0, 0, 5, 5), kQWLBlueColor);
        box.frameRect(QWLRectangle(0, 0, 5, 5), kQWLBlueColor);
        EXPECT_EQ(box.getCharWidth('a'), 0);
        box.drawString(qwstring("abc"), 0, 0, kQWLHighlightColor);
        box.drawIcon(0, 0, kQWLBackgroundColor);
        box.Relayout(90, L"DejaVu Sans");
        EXPECT_EQ(box.getLineHeight(), 0);
        EXPECT_EQ(box.Baseline(), 0);
        EXPECT_EQ(box.CurrentFont(), nullptr);
        box.playTTS(qwstring(""), qwstring("en/house"));
        EXPECT_FALSE(box.SpokenWords().Pending());
    }
    EXPECT_EQ(QWResultListGdiObjects(), live);
}

TEST(WinListBoxObjects, FiftyListsDrawnInFiveFontsLeaveNothingBehind)
{
    ListBoxModules modules;
    RecordingOwner& owner = SharedOwner();
    long const live = QWResultListGdiObjects();
    wchar_t const* const faces[] = {L"DejaVu Sans", L"DejaVu Serif", L"DejaVu Sans Mono", L"Verdana", nullptr};
    for (int i = 0; i < 50; ++i) {
        VListBox list(owner.Handle(), kListId, modules.manager(), false, &owner);
        MoveWindow(list.Handle(), 0, 0, 300, 200, TRUE);
        list.SetLanguages(kQWEnglish, kQWFrench, 0, false);
        list.Search(L"house", kQWStemmedSearch);
        for (int f = 0; f < 5; ++f) {
            list.Relayout(80 + 10 * f, faces[f]);
            list.ListBox()->draw(true);
        }
        UpdateWindow(list.Handle());
        EXPECT_GT(QWResultListGdiObjects(), live);
    }
    Pump();
    EXPECT_EQ(QWResultListGdiObjects(), live);
    // Only the owner window is left of the windows this test made.
    HWND const child = GetWindow(owner.Handle(), GW_CHILD);
    EXPECT_EQ(child, nullptr);
}

}  // namespace
