// The main window's menus, accelerators, tooltips and status prompts: what each edition's flags
// leave in the menu bar, the bar in every interface language, the accelerator table and one
// accelerator through the message pump, and the toolbar's tooltips in both text forms.
#include "frame_test_support.h"

#include "classlib/bars.h"
#include "qwlocalized.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

using namespace frame_test;

namespace {

// Every command of menu 500, in order.
constexpr UINT kAllCommands[] = {
    11300, 11310, 11080, 57635, 57634, 57637, 59392, 11140, 11320, 11330, 11350, 11360, 11370, 11340,
    11400, 11420, 11440, 11450, 11460, 11470, 11480, 11500, 11520, 11530, 11540, 11490, 16640, 16650,
    11560, 11600, 11650, 11670, 11090,
};
constexpr UINT kToolbarCommands[] = {11800, 11810, 11830, 11820, 11500, 11530, 11480,
                                     11570, 11580, 11550, 11540, 11610, 11620};

struct FlagsCase {
    char const* name;
    uint32_t flags;
    std::vector<UINT> absent;  // every other command of menu 500 is present
};

std::vector<FlagsCase> const kFlagsCases = {
    {"full edition", kQWFullEditionFlags, {}},
    {"no flags", 0, {11420}},
    {"bit 5", 1u << 5, {11400, 11420, 11440}},
    {"bit 6", (1u << 6) | (1u << 18), {11140}},
    {"bit 7", (1u << 7) | (1u << 18), {59392, 11500, 11520, 11530, 11540, 11490, 16640, 16650, 11560}},
    {"bit 10", (1u << 10) | (1u << 18), {11540, 16640, 16650}},
    {"bit 11", (1u << 11) | (1u << 18), {11670}},
    {"bit 12", (1u << 12) | (1u << 18), {11300}},
    {"bit 14", (1u << 14) | (1u << 18), {11650}},
    {"bit 17", (1u << 17) | (1u << 18), {11310}},
    {"bit 18", 1u << 18, {}},
    {"bit 23", (1u << 23) | (1u << 18), {11500, 11520, 16640, 16650}},
    {"bit 24", (1u << 24) | (1u << 18), {11320, 11330, 11340, 11350, 11360, 11370}},
    {"bits 12 and 17", (1u << 12) | (1u << 17) | (1u << 18), {11300, 11310}},
};

class FrameMenusTest : public FrameTest {};

TEST_F(FrameMenusTest, EachFlagRemovesItsItems)
{
    for (FlagsCase const& c : kFlagsCases) {
        SCOPED_TRACE(c.name);
        ScopedProductFlags flags(c.flags);
        QWFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        HMENU const bar = GetMenu(frame->Handle());
        for (UINT command : kAllCommands) {
            bool const expectAbsent = std::find(c.absent.begin(), c.absent.end(), command) != c.absent.end();
            EXPECT_EQ(HasCommand(bar, command), !expectAbsent) << command;
        }
        EXPECT_EQ(GetMenuItemCount(bar), (c.flags & kQWFlagNoTools) ? 4 : 5);
        EXPECT_TRUE(DestroyFrame(frame));
    }
}

TEST_F(FrameMenusTest, RemovedItemsTakeTheirSeparatorsAlong)
{
    {
        // Both File items gone: Exit is the first item, no separator above it.
        ScopedProductFlags flags((1u << 12) | (1u << 17) | (1u << 18));
        QWFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(MenuLayout(GetSubMenu(GetMenu(frame->Handle()), 0)), std::vector<UINT>({11080}));
        EXPECT_TRUE(DestroyFrame(frame));
    }
    {
        // No user entries: Tools starts with the numbers item.
        ScopedProductFlags flags((1u << 23) | (1u << 18));
        QWFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(MenuLayout(GetSubMenu(GetMenu(frame->Handle()), 3)),
                  std::vector<UINT>({11530, 11540, 11490, 0, 11560}));
        EXPECT_TRUE(DestroyFrame(frame));
    }
}

TEST_F(FrameMenusTest, TheBasicEditionKeepsExactlyItsItems)
{
    ScopedProductFlags flags(kQWBasicEditionFlags);
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    std::vector<UINT> const expected = {
        kSubmenu, 11300, 11310, 0, 11080, kSubmenuEnd,
        kSubmenu, 57635, 57634, 57637, kSubmenuEnd,
        kSubmenu, kSubmenu, 11320, 11330, 11350, 11360, 11370, 11340, kSubmenuEnd, 11450, 11460, 11470, 0, 11480, kSubmenuEnd,
        kSubmenu, 11600, 11670, 0, 11090, kSubmenuEnd,
    };
    EXPECT_EQ(MenuLayout(GetMenu(frame->Handle())), expected);

    // Neither toolbar nor status bar shows.
    frame->RestoreWindowPlacement();
    EXPECT_FALSE(frame->GetToolBar().IsVisible());
    EXPECT_FALSE(frame->GetStatusBarControl().IsVisible());
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMenusTest, TheFullEditionShowsToolbarAndStatusBar)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->RestoreWindowPlacement();
    EXPECT_TRUE(frame->GetToolBar().IsVisible());
    EXPECT_TRUE(frame->GetStatusBarControl().IsVisible());
    EXPECT_TRUE(DestroyFrame(frame));
}

