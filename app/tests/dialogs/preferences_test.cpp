// The preferences dialog: the offered methods and languages, what OK writes (and Cancel does
// not), the product-flags bit, the hot-key pop-up's two messages, the switches of the edition
// and the system, and settings out of range.
#include "dialogs_test_support.h"

#include "qwlocalized.h"
#include "qwpreferencesdialog.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dialogs_test::FreshSettings;
using dialogs_test::RecordingSink;
using dialogs_test::ScopedInterfaceLanguage;
using dialogs_test::ComboTexts;
using dialogs_test::Shown;

constexpr std::uint32_t kBit1 = 1u << 1, kBit20 = 1u << 20, kBit21 = 1u << 21, kBit22 = 1u << 22;

int Checked(classlib::Dialog& up, UINT id)
{
    return static_cast<int>(SendMessageW(up.Item(id), BM_GETCHECK, 0, 0));
}

// The hot-key pop-up's stand-in: a window with its title that records what it is sent.
class PopUpStandIn {
public:
    PopUpStandIn()
    {
        window_.reset(CreateWindowExW(0, L"STATIC", kQWHotKeyWindowTitle, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      nullptr, nullptr));
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    struct Received {
        UINT message;
        WPARAM wParam;
    };
    std::vector<Received> received;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* const self = reinterpret_cast<PopUpStandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == kQWMsgReregisterHotKey || message == kQWMsgEnableHotKey) {
            self->received.push_back({message, wParam});
            return 0;
        }
        return CallWindowProcW(self->previous_, window, message, wParam, lParam);
    }
    struct Destroyer {
        void operator()(HWND window) const { DestroyWindow(window); }
    };
    std::unique_ptr<std::remove_pointer_t<HWND>, Destroyer> window_;
    WNDPROC previous_ = nullptr;
};

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { classlib::SetModalWatchdog(10000); }
    void TearDown() override
    {
        classlib::SetDialogUpHook(nullptr);
        classlib::SetModalWatchdog(0);
    }

    QWPreferencesContext Context(std::vector<unsigned long> taken = {})
    {
        QWPreferencesContext context;
        context.productFlags = &flags;
        context.takenHotKeys = std::move(taken);
        return context;
    }
    // Runs the dialog; `act` runs once it is up and ends it.
    INT_PTR Run(QWPreferencesContext context, std::function<void(classlib::Dialog&)> const& act)
    {
        int hookCalls = 0;
        classlib::SetDialogUpHook([&](classlib::Dialog& up) {
            ++hookCalls;
            act(up);
        });
        QWPreferencesDialog dialog(GetDesktopWindow(), &data.Manager(), std::move(context));
        INT_PTR const result = dialog.Run();
        EXPECT_EQ(hookCalls, 1);
        return result;
    }
    static void Ok(classlib::Dialog& up) { PostMessageW(up.Handle(), WM_COMMAND, IDOK, 0); }
    static void SelectData(HWND combo, LPARAM data)
    {
        LRESULT const count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data)
                SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    static LPARAM SelectedData(HWND combo)
    {
        LRESULT const index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        return index == CB_ERR ? -1 : SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    }

    FreshSettings settings;
    dialogs_test::DataFixture data;
    std::uint32_t flags = kBit1 | kBit21;
};

