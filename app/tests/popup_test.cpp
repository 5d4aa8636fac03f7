// The hot-key pop-up over the fixture modules and the fake capture server: creation, a capture
// end to end, the search box's look-ups, auto-hide with the real pointer, the module menu, the
// hostile messages and the balance of objects over many shows.
#include "qwhotkeywnd.h"

#include "capture_test_support.h"
#include "frame_test_support.h"
#include "qwhelp.h"
#include "qwlocalized.h"
#include "qwview.h"
#include "qwviewlayout.h"
#include "search_box_end_support.h"
#include "support/testpointer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace capture_test;

// The main view's history as the pop-up sees it: records kept, newest first.
class KeptHistory : public QWHistoryOwner {
public:
    ~KeptHistory() { clearHistory(); }
    void clearHistory() override
    {
        for (QWLookupRecord* record : records) delete record;
        records.clear();
    }
    // As the view keeps it: a repeat of the newest entry or an empty text is freed.
    void addHistoryRecord(QWLookupRecord* record) override
    {
        if (record->text.empty() || (!records.empty() && records.front()->SameAs(*record))) {
            delete record;
            return;
        }
        records.insert(records.begin(), record);
    }
    void getHistory(QWList<QWLookupRecord*>& list) override
    {
        for (QWLookupRecord* record : records) list.push_back(record);
    }
    std::vector<QWLookupRecord*> records;
};

class PopupTest : public frame_test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        gScript = &script;
        gLiveObjects = 0;
        previousCreate_ = SetCaptureCreate(&FakeCreate);
        theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
        theApp.SetSettingString(kQWSettingTranslationLanguage, L"German");
        theApp.SetSettingInt(kQWSettingProduct, 0);
        theApp.SetSettingString(kQWSettingHotkey, L"Ctrl + right-click");
        modules_ = std::make_unique<frame_test::ScopedFixtureModules>();
    }
    void TearDown() override
    {
        popup.reset();
        modules_.reset();
        SetCaptureCreate(std::move(previousCreate_));
        EXPECT_EQ(gLiveObjects, 0);
        gScript = nullptr;
        FrameTest::TearDown();
    }
    void MakePopup()
    {
        popup = std::make_unique<QWHotKeyWnd>(&history, nullptr, nullptr,
                                              [this](QWLanguage s, QWLanguage t, unsigned long p) {
                                                  followed.push_back({s, t, p});
                                              });
        ASSERT_NE(popup->Handle(), nullptr);
    }
    void Tick() { SendMessageW(popup->Handle(), WM_TIMER, kQWPopupHideTimer, 0); }

    struct Pair {
        QWLanguage search, translation;
        unsigned long product;
    };
    ServerScript script;
    KeptHistory history;
    std::unique_ptr<QWHotKeyWnd> popup;
    std::vector<Pair> followed;

private:
    // The hide timer reads the real pointer: no stale move of Wine's may put it back meanwhile.
    StaleMoveFilter pointer_;
    QWCaptureCreate previousCreate_;
    std::unique_ptr<frame_test::ScopedFixtureModules> modules_;
};

TEST_F(PopupTest, IsAHiddenTopmostWindowUnderANeverShownOwner)
{
    MakePopup();
    HWND const found = FindWindowW(nullptr, L"Sorvo Hotkey");
    EXPECT_EQ(found, popup->Handle());
    EXPECT_FALSE(IsWindowVisible(found));
    EXPECT_NE(GetWindowLongPtrW(found, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    HWND const owner = FindWindowW(nullptr, L"sorvohotkey");
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(GetWindow(found, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_TRUE(popup->Capture().Available());
    EXPECT_TRUE(popup->Capture().TriggerActive());
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHotkeyDisabled), 0);
    // The pop-up's own font default.
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingFontSize), 100);
    popup.reset();
    EXPECT_EQ(FindWindowW(nullptr, L"sorvohotkey"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, L"Sorvo Hotkey"), nullptr);
}