// Every item text of `menu` and its submenus.
void CollectTexts(HMENU menu, std::vector<std::wstring>& texts)
{
    int const count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        texts.push_back(MenuText(menu, static_cast<UINT>(i), true));
        if (HMENU const sub = GetSubMenu(menu, i)) CollectTexts(sub, texts);
    }
}

TEST_F(FrameMenusTest, EveryLanguageHasItsBarAndNoMakerName)
{
    struct {
        QWLanguage language;
        wchar_t const* file;
        wchar_t const* help;
    } const cases[] = {
        {kQWEnglish, L"&File", L"&Help"},        {kQWFrench, L"&Fichier", L"A&ide"},
        {kQWSpanish, L"&Archivo", L"A&yuda"},    {kQWGerman, L"&Datei", L"&Hilfe"},
        {kQWItalian, L"&File", L"&?"},           {kQWPortuguese, L"&Ficheiro", L"Aj&uda"},
        {static_cast<QWLanguage>(7), L"&File", L"&Help"},
    };
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    for (auto const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        theApp.StoreInterfaceLanguage(c.language);
        frame->BuildMenus();
        HMENU const bar = GetMenu(frame->Handle());
        EXPECT_EQ(MenuText(bar, 0, true), c.file);
        EXPECT_EQ(MenuText(bar, 4, true), c.help);
        std::vector<std::wstring> texts;
        CollectTexts(bar, texts);
        EXPECT_GT(texts.size(), 30u);
        for (std::wstring const& text : texts) EXPECT_EQ(text.find(L"Kestrivanta"), std::wstring::npos) << text;
        // The products item names the product.
        EXPECT_NE(MenuText(bar, 11670, false).find(L"Sorvo"), std::wstring::npos);
    }
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMenusTest, LanguageSwitchesDestroyTheOldBars)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->ApplyInterfaceLanguage(kQWFrench);
    frame->ApplyInterfaceLanguage(kQWEnglish);
    ObjectCounts const before = CountObjects();
    std::vector<HMENU> replaced;
    for (int i = 0; i < 60; ++i) {
        replaced.push_back(GetMenu(frame->Handle()));
        frame->ApplyInterfaceLanguage(app_test::kInterfaceLanguages[i % 6]);
    }
    frame->ApplyInterfaceLanguage(kQWEnglish);
    for (HMENU menu : replaced) EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(CountObjects(), before);
    // The language is stored by its English name; the view re-read its texts each time.
    EXPECT_EQ(theApp.GetSettingString(kQWSettingInterfaceLanguage), L"English");
    EXPECT_EQ(std::count(View(frame)->calls.begin(), View(frame)->calls.end(), L"texts"), 63);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMenusTest, FramesComeAndGoWithoutLeavingObjects)
{
    QWFrame* warmUp = MakeFrame();  // first-use allocations (classes, caches) happen here
    ASSERT_NE(warmUp, nullptr);
    EXPECT_TRUE(DestroyFrame(warmUp));
    Pump();
    ObjectCounts const before = CountObjects();
    for (int i = 0; i < 20; ++i) {
        QWFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(QWFrame::Current(), frame);
        frame->ApplyInterfaceLanguage(kQWGerman);
        EXPECT_TRUE(DestroyFrame(frame));
        EXPECT_EQ(QWFrame::Current(), nullptr);
    }
    Pump();
    EXPECT_EQ(CountObjects(), before);
}