TEST_F(PreferencesTest, TakenMethodsAreLeftOutAndAStoredTakenMethodSelectsTheFirst)
{
    theApp.SetSettingString(kQWSettingHotkey, L"F2");
    Run(Context({2, 4}), [&](classlib::Dialog& up) {
        HWND const methods = up.Item(IDC_QW_HOTKEY_METHOD);
        EXPECT_EQ(ComboTexts(methods),
                  (std::vector<std::wstring>{L"Ctrl + right-click", L"Alt + left-click", L"F4", L"Windows Key + G"}));
        EXPECT_EQ(SendMessageW(methods, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(classlib::GetWindowString(up.Handle()), LoadLocalizedString(13240));
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    theApp.SetSettingString(kQWSettingHotkey, L"Windows Key + G");
    Run(Context({2, 4}), [&](classlib::Dialog& up) {
        EXPECT_EQ(SelectedData(up.Item(IDC_QW_HOTKEY_METHOD)), 5);
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(PreferencesTest, OkWritesEverySettingInEnglishAndCancelWritesNone)
{
    ScopedInterfaceLanguage french(kQWFrench);
    PopUpStandIn popUp;
    RecordingSink sink;
    for (LPARAM code = 0; code < 6; ++code) {
        SCOPED_TRACE(testing::Message() << "method " << code);
        EXPECT_EQ(Run(Context(), [&](classlib::Dialog& up) {
                      // The lists show French names; the settings keep English ones.
                      // The language list shows the stored English name's language.
                      EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_INTERFACE_LANGUAGE)),
                                code == 0 ? L"Anglais" : L"Italien");
                      SelectData(up.Item(IDC_QW_HOTKEY_METHOD), code);
                      SelectData(up.Item(IDC_QW_INTERFACE_LANGUAGE), kQWItalian);
                      Ok(up);
                  }),
                  IDOK);
        EXPECT_EQ(theApp.GetSettingString(kQWSettingHotkey), LoadLocalizedString(kQWHotKeyMethods[code].stringId, kQWEnglish));
        EXPECT_EQ(theApp.GetSettingString(kQWSettingInterfaceLanguage), L"Italian");
    }
    EXPECT_EQ(theApp.GetSettingString(kQWSettingHotkey), L"Windows Key + G");
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingShowHotkey), 0);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingSkinningDisabled), 0);

    // Cancel after changing everything writes nothing and sends nothing.
    popUp.received.clear();
    EXPECT_EQ(Run(Context(), [&](classlib::Dialog& up) {
                  SelectData(up.Item(IDC_QW_HOTKEY_METHOD), 2);
                  SelectData(up.Item(IDC_QW_INTERFACE_LANGUAGE), kQWGerman);
                  SendMessageW(up.Item(IDC_QW_SKINNING_OFF), BM_SETCHECK, 1, 0);
                  SendMessageW(up.Item(IDC_QW_SHOW_HOTKEY), BM_SETCHECK, 1, 0);
                  PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
              }),
              IDCANCEL);
    EXPECT_EQ(theApp.GetSettingString(kQWSettingHotkey), L"Windows Key + G");
    EXPECT_EQ(theApp.GetSettingString(kQWSettingInterfaceLanguage), L"Italian");
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingSkinningDisabled), 0);
    EXPECT_TRUE(popUp.received.empty());
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PreferencesTest, ThePopUpIsToldToReregisterThenEnabledOrDisabled)
{
    PopUpStandIn popUp;
    for (int ticked : {1, 0}) {
        popUp.received.clear();
        Run(Context(), [&](classlib::Dialog& up) {
            SendMessageW(up.Item(IDC_QW_HOTKEY_ENABLED), BM_SETCHECK, static_cast<WPARAM>(ticked), 0);
            Ok(up);
        });
        ASSERT_EQ(popUp.received.size(), 2u);
        EXPECT_EQ(popUp.received[0].message, kQWMsgReregisterHotKey);
        EXPECT_EQ(popUp.received[1].message, kQWMsgEnableHotKey);
        EXPECT_EQ(popUp.received[1].wParam, static_cast<WPARAM>(ticked));
    }
    // The dialog leaves "Hotkey Disabled" to the pop-up.
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHotkeyDisabled), 0);
}