TEST_F(PopupTest, APostedHotKeyShowsTheCapturedWordBesideThePointer)
{
    MakePopup();
    script.word = L"  (house).";
    MovePointerTo(POINT{200, 150});
    PostMessageW(FindWindowW(nullptr, L"Sorvo Hotkey"), WM_HOTKEY, 1, 0);
    ASSERT_TRUE(PumpUntil([this] { return IsWindowVisible(popup->Handle()) != FALSE; }));
    RECT rect{};
    GetWindowRect(popup->Handle(), &rect);
    EXPECT_EQ(rect.left, 197);
    EXPECT_EQ(rect.top, 162);
    EXPECT_EQ(rect.right - rect.left, 273);
    EXPECT_EQ(rect.bottom - rect.top, 330);
    EXPECT_EQ(popup->SearchText(), L"house");
    ASSERT_EQ(history.records.size(), 1u);
    QWLookupRecord const& record = *history.records[0];
    EXPECT_EQ(record.search, kQWEnglish);
    EXPECT_EQ(record.translation, kQWGerman);
    EXPECT_EQ(record.product, 0ul);
    EXPECT_EQ(record.text, L"house");
    // Looked up by stemming; with one headword found the engine browses from it, and the record
    // keeps the list's type.
    EXPECT_EQ(record.type, static_cast<int>(popup->List()->GetSearchType()));
    EXPECT_EQ(record.type, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(gLiveObjects, 2);
}

TEST_F(PopupTest, BrowseModeBrowsesTheCapturedWord)
{
    // "hous" has no stem of its own: stemming says that nothing matches exactly, browsing shows
    // the word list from where "hous" would stand, which is "house".
    struct Case {
        int mode;
        int type;
        wchar_t const* start;
    } const cases[] = {{1, 2, L"No exact matches for \"hous\""}, {2, 1, L"house"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        theApp.SetSettingInt(kQWSettingDisplayMode, c.mode);
        MakePopup();
        MovePointerTo(POINT{100, 100});
        popup->ShowCapturedWord(L"hous");
        ASSERT_EQ(history.records.size(), 1u);
        EXPECT_EQ(history.records[0]->text, L"hous");
        EXPECT_EQ(history.records[0]->type, c.type);
        EXPECT_EQ(static_cast<int>(popup->List()->GetSearchType()), c.type);
        std::wstring const shown = FromQWString(popup->List()->ListBox()->getVisibleString());
        EXPECT_EQ(shown.compare(0, wcslen(c.start), c.start), 0) << shown;
        popup.reset();
        history.clearHistory();
    }
}

TEST_F(PopupTest, EnterRecordsTheLookUpAndAHistoryPickDoesNot)
{
    MakePopup();
    HWND const box = GetDlgItem(popup->Handle(), kQWIdPopupSearchBox);
    SetWindowTextW(box, L" house ");
    // The toolkit's sent query is answered 0 and looks nothing up.
    EXPECT_EQ(SendMessageW(popup->Handle(), WM_APP + 0x3E8, 0, 0), 0);
    PostMessageW(popup->Handle(), WM_APP + 0x3E8, 0, 0);
    Pump();
    EXPECT_TRUE(history.records.empty());
    HWND const edit = GetWindow(box, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    ASSERT_EQ(history.records.size(), 1u);
    EXPECT_EQ(history.records[0]->text, L"house");
    // The box's drop-down mirrors the history.
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 1);
}

TEST_F(PopupTest, AutoHideKeepsTheWindowWithin15PixelsAndHidesBeyond)
{
    MakePopup();
    MovePointerTo(POINT{300, 200});
    popup->ShowCapturedWord(L"house");
    ASSERT_TRUE(IsWindowVisible(popup->Handle()));
    RECT rect{};
    GetWindowRect(popup->Handle(), &rect);
    MovePointerTo(POINT{rect.left + 10, rect.top + 10});  // once inside: the margins go
    Tick();
    MovePointerTo(POINT{rect.right - 1 + 14, rect.top + 50});
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_TRUE(IsWindowVisible(popup->Handle())) << i;
    }
    MovePointerTo(POINT{rect.right - 1 + 16, rect.top + 50});
    Tick();
    EXPECT_FALSE(IsWindowVisible(popup->Handle()));
}

TEST_F(PopupTest, ADragWithTheButtonHeldKeepsTheWindow)
{
    MakePopup();
    MovePointerTo(POINT{300, 200});
    popup->ShowCapturedWord(L"house");
    RECT rect{};
    GetWindowRect(popup->Handle(), &rect);
    SendMessageW(popup->Handle(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_TRUE(popup->AutoHide().dragging);
    // Far away with the primary button down (pressed by injected input, released after).
    MovePointerTo(POINT{rect.right + 200, rect.bottom + 100});
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = GetSystemMetrics(SM_SWAPBUTTON) ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    ASSERT_EQ(SendInput(1, &press, sizeof press), 1u);
    Pump();
    Tick();
    bool const keptWhileHeld = IsWindowVisible(popup->Handle()) != FALSE;
    INPUT release = press;
    release.mi.dwFlags = GetSystemMetrics(SM_SWAPBUTTON) ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(1, &release, sizeof release);
    Pump();
    EXPECT_TRUE(keptWhileHeld);
    Tick();
    EXPECT_FALSE(IsWindowVisible(popup->Handle()));
    EXPECT_FALSE(popup->AutoHide().dragging);
}

TEST_F(PopupTest, AnotherProductOfTheSamePairIsSwitchedTo)
{
    MakePopup();
    popup->SetLanguagePair(kQWEnglish, kQWGerman, 0);
    popup->SetLanguagePair(kQWEnglish, kQWGerman, 5);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingProduct), 5);
    // Hidden, the main view is not moved along; shown, it is.
    EXPECT_TRUE(followed.empty());
    MovePointerTo(POINT{100, 100});
    popup->ShowCapturedWord(L"house");
    popup->SetLanguagePair(kQWGerman, kQWEnglish, 0);
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].search, kQWGerman);
    EXPECT_EQ(followed[0].translation, kQWEnglish);
    // The radios: the smaller id on the left, checked when it is the search language.
    EXPECT_EQ(IsDlgButtonChecked(popup->Handle(), kQWIdPopupRightRadio), static_cast<UINT>(BST_CHECKED));
}