TEST_F(FrameMenusTest, TheObjectCounterSeesWhatIsMade)
{
    // The counter itself: one brush, one menu, windows more, and back. The thread's first
    // window brings helper windows of its own; they come before the count.
    DestroyWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    ObjectCounts const before = CountObjects();
    HBRUSH const brush = CreateSolidBrush(RGB(1, 2, 3));
    HMENU const menu = CreateMenu();
    HWND const window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ObjectCounts const during = CountObjects();
    EXPECT_EQ(during.gdi, before.gdi + 1);
    EXPECT_EQ(during.menus, before.menus + 1);
    EXPECT_GT(during.windows, before.windows);  // the window, and the helpers Wine gives a popup
    DestroyWindow(window);
    DestroyMenu(menu);
    DeleteObject(brush);
    EXPECT_EQ(CountObjects(), before);
}

TEST_F(FrameMenusTest, TheAcceleratorTableHasItsSixteenKeys)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HACCEL const table = frame->Accelerators();
    ASSERT_NE(table, nullptr);
    int const count = CopyAcceleratorTableW(table, nullptr, 0);
    ASSERT_EQ(count, 16);
    std::vector<ACCEL> keys(16);
    CopyAcceleratorTableW(table, keys.data(), 16);
    std::set<std::tuple<int, int, int>> actual;
    for (ACCEL const& key : keys)
        actual.insert({key.fVirt & (FCONTROL | FSHIFT | FALT), key.key, key.cmd});
    BYTE const ctrl = FCONTROL, shift = FSHIFT;
    std::set<std::tuple<int, int, int>> const expected = {
        {ctrl, 'C', 57634},         {ctrl, 'E', 11500},         {ctrl, 'J', 11490},
        {ctrl | shift, 'J', 400},   {ctrl | shift, 'B', 401},   {ctrl | shift, 'A', 402},
        {ctrl, 'L', 11450},         {ctrl, 'M', 11460},         {ctrl, 'N', 11530},
        {ctrl, 'V', 57637},         {shift, VK_DELETE, 11520},  {0, VK_F6, 57680},
        {shift, VK_F6, 57681},      {ctrl, VK_INSERT, 57634},   {shift, VK_INSERT, 57637},
        {ctrl, 'X', 57635},
    };
    EXPECT_EQ(actual, expected);
    for (ACCEL const& key : keys) EXPECT_TRUE(key.fVirt & FVIRTKEY);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMenusTest, CtrlShiftBThroughThePumpSwitchesTheUpdateChannel)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    BYTE state[256] = {};
    GetKeyboardState(state);
    BYTE const saved[2] = {state[VK_CONTROL], state[VK_SHIFT]};
    state[VK_CONTROL] = 0x80;
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    PostMessageW(frame->Handle(), WM_KEYDOWN, 'B', 1);
    Pump();
    state[VK_CONTROL] = saved[0];
    state[VK_SHIFT] = saved[1];
    SetKeyboardState(state);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingUseBetaUpdater), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].stringId, 13560u);
    EXPECT_TRUE(DestroyFrame(frame));
}

// ---- Tooltips and status prompts ----

