// What the application object keeps for the frame and the dialogs: the interface language, the
// hot-key conflict list, whether the hot key is usable; the toolkit table's unbound answers; and
// the update controller the frame owns.
#include "frame_test_support.h"

using namespace frame_test;

namespace {

class AppObjectTest : public FrameTest {};

TEST_F(AppObjectTest, TheInterfaceLanguageIsOneOfTheSixOrEnglish)
{
    struct {
        wchar_t const* setting;
        uint32_t flags;
        QWLanguage expected;
    } const cases[] = {
        {L"French", kQWFullEditionFlags, kQWFrench},
        {L"Portuguese", kQWFullEditionFlags, kQWPortuguese},
        {L"English", kQWFullEditionFlags, kQWEnglish},
        {L"", kQWFullEditionFlags, kQWEnglish},
        {L"Russian", kQWFullEditionFlags, kQWEnglish},   // a language without menus
        {L"Synonyms", kQWFullEditionFlags, kQWEnglish},  // not a language at all
        {L"Français", kQWFullEditionFlags, kQWEnglish},  // the setting holds English names
        {L"garbage", kQWFullEditionFlags, kQWEnglish},
        {L"German", kQWFullEditionFlags | kQWFlagOneInterfaceLanguage, kQWEnglish},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting);
        ScopedProductFlags flags(c.flags);
        theApp.SetSettingString(kQWSettingInterfaceLanguage, c.setting);
        theApp.StoreInterfaceLanguage(kQWItalian);
        theApp.ReadInterfaceLanguage();
        EXPECT_EQ(theApp.InterfaceLanguage(), c.expected);
    }
    theApp.SetInterfaceLanguage(kQWSpanish);
    EXPECT_EQ(theApp.InterfaceLanguage(), kQWSpanish);
    EXPECT_EQ(theApp.GetSettingString(kQWSettingInterfaceLanguage), L"Spanish");
}

TEST_F(AppObjectTest, ConflictListKeepsEachCodeOnceInOrder)
{
    EXPECT_NE(theApp.GetHotKeyConflictMessage(), 0u);
    EXPECT_EQ(theApp.GetHotKeyConflictMessage(), RegisterWindowMessageW(L"QWHotKeyConflicMessage"));
    theApp.ClearConflictingHotKeys();
    for (uint32_t code : {4u, 2u, 4u, 0u, 2u}) theApp.AddConflictingHotKey(code);
    EXPECT_EQ(theApp.GetConflictingHotKeys(), std::vector<uint32_t>({4, 2, 0}));
    theApp.ClearConflictingHotKeys();
    EXPECT_TRUE(theApp.GetConflictingHotKeys().empty());
}

TEST_F(AppObjectTest, HotKeyShownFollowsTheSettingAndUsabilityOnlyWithBit21)
{
    struct {
        uint32_t flags;
        int showHotkey;
        bool usable;
        bool shown;
    } const cases[] = {
        {kQWFlagHotKeyFollowsSetting, 1, true, true},
        {kQWFlagHotKeyFollowsSetting, 0, true, false},
        {kQWFlagHotKeyFollowsSetting, 1, false, false},
        {kQWFlagHotKeyFollowsSetting | kQWFlagHotKeyShown, 0, true, false},
        {kQWFlagHotKeyShown, 0, false, true},  // without bit 21 bit 20 stays as it is
        {0, 1, true, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.showHotkey << " " << c.usable);
        ScopedProductFlags flags(c.flags);
        theApp.SetSettingInt(kQWSettingShowHotkey, c.showHotkey);
        theApp.SetHotKeyUsable(c.usable);
        EXPECT_EQ(theApp.IsHotKeyUsable(), c.usable);
        EXPECT_EQ(QWProductFlags::Has(kQWFlagHotKeyShown), c.shown);
    }
    theApp.SetHotKeyUsable(true);
}

TEST_F(AppObjectTest, AnUnboundToolkitAnswersZero)
{
    ScopedSkinTable unbound{QWSkinTable{}};
    EXPECT_EQ(qwskin::SkinLibInit(nullptr), 0);
    EXPECT_EQ(qwskin::SkinAttachFrame(nullptr, L"MainFrame"), 0);
    EXPECT_EQ(qwskin::SkinFindObject(L"Splitter"), nullptr);
    EXPECT_EQ(qwskin::SkinSystemColor(5), 0u);
    uint32_t value = 7;
    EXPECT_EQ(qwskin::SkinQueryObjectData(nullptr, L"BGColor", &value), 0);
    EXPECT_EQ(value, 7u);
    qwskin::SkinLibExit();  // does nothing
    EXPECT_TRUE(SkinCalls().empty());
}

TEST_F(AppObjectTest, EditionsDifferInTheirWords)
{
    EXPECT_EQ(kQWBuildProductFlags, kQWFullEditionFlags);  // this program links the default edition
    EXPECT_EQ(kQWBasicEditionFlags & (kQWFlagNoTools | kQWFlagNoStatusBar | kQWFlagTrayMode),
              kQWFlagNoTools | kQWFlagNoStatusBar | kQWFlagTrayMode);
}

// ---- The update controller ----

struct ControllerRecord {
    std::vector<std::wstring> calls;
};

class FakeController : public QWUpdateController {
public:
    explicit FakeController(ControllerRecord& record) : record_(record) {}
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        record_.calls.push_back(L"message " + std::to_wstring(message - WM_APP) + L" " + std::to_wstring(wParam) + L" " +
                                std::to_wstring(lParam));
        return 7;
    }
    void DownloadModules() override { record_.calls.push_back(L"download"); }
    void CheckForUpdates() override { record_.calls.push_back(L"check"); }
    void CancelAndWait() override
    {
        // The frame's window is still there while its workers finish.
        record_.calls.push_back(QWFrame::Current() && IsWindow(QWFrame::Current()->Handle()) ? L"cancel, window alive"
                                                                                              : L"cancel, too late");
    }

private:
    ControllerRecord& record_;
};

TEST_F(AppObjectTest, TheFrameForwardsToItsUpdateControllerAndStopsItFirst)
{
    ControllerRecord record;
    SetFrameServices({nullptr, nullptr, [&](QWFrame&) { return std::make_unique<FakeController>(record); }});
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    for (UINT offset : {0x64u, 0x65u, 0x68u, 0x69u})
        EXPECT_EQ(SendMessageW(frame->Handle(), WM_APP + offset, 1, 2), 7);
    SendMessageW(frame->Handle(), WM_COMMAND, 11300, 0);
    SendMessageW(frame->Handle(), WM_COMMAND, 11310, 0);
    EXPECT_TRUE(DestroyFrame(frame));
    EXPECT_EQ(record.calls, std::vector<std::wstring>({L"message 100 1 2", L"message 101 1 2", L"message 104 1 2",
                                                       L"message 105 1 2", L"download", L"check",
                                                       L"cancel, window alive"}));
}

}  // namespace