TEST_F(PopupTest, ThePreferencesSwitchTheTriggerThroughItsMessages)
{
    MakePopup();
    HWND const window = FindWindowW(nullptr, L"Sorvo Hotkey");
    EXPECT_TRUE(popup->Capture().TriggerActive());
    EXPECT_EQ(SendMessageW(window, WM_APP + 0x0D, 0, 0), 1);
    EXPECT_FALSE(popup->Capture().TriggerActive());
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHotkeyDisabled), 1);
    theApp.SetSettingString(kQWSettingHotkey, L"Alt + left-click");
    EXPECT_EQ(SendMessageW(window, WM_APP + 0x0D, 1, 0), 1);
    EXPECT_TRUE(popup->Capture().TriggerActive());
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHotkeyDisabled), 0);
    EXPECT_EQ(SendMessageW(window, WM_APP + 0x0F, 0, 0), 1);
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), L"start 1 1 0"), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PopupTest, OtherModulesOpensTheModulesPage)
{
    MakePopup();
    std::vector<std::wstring> opened;
    SetUrlOpener([&opened](std::wstring const& address) { opened.push_back(address); });
    SendMessageW(popup->Handle(), WM_COMMAND, 20000, 0);
    SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::wstring>{LoadLocalizedString(9005)});
}

TEST_F(PopupTest, TheModuleButtonOpensTheModuleMenuAtItsTopRightCorner)
{
    MakePopup();
    struct Tracked {
        std::vector<UINT> ids;
        UINT checked;
        UINT flags;
        POINT point;
        HWND owner;
    };
    std::vector<Tracked> tracked;
    QWMenuTracker const previous = SetMenuTracker([&tracked](HMENU menu, UINT flags, POINT point, HWND owner) {
        UINT checked = 0;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) checked = GetMenuItemID(menu, i);
        tracked.push_back({frame_test::MenuLayout(menu), checked, flags, point, owner});
    });
    SendMessageW(popup->Handle(), WM_COMMAND, kQWIdPopupModuleButton, 0);
    SetMenuTracker(previous);
    ASSERT_EQ(tracked.size(), 1u);
    Tracked const& menu = tracked[0];
    // The pair of the settings is checked; "Other..." comes last.
    QWModuleChoice const checked = DecodeModuleCommand(menu.checked);
    EXPECT_EQ(checked.search, kQWEnglish);
    EXPECT_EQ(checked.translation, kQWGerman);
    ASSERT_FALSE(menu.ids.empty());
    EXPECT_EQ(menu.ids.back(), kQWFirstModuleCommand);
    EXPECT_EQ(menu.flags, static_cast<UINT>(TPM_LEFTALIGN | TPM_TOPALIGN));
    RECT button{};
    GetWindowRect(GetDlgItem(popup->Handle(), kQWIdPopupModuleButton), &button);
    EXPECT_EQ(menu.point.x, button.right);
    EXPECT_EQ(menu.point.y, button.top);
    EXPECT_EQ(menu.owner, popup->Handle());
}