TEST_F(PreferencesTest, TheRestartMessageOnlyWhenSkinningChanged)
{
    RecordingSink sink;
    Run(Context(), [&](classlib::Dialog& up) {
        EXPECT_EQ(Checked(up, IDC_QW_SKINNING_OFF), 0);
        SendMessageW(up.Item(IDC_QW_SKINNING_OFF), BM_SETCHECK, 1, 0);
        Ok(up);
    });
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].stringId, 13280u);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingSkinningDisabled), 1);
    Run(Context(), [&](classlib::Dialog& up) {
        EXPECT_EQ(Checked(up, IDC_QW_SKINNING_OFF), 1);
        Ok(up);
    });
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(PreferencesTest, ShowHotkeySetsBit20OnlyWhenTheHotKeyIsUsable)
{
    struct Case {
        bool usable;
        int ticked;
        bool bit20;
    } const cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
    for (Case const& c : cases) {
        flags = kBit1 | kBit21 | (c.bit20 ? 0 : kBit20);  // the opposite of what should come out
        QWPreferencesContext context = Context();
        context.hotKeyUsable = c.usable;
        Run(context, [&](classlib::Dialog& up) {
            EXPECT_EQ(IsWindowEnabled(up.Item(IDC_QW_HOTKEY_ENABLED)) != FALSE, c.usable);
            EXPECT_EQ(IsWindowEnabled(up.Item(IDC_QW_SHOW_HOTKEY)) != FALSE, c.usable);
            EXPECT_EQ(IsWindowEnabled(up.Item(IDC_QW_HOTKEY_METHOD)) != FALSE, c.usable);
            SendMessageW(up.Item(IDC_QW_SHOW_HOTKEY), BM_SETCHECK, static_cast<WPARAM>(c.ticked), 0);
            Ok(up);
        });
        EXPECT_EQ((flags & kBit20) != 0, c.bit20) << c.usable << c.ticked;
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingShowHotkey), c.ticked);
    }
}

TEST_F(PreferencesTest, TheEditionsSwitchesShowAndHideTheirControls)
{
    struct Case {
        std::uint32_t flags;
        bool showHotkey, skinning, explanation;
    } const cases[] = {
        {kBit1 | kBit21, true, true, true},
        {0, false, false, true},
        {kBit22, false, false, false},
    };
    for (Case const& c : cases) {
        flags = c.flags;
        theApp.SetSettingInt(kQWSettingSkinningDisabled, 5);
        RecordingSink sink;
        Run(Context(), [&](classlib::Dialog& up) {
            EXPECT_EQ(Shown(up.Item(IDC_QW_SHOW_HOTKEY)), c.showHotkey);
            EXPECT_EQ(Shown(up.Item(IDC_QW_SKINNING_OFF)), c.skinning);
            EXPECT_EQ(Shown(up.Item(IDC_QW_HOTKEY_EXPLANATION)), c.explanation);
            Ok(up);
        });
        // Without bit 1 the skinning setting is never written.
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingSkinningDisabled), c.skinning ? 1 : 5);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST_F(PreferencesTest, BeforeWindows2000TheHotKeyIsOffAndOkSendsZero)
{
    PopUpStandIn popUp;
    QWPreferencesContext context = Context();
    context.hotKeySystem = false;
    Run(context, [&](classlib::Dialog& up) {
        EXPECT_FALSE(IsWindowEnabled(up.Item(IDC_QW_HOTKEY_ENABLED)));
        EXPECT_EQ(Checked(up, IDC_QW_HOTKEY_ENABLED), 0);
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_HOTKEY_ENABLED)), LoadLocalizedString(13230));
        Ok(up);
    });
    ASSERT_EQ(popUp.received.size(), 2u);
    EXPECT_EQ(popUp.received[1].wParam, 0u);
}