std::wstring ShortName(UINT command, QWLanguage language)
{
    std::wstring const prompt = LoadLocalizedString(command, language);
    size_t const lineBreak = prompt.find(L'\n');
    return lineBreak == std::wstring::npos ? std::wstring() : prompt.substr(lineBreak + 1);
}

TEST_F(FrameMenusTest, EveryToolbarButtonHasItsTipInEveryLanguage)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    for (QWLanguage language : app_test::kInterfaceLanguages) {
        frame->ApplyInterfaceLanguage(language);
        for (UINT command : kToolbarCommands) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", command " << command);
            std::wstring const expected = ShortName(command, language);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(expected.find(L"Kestrivanta"), std::wstring::npos);

            NMTTDISPINFOW wide{};
            wide.hdr.hwndFrom = nullptr;
            wide.hdr.idFrom = command;
            wide.hdr.code = TTN_NEEDTEXTW;
            SendMessageW(frame->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
            EXPECT_EQ(std::wstring(wide.lpszText), expected);

            NMTTDISPINFOA narrow{};
            narrow.hdr.idFrom = command;
            narrow.hdr.code = TTN_NEEDTEXTA;
            SendMessageW(frame->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
            char converted[160] = {};
            WideCharToMultiByte(CP_ACP, 0, expected.c_str(), -1, converted, 160, nullptr, nullptr);
            EXPECT_STREQ(narrow.lpszText, converted);
        }
    }
    frame->ApplyInterfaceLanguage(kQWEnglish);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMenusTest, ATipGivenAsAWindowIsThatWindowsCommand)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HWND const child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, frame->Handle(),
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(11480)), nullptr, nullptr);
    NMTTDISPINFOW wide{};
    wide.hdr.idFrom = reinterpret_cast<UINT_PTR>(child);
    wide.hdr.code = TTN_NEEDTEXTW;
    wide.uFlags = TTF_IDISHWND;
    SendMessageW(frame->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(std::wstring(wide.lpszText), L"Font");
    DestroyWindow(child);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMenusTest, LongTipsAreCutToTheBuffer)
{
    std::wstring const longText(200, L'\u00e9');  // é: one byte in the ANSI code page
    NMTTDISPINFOW wide{};
    wide.hdr.code = TTN_NEEDTEXTW;
    std::fill(std::begin(wide.szText), std::end(wide.szText), L'x');
    FillToolTipRequest(&wide.hdr, longText);
    EXPECT_EQ(std::wstring(wide.lpszText), longText.substr(0, 79));

    NMTTDISPINFOA narrow{};
    narrow.hdr.code = TTN_NEEDTEXTA;
    std::fill(std::begin(narrow.szText), std::end(narrow.szText), 'x');
    FillToolTipRequest(&narrow.hdr, longText);
    EXPECT_EQ(std::string(narrow.lpszText).size(), 79u);

    FillToolTipRequest(&narrow.hdr, L"");
    EXPECT_STREQ(narrow.lpszText, "");
}

TEST_F(FrameMenusTest, MenuSelectShowsThePromptAndIdleShowsNothing)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->RestoreWindowPlacement();
    classlib::StatusBar& status = frame->GetStatusBarControl();
    SendMessageW(frame->Handle(), WM_MENUSELECT, MAKEWPARAM(11480, 0),
                 reinterpret_cast<LPARAM>(GetMenu(frame->Handle())));
    EXPECT_EQ(status.PaneText(), L"Choose the font of the result lists");
    // The window commands' prompts name the product, never the maker.
    SendMessageW(frame->Handle(), WM_MENUSELECT, MAKEWPARAM(11090, 0),
                 reinterpret_cast<LPARAM>(GetMenu(frame->Handle())));
    EXPECT_EQ(status.PaneText(), L"Show information about Sorvo, its version and copyright");
    SendMessageW(frame->Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(status.PaneText(), L"");
    theApp.SetStatusText(L"Ready\nsecond line");
    EXPECT_EQ(status.PaneText(), L"Ready");
    EXPECT_TRUE(DestroyFrame(frame));
}

}  // namespace