TEST_F(PopupTest, HostileCapturedTextIsRefused)
{
    MakePopup();
    HWND const window = FindWindowW(nullptr, L"Sorvo Hotkey");
    static LONG foreign[5] = {1, 2, 3, 4, 5};
    PostMessageW(window, WM_APP + 0x3E9, 0, reinterpret_cast<LPARAM>(foreign));
    PostMessageW(window, WM_APP + 0x3E9, 0, 0x12345678);
    Pump();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(script.propertyOrder.empty());
    PostMessageW(window, WM_APP + 0x3E9, 0, 0);
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].stringId, 16510u);
    // Over a button: no context, no capture.
    script.contextResult = S_FALSE;
    PostMessageW(window, WM_HOTKEY, 1, 0);
    Pump();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(IsWindowVisible(window));
}

// The pop-up's search box takes the main search box's font; End there once ended Sorvo under Wine
// (search_box_end_support.h). Each face the box may be given, with the texts that did it.
TEST_F(PopupTest, TheEndKeyInTheSearchBoxMovesPastAnyText)
{
    for (wchar_t const* face : {L"MS Shell Dlg", L"Verdana", L"DejaVu Sans"}) {
        HFONT const font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        ASSERT_NE(font, nullptr);
        popup = std::make_unique<QWHotKeyWnd>(&history, font, nullptr, [](QWLanguage, QWLanguage, unsigned long) {});
        HWND const edit = search_box_end::EditOf(GetDlgItem(popup->Handle(), kQWIdPopupSearchBox));
        ASSERT_NE(edit, nullptr) << face;
        EXPECT_EQ(search_box_end::PlaceARunThatBeginsWithAMark(edit), S_OK) << face;
        for (std::wstring const& text : search_box_end::Texts())
            EXPECT_EQ(search_box_end::CaretAfterEnd(edit, text), static_cast<int>(text.size())) << face;
        popup.reset();
        DeleteObject(font);
    }
}

TEST_F(PopupTest, FiftyShowsAndHidesBalance)
{
    MakePopup();
    frame_test::ObjectCounts before;
    for (int i = -1; i < 50; ++i) {
        if (i == 0) before = frame_test::CountObjects();  // after one show made the list's caches
        MovePointerTo(POINT{300 + i, 200});
        PostMessageW(popup->Handle(), WM_HOTKEY, 1, 0);
        Pump();
        ASSERT_TRUE(IsWindowVisible(popup->Handle())) << i;
        ASSERT_EQ(gLiveObjects, 2) << i;
        MovePointerTo(POINT{5, 5});
        Tick();
        ASSERT_FALSE(IsWindowVisible(popup->Handle())) << i;
    }
    Pump();
    EXPECT_EQ(frame_test::CountObjects(), before);
    popup.reset();
    EXPECT_EQ(gLiveObjects, 0);
}

}  // namespace