TEST_F(PreferencesTest, SettingsOutOfRangeReadSafely)
{
    struct Case {
        std::wstring hotkey;
        int hotkeyDisabled, showHotkey, skinning;
        std::wstring language;
    } const cases[] = {
        {L"", -1, 7, 7, L"Klingon"},
        {L"nonsense", -1, -3, 7, L""},
        {std::wstring(300, L'F'), 0, 1, 1, L"Fran\u00E7ais"},  // a French name is no English one
        {L"F2", 1, 0, 0, L"Thesaurus"},                          // F2 is taken below
    };
    for (Case const& c : cases) {
        theApp.SetSettingString(kQWSettingHotkey, c.hotkey);
        theApp.SetSettingInt(kQWSettingHotkeyDisabled, c.hotkeyDisabled);
        theApp.SetSettingInt(kQWSettingShowHotkey, c.showHotkey);
        theApp.SetSettingInt(kQWSettingSkinningDisabled, c.skinning);
        theApp.SetSettingString(kQWSettingInterfaceLanguage, c.language);
        RecordingSink sink;
        Run(Context({2}), [&](classlib::Dialog& up) {
            EXPECT_EQ(SendMessageW(up.Item(IDC_QW_HOTKEY_METHOD), CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(Checked(up, IDC_QW_HOTKEY_ENABLED), c.hotkeyDisabled > 0 ? 0 : 1);
            EXPECT_EQ(Checked(up, IDC_QW_SHOW_HOTKEY), c.showHotkey != 0 ? 1 : 0);
            EXPECT_EQ(Checked(up, IDC_QW_SKINNING_OFF), c.skinning != 0 ? 1 : 0);
            EXPECT_EQ(SelectedData(up.Item(IDC_QW_INTERFACE_LANGUAGE)), kQWEnglish);
            Ok(up);
        });
        EXPECT_EQ(theApp.GetSettingString(kQWSettingHotkey), L"Ctrl + right-click");
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingShowHotkey), c.showHotkey != 0 ? 1 : 0);
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingSkinningDisabled), c.skinning != 0 ? 1 : 0);
        EXPECT_EQ(theApp.GetSettingString(kQWSettingInterfaceLanguage), L"English");
        EXPECT_TRUE(sink.messages.empty());  // 7 was shown ticked: writing 1 is no change
    }
}

TEST_F(PreferencesTest, TheLayoutIsAppliedAndTheModulesListed)
{
    Run(Context(), [&](classlib::Dialog& up) {
        auto rect = [&](UINT id) {
            RECT r{};
            GetWindowRect(up.Item(id), &r);
            MapWindowPoints(nullptr, up.Handle(), reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        RECT const enabled = rect(IDC_QW_HOTKEY_ENABLED);
        RECT const methods = rect(IDC_QW_HOTKEY_METHOD);
        RECT const group = rect(IDC_QW_MODULES_GROUP);
        RECT const ok = rect(IDOK);
        RECT client{};
        GetClientRect(up.Handle(), &client);
        EXPECT_EQ(enabled.left, 20);
        EXPECT_EQ(methods.left, 20);
        EXPECT_LT(methods.bottom, enabled.top);  // the closed list sits above the enabled box
        EXPECT_EQ(ok.top, group.bottom + 8);
        EXPECT_EQ(client.bottom, ok.bottom + 8);
        // The method list opens: its dropped height holds several items.
        RECT dropped{};
        SendMessageW(up.Item(IDC_QW_HOTKEY_METHOD), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_GE(dropped.bottom - dropped.top, 5 * (enabled.bottom - enabled.top));
        // Seven fixture modules, one line each.
        EXPECT_EQ(SendMessageW(up.Item(IDC_QW_MODULES), LB_GETCOUNT, 0, 0), 7);
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(PreferencesTest, OpeningAndClosingLeavesNothingBehind)
{
    int const windows = dialogs_test::CountThreadWindows();
    int const handles = dialogs_test::CountKernelHandles();
    for (int i = 0; i < 50; ++i)
        Run(Context(), [](classlib::Dialog& up) { PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0); });
    dialogs_test::Pump();
    EXPECT_EQ(dialogs_test::CountThreadWindows(), windows);
    EXPECT_EQ(dialogs_test::CountKernelHandles(), handles);
}

}  // namespace
