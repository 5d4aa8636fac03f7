// The main view: its layout rules, module command ids, and the view itself hosted by the frame
// over the result-list test dictionaries (English-French products 0 and 10), driven through the
// message pump as a user would.
#include "cvisualstylesloader.h"
#include "frame_test_support.h"
#include "qwfontchooser.h"
#include "qwhelp.h"
#include "themestub/themestub_client.h"
#include "view_test_support.h"
#include "listbox_fixture.h"
#include "resultlist_test_support.h"
#include "qwapp.h"
#include "qwlocalized.h"
#include "qwview.h"
#include "qwviewdialogs.h"
#include "qwconjugationdialog.h"
#include "qwhistory.h"
#include "qwnumberdialog.h"

#include "classlib/modal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace frame_test;

namespace {

// ---- Layout ----

struct LayoutCase {
    char const* name;
    int width, height;
    uint32_t flags;
    int mode, split;
    bool reverse;
    RECT box, search, left, module, right, conjugate, main, reverseList, hotKey;
    bool moduleShown, hotKeyShown;
};

TEST(ViewLayout, EveryControlHasItsPlace)
{
    // Button height 23, box 24 high (h = max(20, 23) = 23), items 16: rows at 5, 32, 59.
    // The full edition without its hot-key line, unless a case says otherwise.
    constexpr uint32_t kFull = kQWFullEditionFlags & ~kQWFlagHotKeyShown;
    constexpr uint32_t kBasic = kQWBasicEditionFlags;
    LayoutCase const cases[] = {
        {"full, split 0 = 65 %", 640, 480, kFull, 1, 0, true,
         {4, 5, 488, 5 + 23 + 160 + 2}, {492, 5, 528, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 59, 640, 59 + 272}, {0, 59 + 272 + 2, 640, 478}, {4, 478, 632, 478}, true, false},
        {"split 5 gives 10 %", 640, 480, kFull, 1, 5, true,
         {4, 5, 488, 190}, {492, 5, 528, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 59, 640, 59 + 41}, {0, 102, 640, 478}, {4, 478, 632, 478}, true, false},
        {"split 95 gives 90 %", 640, 480, kFull, 1, 95, true,
         {4, 5, 488, 190}, {492, 5, 528, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 59, 640, 59 + 377}, {0, 438, 640, 478}, {4, 478, 632, 478}, true, false},
        {"split -7 gives 10 %", 640, 480, kFull, 1, -7, true,
         {4, 5, 488, 190}, {492, 5, 528, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 59, 640, 59 + 41}, {0, 102, 640, 478}, {4, 478, 632, 478}, true, false},
        {"width 200 holds the box at 80", 200, 480, kFull, 1, 0, false,
         {4, 5, 84, 190}, {88, 5, 124, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {203, 32, 299, 55}, {0, 59, 200, 478}, {0, 0, 0, 0}, {4, 478, 196, 478}, true, false},
        {"advanced mode starts the lists a row lower", 640, 480, kFull, 3, 0, false,
         {4, 5, 488, 190}, {492, 5, 528, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 84, 640, 478}, {0, 0, 0, 0}, {4, 478, 632, 478}, true, false},
        {"hot-key line under the lists", 640, 480, kQWFullEditionFlags, 1, 0, false,
         {4, 5, 488, 190}, {492, 5, 528, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 59, 640, 458}, {0, 0, 0, 0}, {4, 458, 636, 478}, true, true},
        {"basic edition: wider box, no module button moves nothing else", 640, 480, kBasic | kQWFlagNoModuleButton, 1, 0,
         false, {4, 5, 596, 190}, {600, 5, 636, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 59, 640, 458}, {0, 0, 0, 0}, {4, 458, 636, 478}, false, true},
        {"a frame lower than the rows leaves the lists no room", 640, 40, kFull, 1, 0, true,
         {4, 5, 488, 190}, {492, 5, 528, 28}, {4, 32, 89, 55}, {178, 32, 199, 55}, {89, 32, 174, 55},
         {540, 32, 636, 55}, {0, 59, 640, 59}, {0, 61, 640, 61}, {4, 59, 632, 59}, true, false},
    };
    for (LayoutCase const& c : cases) {
        SCOPED_TRACE(c.name);
        QWViewLayoutInput in;
        in.width = c.width;
        in.height = c.height;
        in.boxHeight = 24;
        in.boxItemHeight = 16;
        in.buttonHeight = 23;
        in.flags = c.flags;
        in.mode = c.mode;
        in.split = c.split;
        in.reverseShown = c.reverse;
        QWViewLayout const l = LayoutView(in);
        auto const same = [](RECT const& a, RECT const& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        auto const text = [](RECT const& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom);
        };
        EXPECT_TRUE(same(l.box, c.box)) << "box " << text(l.box);
        EXPECT_TRUE(same(l.search, c.search)) << "search " << text(l.search);
        EXPECT_TRUE(same(l.left, c.left)) << "left " << text(l.left);
        EXPECT_TRUE(same(l.module, c.module)) << "module " << text(l.module);
        EXPECT_TRUE(same(l.right, c.right)) << "right " << text(l.right);
        EXPECT_TRUE(same(l.conjugate, c.conjugate)) << "conjugate " << text(l.conjugate);
        EXPECT_TRUE(same(l.main, c.main)) << "main " << text(l.main);
        if (c.reverse) {
            EXPECT_TRUE(same(l.reverse, c.reverseList)) << "reverse " << text(l.reverse);
        }
        if (c.hotKeyShown) {
            EXPECT_TRUE(same(l.hotKey, c.hotKey)) << "hot key " << text(l.hotKey);
        }
        EXPECT_EQ(l.moduleShown, c.moduleShown);
        EXPECT_EQ(l.hotKeyShown, c.hotKeyShown);
        EXPECT_EQ(l.reverseShown, c.reverse);
        EXPECT_EQ(l.optionButtonsShown, c.mode == 3);
        EXPECT_GE(l.listArea, 0);
    }
}

TEST(ViewLayout, WithoutASearchButtonTheRowIsTwentyHigh)
{
    QWViewLayoutInput in;
    in.width = 400;
    in.height = 300;
    in.boxHeight = 40;
    in.buttonHeight = 0;
    EXPECT_EQ(LayoutView(in).rowHeight, 20);
    in.buttonHeight = 50;  // a tall button: the row stops at 30
    EXPECT_EQ(LayoutView(in).rowHeight, 30);
}

TEST(ViewLayout, ADraggedSplitIsKeptWithinItsLimits)
{
    struct Case {
        int mainHeight, area, current, expected;
    };
    Case const cases[] = {{200, 400, 65, 50}, {10, 400, 65, 10}, {399, 400, 65, 90}, {100, 0, 42, 42}, {5, -3, 42, 42}};
    for (Case const& c : cases)
        EXPECT_EQ(SplitFromHeights(c.mainHeight, c.area, c.current), c.expected) << c.mainHeight << "/" << c.area;
}

// ---- Module ids ----

TEST(ModuleCommands, IdsRoundTripAndRefuseWhatWouldLeaveTheRange)
{
    struct Case {
        QWLanguage search, translation;
        unsigned long product;
        bool formed;
        UINT id;
    };
    Case const cases[] = {
        {kQWEnglish, kQWFrench, 0, true, 20000 + 1 + 15 * 2},
        {kQWFrench, kQWEnglish, 10, true, 20000 + 2 + 15 * (1 + 15 * 10)},
        {kQWEnglish, kQWSynonyms, 0, true, 20000 + 1 + 15 * 14},
        {kQWEnglish, kQWSynonyms, 22, false, 0},  // 20000 + 1 + 15 x (14 + 330) > 24999
        {kQWEnglish, kQWFrench, 21, true, 20000 + 1 + 15 * (2 + 15 * 21)},
        {kQWEnglish, kQWFrench, 202, false, 0},  // would pass 65535 and wrap in WM_COMMAND
        {static_cast<QWLanguage>(14), kQWFrench, 0, false, 0},
        {kQWEnglish, static_cast<QWLanguage>(14), 0, false, 0},
    };
    for (Case const& c : cases) {
        QWModuleChoice module;
        module.search = c.search;
        module.translation = c.translation;
        module.product = c.product;
        UINT id = 0;
        ASSERT_EQ(ModuleCommandId(module, id), c.formed) << c.search << " " << c.translation << " " << c.product;
        if (!c.formed) continue;
        EXPECT_EQ(id, c.id);
        QWModuleChoice const back = DecodeModuleCommand(id);
        EXPECT_EQ(back.search, c.search);
        EXPECT_EQ(back.translation, c.translation);
        EXPECT_EQ(back.product, c.product);
    }
    QWModuleChoice const other = DecodeModuleCommand(kQWFirstModuleCommand);
    EXPECT_EQ(other.search, kQWNoLanguage);
    EXPECT_EQ(other.translation, kQWNoLanguage);
    EXPECT_EQ(DecodeModuleCommand(20000 + 14 * 15).translation, kQWSynonyms);
}


TEST_F(ViewTest, TypingAWordAndEnterLooksItUp)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSearchLanguage(), kQWEnglish);
    EXPECT_EQ(view->GetTranslationLanguage(), kQWFrench);
    HWND const box = view->Item(kQWIdSearchBox);
    EXPECT_TRUE(GetFocus() == box || IsChild(box, GetFocus()));
    Type(L"house");
    EXPECT_EQ(BoxText(view), L"house");
    Key(VK_RETURN);
    EXPECT_NE(Visible(view->MainList()).find(L"house"), std::wstring::npos) << Visible(view->MainList());
    // Standard mode looks up by stemming (one headword found: the list then browses from it).
    EXPECT_EQ(view->GetSearchType(), kQWStemmedSearch);
    EXPECT_NE(view->MainList()->ListBox()->getSearchResults().size(), 0u);
}

TEST_F(ViewTest, TheGoButtonLooksUpAndTheReverseListShowsTheSelection)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    view->RefreshControls();
    // "praised" stems to two headwords: the list stays a stemmed one and selects its top.
    SetDlgItemTextW(view->Handle(), kQWIdSearchBox, L"praised");
    PostMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(view->Item(kQWIdSearchButton)));
    Pump();
    EXPECT_NE(Visible(view->MainList()).find(L"praise"), std::wstring::npos);
    ASSERT_EQ(view->MainList()->GetSearchType(), kQWStemmedSearch);
    ASSERT_FALSE(view->MainList()->GetSelectedText().empty());
    ASSERT_NE(view->ReverseList(), nullptr);
    EXPECT_TRUE(view->ReverseList()->IsVisible());
    // The top result is selected and looked up again in the reverse list, by browsing.
    EXPECT_EQ(view->ReverseList()->GetSearchType(), kQWBrowsingSearch);
    EXPECT_EQ(view->ReverseList()->ListBox()->getSearchLanguage(), kQWEnglish);
    EXPECT_NE(Visible(view->ReverseList()).find(view->MainList()->GetSelectedText()), std::wstring::npos)
        << Visible(view->ReverseList());
}

TEST_F(ViewTest, ALetterTypedInAListStartsANewSearchText)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetSearchText(L"praise");
    SetFocus(view->MainList()->Handle());
    Type(L"h");
    EXPECT_EQ(BoxText(view), L"h");
    HWND const box = view->Item(kQWIdSearchBox);
    EXPECT_TRUE(IsChild(box, GetFocus()));
}

TEST_F(ViewTest, TabCyclesTheBoxAndTheListsBothWays)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    view->RefreshControls();
    HWND const box = view->Item(kQWIdSearchBox);
    SetFocus(box);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), view->MainList()->Handle());
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), view->ReverseList()->Handle());
    Key(VK_TAB);
    EXPECT_TRUE(GetFocus() == box || IsChild(box, GetFocus()));
}

TEST_F(ViewTest, SettingsOutOfRangeGiveTheDefaultsAndAreWrittenBack)
{
    struct Case {
        int mode;
        std::wstring font;
        int size;
        int expectedSize;
        std::wstring expectedFont;
    };
    Case const cases[] = {
        {0, L"", 0, 90, L"Verdana"},
        {4, L"Tahoma", -5, 90, L"Tahoma"},
        {-1, L"", 100000, 90, L"Verdana"},
        {2, L"Tahoma", 120, 120, L"Tahoma"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.size);
        theApp.SetSettingInt(kQWSettingDisplayMode, c.mode);
        theApp.SetSettingString(kQWSettingFont, c.font);
        theApp.SetSettingInt(kQWSettingFontSize, c.size);
        QWView* view = Open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Mode(), c.mode >= 1 && c.mode <= 3 ? c.mode : 1);
        EXPECT_EQ(view->FontSize(), c.expectedSize);
        EXPECT_EQ(view->FontFace(), c.expectedFont);
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingFontSize), c.expectedSize);
        EXPECT_EQ(theApp.GetSettingString(kQWSettingFont), c.expectedFont);
        EXPECT_TRUE(DestroyFrame(frame_));
        Pump();
    }
}

TEST_F(ViewTest, AnUnknownPairTakesTheFirstModuleAndNoModulesGiveNone)
{
    theApp.SetSettingString(kQWSettingSearchLanguage, L"Klingon");
    theApp.SetSettingInt(kQWSettingProduct, 999);
    QWView* view = Open(kQWFullEditionFlags, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSearchLanguage(), kQWEnglish);
    EXPECT_EQ(view->GetTranslationLanguage(), kQWFrench);
    EXPECT_EQ(theApp.GetSettingString(kQWSettingSearchLanguage), L"English");
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();

    theApp.SetDataManager(nullptr);
    view = Open(kQWFullEditionFlags, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSearchLanguage(), kQWNoLanguage);
    EXPECT_EQ(view->GetTranslationLanguage(), kQWNoLanguage);
    view->SetSearchText(L"house");  // nothing to look in, nothing breaks
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewTest, TheRadiosAndTheSwapCommandChooseTheDirection)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    // English (1) is the smaller id: the left radio, checked while English searches.
    EXPECT_EQ(IsDlgButtonChecked(view->Handle(), kQWIdLeftRadio), BST_CHECKED);
    wchar_t text[64] = {};
    GetDlgItemTextW(view->Handle(), kQWIdRightRadio, text, 64);
    EXPECT_STREQ(text, L"French");

    struct Step {
        UINT command;
        QWLanguage search;
        UINT checked;
    };
    Step const steps[] = {
        {kQWIdRightRadio, kQWFrench, kQWIdRightRadio},
        {kQWIdRightRadio, kQWFrench, kQWIdRightRadio},
        {kQWCmdChangeSearchLanguage, kQWEnglish, kQWIdLeftRadio},
        {kQWCmdChangeSearchLanguage, kQWFrench, kQWIdRightRadio},
        {kQWIdLeftRadio, kQWEnglish, kQWIdLeftRadio},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.command);
        PostMessageW(view->Handle(), WM_COMMAND, step.command, 0);
        Pump();
        EXPECT_EQ(view->GetSearchLanguage(), step.search);
        EXPECT_EQ(IsDlgButtonChecked(view->Handle(), step.checked), BST_CHECKED);
        EXPECT_EQ(theApp.GetSettingString(kQWSettingSearchLanguage), LanguageDisplayName(step.search, kQWEnglish));
    }
}

TEST_F(ViewTest, TheModuleMenuListsAndSwitchesModules)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    QWModuleChoice brand;
    brand.search = kQWEnglish;
    brand.translation = kQWFrench;
    brand.product = 10;
    UINT brandId = 0;
    ASSERT_TRUE(ModuleCommandId(brand, brandId));
    menuCommand = brandId;
    PostMessageW(view->Handle(), WM_COMMAND, kQWIdModuleButton, 0);
    Pump();
    ASSERT_EQ(menus.size(), 1u);
    TrackedMenu const& menu = menus[0];
    // The full edition names directions: both of each module, then "Other...".
    ASSERT_EQ(menu.items.size(), 5u);
    EXPECT_TRUE(menu.items[0].checked);
    EXPECT_EQ(menu.items[0].text, L"English->French");
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(menu.items[i].checked) << i;
    EXPECT_EQ(menu.items[2].id, brandId);
    EXPECT_EQ(menu.items[4].id, kQWFirstModuleCommand);
    EXPECT_EQ(menu.items[4].text, L"Other...");
    RECT button{};
    GetWindowRect(view->Item(kQWIdModuleButton), &button);
    EXPECT_EQ(menu.point.x, button.right);
    EXPECT_EQ(menu.point.y, button.top);
    EXPECT_EQ(menu.owner, view->Handle());
    EXPECT_EQ(view->GetProduct(), 10u);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingProduct), 10);

    // Next module wraps back to the first.
    PostMessageW(view->Handle(), WM_COMMAND, kQWCmdChangeModule, 0);
    Pump();
    EXPECT_EQ(view->GetProduct(), 0u);
}

TEST_F(ViewTest, DirectionalNamesAddTheOppositeDirectionAndEditionsDropOther)
{
    QWView* view = Open(kQWFullEditionFlags | kQWFlagNoOtherModules);
    ASSERT_NE(view, nullptr);
    QWList<QWModuleType> modules;
    theApp.DataManager()->getDictionaryList(modules);
    QWModuleChoice current;
    current.search = kQWFrench;
    current.translation = kQWEnglish;
    HMENU menu = BuildModuleMenu(modules, current, kQWFlagDirectionalNames);
    std::vector<MenuItem> items = MenuItems(menu);
    DestroyMenu(menu);
    ASSERT_EQ(items.size(), 5u);  // both directions of both modules, then "Other..."
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[1].checked);  // French->English of product 0
    EXPECT_EQ(DecodeModuleCommand(items[1].id).search, kQWFrench);
    for (uint32_t flag : {kQWFlagNoModuleDownload, kQWFlagNoOtherModules}) {
        menu = BuildModuleMenu(modules, current, flag);
        items = MenuItems(menu);
        DestroyMenu(menu);
        EXPECT_EQ(items.size(), 2u);
    }
}

TEST_F(ViewTest, TheBasicEditionHasNoReverseListNoModeButtonAndAWiderBox)
{
    QWView* view = Open(kQWBasicEditionFlags);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ReverseList(), nullptr);
    EXPECT_FALSE(IsWindowVisible(view->Splitter().Handle()));
    EXPECT_FALSE(IsWindowVisible(view->Item(kQWIdModeButton)));
    EXPECT_FALSE(IsWindowVisible(view->Item(kQWIdConjugateButton)));
    RECT client{};
    GetClientRect(view->Handle(), &client);
    RECT box{};
    GetWindowRect(view->Item(kQWIdSearchBox), &box);
    EXPECT_EQ(box.right - box.left, std::max<int>(client.right - 48, 80));
}

TEST_F(ViewTest, TheHotKeyLineShowsTheStoredKeyAndRetiresF12)
{
    theApp.SetSettingString(kQWSettingHotkey, L"F12");
    QWView* view = Open(kQWFullEditionFlags | kQWFlagHotKeyShown);
    ASSERT_NE(view, nullptr);
    wchar_t text[128] = {};
    GetDlgItemTextW(view->Handle(), kQWIdHotKeyLine, text, 128);
    EXPECT_STREQ(text, L"Hot key: F2");
    EXPECT_EQ(theApp.GetSettingString(kQWSettingHotkey), L"F2");
    EXPECT_TRUE(IsWindowVisible(view->Item(kQWIdHotKeyLine)));
}

TEST_F(ViewTest, TwentyViewsOpenedAndClosedLeaveNothingBehind)
{
    // The first view makes what lives for the process (fonts of the class, cursors).
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    ObjectCounts const before = CountObjects();
    for (int i = 0; i < 20; ++i) {
        QWView* view = Open();
        ASSERT_NE(view, nullptr);
        view->SetSearchText(L"house");
        EXPECT_TRUE(DestroyFrame(frame_));
        Pump();
    }
    EXPECT_EQ(CountObjects(), before);
}

}  // namespace

namespace {

TEST_F(ViewTest, ADraggedSplitIsKeptThroughALayoutAndStored)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    view->RefreshControls();
    HWND const bar = view->Splitter().Handle();
    ASSERT_TRUE(IsWindowVisible(bar));
    QWViewLayout const layout = view->CurrentLayout();
    int const target = layout.listTop + layout.listArea / 2;  // half of the list area
    RECT barRect{};
    GetWindowRect(bar, &barRect);
    MapWindowPoints(nullptr, view->Handle(), reinterpret_cast<POINT*>(&barRect), 2);
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 1));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, static_cast<WORD>(target - barRect.top)));
    Pump();
    EXPECT_EQ(view->Split(), 50);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingMainListPercent), 50);
    // A new size lays the lists out with the kept split.
    SetWindowPos(frame_->Handle(), nullptr, 0, 0, 600, 560, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    QWViewLayout const after = view->CurrentLayout();
    RECT main{};
    GetWindowRect(view->MainList()->Handle(), &main);
    EXPECT_NEAR(main.bottom - main.top, after.listArea / 2, 3);
}

TEST_F(ViewTest, WithSkinningTheViewAndItsControlsJoinTheToolkit)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    std::vector<std::wstring> const& calls = SkinCalls();
    for (wchar_t const* expected :
         {L"SkinAttachDialog Dialog", L"SkinAttachScrollBars 3", L"SkinAttachControl LeftLanguageRadio Dialog",
          L"SkinAttachControl RightLanguageRadio Dialog", L"SkinAttachControl LanguageSelector Dialog"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), std::wstring(expected)), calls.end()) << calls.size();
    // Without skinning: nothing reaches the toolkit and the radios are push-like.
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    SkinCalls().clear();
    view = Open(kQWFullEditionFlags | kQWFlagSkinningOff);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(SkinCalls().empty());
    EXPECT_NE(GetWindowLongPtrW(view->Item(kQWIdLeftRadio), GWL_STYLE) & BS_PUSHLIKE, 0);
}

TEST_F(ViewTest, DroppedTextIsLookedUpInTheLanguageOfTheControlUnderIt)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    IDropTarget* const target = view->DropTargetInterface();
    ASSERT_NE(target, nullptr);
    classlib::ComPtr<classlib::TextDataObject> data(classlib::TextDataObject::Create(L"maison"));
    ASSERT_TRUE(data);
    auto const centre = [view](UINT id) {
        RECT rect{};
        GetWindowRect(view->Item(id), &rect);
        return POINTL{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };
    // English-French searching English: over the right radio the hint names French.
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(data.Get(), 0, centre(kQWIdRightRadio), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    wchar_t status[256] = {};
    GetWindowTextW(frame_->GetStatusBarControl().Handle(), status, 256);
    std::wstring const hint = status;
    EXPECT_NE(hint.find(L"maison"), std::wstring::npos) << std::string(hint.begin(), hint.end());
    EXPECT_NE(hint.find(L"English"), std::wstring::npos);  // the pair's smaller id
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(data.Get(), 0, centre(kQWIdRightRadio), &effect), S_OK);
    Pump();
    EXPECT_EQ(view->GetSearchLanguage(), kQWFrench);
    EXPECT_EQ(BoxText(view), L"maison");
    // Now searching French: a drop on the right radio keeps French, on the left switches.
    effect = DROPEFFECT_COPY;
    target->DragEnter(data.Get(), 0, centre(kQWIdRightRadio), &effect);
    target->Drop(data.Get(), 0, centre(kQWIdRightRadio), &effect);
    EXPECT_EQ(view->GetSearchLanguage(), kQWFrench);
    classlib::ComPtr<classlib::TextDataObject> house(classlib::TextDataObject::Create(L"house"));
    target->DragEnter(house.Get(), 0, centre(kQWIdLeftRadio), &effect);
    target->Drop(house.Get(), 0, centre(kQWIdLeftRadio), &effect);
    EXPECT_EQ(view->GetSearchLanguage(), kQWEnglish);
    EXPECT_EQ(BoxText(view), L"house");
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    OleUninitialize();
}

}  // namespace

namespace {

TEST_F(ViewTest, TheContextMenuComesInTheInterfaceLanguageAndTheEditionsShape)
{
    struct Case {
        QWLanguage language;
        uint32_t flags;
        std::wstring copy;
        size_t items;
    };
    Case const cases[] = {
        {kQWEnglish, kQWFullEditionFlags, L"&Copy\tCtrl+C", 6},
        {kQWFrench, kQWFullEditionFlags, L"&Copier\tCtrl+C", 6},
        {kQWSpanish, kQWFullEditionFlags, L"&Copiar\tCtrl+C", 6},
        {kQWGerman, kQWFullEditionFlags, L"&Kopieren\tStrg+C", 6},
        {kQWItalian, kQWFullEditionFlags, L"&Copia\tCtrl+C", 6},
        {kQWPortuguese, kQWFullEditionFlags, L"&Copiar\tCtrl+C", 6},
        // One interface language: the language submenu and the separator before it go.
        {kQWEnglish, kQWFullEditionFlags | kQWFlagOneInterfaceLanguage, L"&Copy\tCtrl+C", 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        app_test::ScopedInterfaceLanguage language(c.language);
        QWView* view = Open(c.flags);
        ASSERT_NE(view, nullptr);
        menus.clear();
        RECT list{};
        GetWindowRect(view->MainList()->Handle(), &list);
        MapWindowPoints(nullptr, view->Handle(), reinterpret_cast<POINT*>(&list), 2);
        PostMessageW(view->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(list.left + 20, list.top + 20));
        Pump();
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(GetFocus(), view->MainList()->Handle());
        ASSERT_EQ(menus[0].items.size(), c.items);
        EXPECT_EQ(menus[0].items[0].id, 57634u);
        EXPECT_EQ(menus[0].items[0].text, c.copy);
        EXPECT_EQ(menus[0].items[2].id, 11300u);
        EXPECT_EQ(menus[0].items[3].id, 11310u);
        POINT expected{list.left + 20, list.top + 20};
        ClientToScreen(view->Handle(), &expected);
        EXPECT_EQ(menus[0].point.x, expected.x);
        EXPECT_EQ(menus[0].point.y, expected.y);
        EXPECT_TRUE(DestroyFrame(frame_));
        Pump();
    }
}

// A command's enabled state as the route answers it.
class StateUI : public classlib::CmdUI {
public:
    using classlib::CmdUI::CmdUI;
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int) override {}
    void SetText(std::wstring const&) override {}
    std::wstring GetText() const override { return std::wstring(); }
    bool enabled = false;
};

bool Enabled(QWView* view, UINT id)
{
    StateUI ui(id);
    view->OnCmdMsg(id, classlib::CommandPhase::Update, &ui);
    return ui.enabled;
}

TEST_F(ViewTest, ClipboardCommandsFollowTheFocusAndPasteLooksUp)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetSearchText(L"house");
    HWND const edit = view->SearchBox().EditWindow();
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 2, 2);
    EXPECT_FALSE(Enabled(view, 57634));  // nothing selected in the box
    EXPECT_FALSE(Enabled(view, 57635));
    SendMessageW(edit, EM_SETSEL, 0, 3);
    EXPECT_TRUE(Enabled(view, 57634));
    EXPECT_TRUE(Enabled(view, 57635));
    SetFocus(view->MainList()->Handle());
    EXPECT_TRUE(Enabled(view, 57634));
    EXPECT_FALSE(Enabled(view, 57635));

    // Paste puts the clipboard's text in place of the box's and looks it up.
    ASSERT_TRUE(OpenClipboard(view->Handle()));
    EmptyClipboard();
    std::wstring const text = L"praise";
    HGLOBAL const memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    EXPECT_TRUE(Enabled(view, 57637));
    PostMessageW(view->Handle(), WM_COMMAND, 57637, 0);
    Pump();
    EXPECT_EQ(BoxText(view), L"praise");
    EXPECT_NE(Visible(view->MainList()).find(L"praise"), std::wstring::npos);
}

}  // namespace

namespace {

TEST_F(ViewTest, TheHelpMenuOffersThePagesOfTheInstalledLanguages)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    PostMessageW(view->Handle(), WM_COMMAND, kQWCmdHelpMenu, 0);
    Pump();
    ASSERT_EQ(menus.size(), 1u);
    // English-French installed: the manual, then "Correspondence" and "References".
    ASSERT_EQ(menus[0].items.size(), 3u);
    EXPECT_EQ(menus[0].items[0].id, static_cast<UINT>(kQWCmdUsersManual));
    EXPECT_EQ(menus[0].items[1].text, L"Correspondence");
    EXPECT_EQ(menus[0].items[2].text, L"References");

    QWList<QWModuleType> modules;
    theApp.DataManager()->getDictionaryList(modules);
    HMENU const menu = BuildHelpMenu(modules);
    std::vector<MenuItem> const letters = MenuItems(GetSubMenu(menu, 1));
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].id, 9510u);
    EXPECT_EQ(letters[0].text, L"English");
    EXPECT_EQ(letters[1].id, 9511u);
    std::vector<MenuItem> const references = MenuItems(GetSubMenu(menu, 2));
    // French with English: the French articles and tenses; English alone is not paired here.
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0].id, 9522u);
    EXPECT_EQ(references[1].id, 9523u);
    DestroyMenu(menu);

    // No modules: the manual alone.
    QWList<QWModuleType> none;
    HMENU const bare = BuildHelpMenu(none);
    EXPECT_EQ(GetMenuItemCount(bare), 1);
    DestroyMenu(bare);
}

}  // namespace

namespace {

// The tool dialogs the view owns: made with its lists, skinned like it, reached by the view's
// commands and the conjugate button, and gone with its window.
TEST_F(ViewTest, TheToolCommandsShowTheViewsDialogs)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Dialogs(), nullptr);
    QWConjugationDialog* const conjugation = view->Dialogs()->Conjugation();
    QWNumberDialog* const numbers = view->Dialogs()->Numbers();
    ASSERT_TRUE(conjugation && conjugation->Handle());
    ASSERT_TRUE(numbers && numbers->Handle());
    EXPECT_FALSE(IsWindowVisible(conjugation->Handle()));
    EXPECT_FALSE(IsWindowVisible(numbers->Handle()));
    view->SetSearchText(L"house");

    struct Case {
        WPARAM command;
        HWND shown;
    };
    Case const cases[] = {
        {MAKEWPARAM(kQWIdConjugateButton, BN_CLICKED), conjugation->Handle()},
        {kQWCmdConjugate, conjugation->Handle()},
        {kQWCmdNumbers, numbers->Handle()},
    };
    for (Case const& c : cases) {
        ShowWindow(c.shown, SW_HIDE);
        PostMessageW(view->Handle(), WM_COMMAND, c.command, 0);
        Pump();
        EXPECT_TRUE(IsWindowVisible(c.shown)) << LOWORD(c.command);
    }

    // The dialogs go with the view's window.
    HWND const windows[] = {conjugation->Handle(), numbers->Handle()};
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
}

TEST_F(ViewTest, TheToolDialogsTakeTheSkinsDialogLookUnlessSkinningIsOff)
{
    auto const attached = [] {
        std::vector<std::wstring> const& calls = SkinCalls();
        return std::count(calls.begin(), calls.end(), std::wstring(L"SkinAttachDialog Dialog"));
    };
    SkinCalls().clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(attached(), 3);  // the view, the conjugation and the number dialogs
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    SkinCalls().clear();
    QWView* const view = Open(kQWFullEditionFlags | kQWFlagSkinningOff);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Dialogs()->Conjugation(), nullptr);
    EXPECT_EQ(attached(), 0);
}

TEST_F(ViewTest, AddEntryStopsTheAdvancedSearchAndBrowsesToTheFiledEntry)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    view->RefreshControls();
    view->SetSearchMode(3);
    QWView::SetSliceLimits(10, 1);
    SetDlgItemTextW(view->Handle(), kQWIdSearchBox, L"b*");
    view->Search();  // no pumping: the search stays running
    ASSERT_TRUE(VListBox::AdvancedSearchRunning());

    struct Call {
        QWLanguage first, second;
        unsigned long product;
        bool searchRunning;
    };
    std::vector<Call> calls;
    view->Dialogs()->SetAddEntryRunner(
        [&](QWLanguage first, QWLanguage second, unsigned long product, std::wstring& keyword) {
            calls.push_back({first, second, product, VListBox::AdvancedSearchRunning()});
            keyword = L"house";
            return IDOK;
        });
    SendMessageW(view->Handle(), WM_COMMAND, kQWCmdAddEntry, 0);
    Pump();
    QWView::SetSliceLimits(10, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].searchRunning);
    EXPECT_EQ(calls[0].first, kQWEnglish);
    EXPECT_EQ(calls[0].second, kQWFrench);
    EXPECT_EQ(calls[0].product, 0u);
    // The keyword is the search text, the mode Browse, the main list browses to it and the
    // reverse list is emptied.
    EXPECT_EQ(BoxText(view), L"house");
    EXPECT_EQ(view->Mode(), 2);
    EXPECT_EQ(view->MainList()->GetSearchType(), kQWBrowsingSearch);
    EXPECT_NE(Visible(view->MainList()).find(L"house"), std::wstring::npos) << Visible(view->MainList());
    EXPECT_EQ(view->ReverseList()->ListBox()->getSearchLanguage(), kQWNoLanguage);
}

TEST_F(ViewTest, InternetSearchOpensItsDialogOverTheView)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    classlib::SetModalWatchdog(10000);
    std::vector<HWND> owners;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        owners.push_back(GetWindow(up.Handle(), GW_OWNER));
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(view->Handle(), WM_COMMAND, kQWCmdExampleSearch, 0);
    classlib::SetDialogUpHook(nullptr);
    classlib::SetModalWatchdog(0);
    ASSERT_EQ(owners.size(), 1u);
    // A dialog's owner is the top-level window above the view.
    EXPECT_EQ(owners[0], frame_->Handle());
}

}  // namespace

namespace {

TEST_F(ViewTest, TheModuleButtonDrawsThemedThroughTheLoader)
{
    themestub::ThemeStub stub;
    ASSERT_TRUE(stub.Load());
    stub.reset(TRUE, TRUE, TRUE, 3);
    HMODULE const previous = CVisualStylesLoader::ReplaceModule(stub.module);
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    HWND const button = view->Item(kQWIdModuleButton);
    ASSERT_EQ(view->ModuleButton().Handle(), button);
    ASSERT_NE(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);  // icon 802
    auto const draw = [&] {
        NMCUSTOMDRAW notice{};
        notice.hdr.hwndFrom = button;
        notice.hdr.idFrom = kQWIdModuleButton;
        notice.hdr.code = NM_CUSTOMDRAW;
        notice.dwDrawStage = CDDS_PREPAINT;
        GetClientRect(button, &notice.rc);
        classlib::WindowDC dc(button);
        notice.hdc = dc.Get();
        return SendMessageW(view->Handle(), WM_NOTIFY, kQWIdModuleButton, reinterpret_cast<LPARAM>(&notice));
    };
    stub.reset(TRUE, TRUE, TRUE, 3);
    EXPECT_EQ(draw(), CDRF_SKIPDEFAULT);
    ASSERT_FALSE(stub.Lines().empty());
    EXPECT_EQ(stub.Lines()[0], L"OpenThemeData BUTTON");
    // Themes off: the platform draws the button.
    stub.reset(FALSE, TRUE, TRUE, 3);
    EXPECT_EQ(draw(), CDRF_DODEFAULT);
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    CVisualStylesLoader::ReplaceModule(previous);
    FreeLibrary(stub.module);
}

TEST_F(ViewTest, TheFontDialogOpensOnTheListsFontAndItsChoiceIsKept)
{
    theApp.SetSettingString(kQWSettingFont, L"Tahoma");
    theApp.SetSettingInt(kQWSettingFontSize, 100);
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    struct Request {
        HWND owner;
        QWFontChoice shown;
    };
    std::vector<Request> requests;
    bool answer = false;
    QWFontChoice picked{L"DejaVu Sans", 140};
    QWFontChooser const previous = SetFontChooser([&](HWND owner, QWFontChoice& choice) {
        requests.push_back({owner, choice});
        if (answer) choice = picked;
        return answer;
    });
    RECT before{};
    GetWindowRect(view->MainList()->Handle(), &before);

    // Cancel changes nothing.
    PostMessageW(view->Handle(), WM_COMMAND, kQWCmdFont, 0);
    Pump();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].owner, view->Handle());
    EXPECT_EQ(requests[0].shown.face, L"Tahoma");
    EXPECT_EQ(requests[0].shown.tenths, 100);
    EXPECT_EQ(view->FontFace(), L"Tahoma");
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingFontSize), 100);

    // OK: the view, both lists and the settings take the choice; a size outside 1 to 72 points
    // becomes the default.
    answer = true;
    struct Case {
        long tenths, kept;
    };
    for (Case const c : {Case{140, 140}, Case{100000, 90}, Case{-20, 90}}) {
        picked.tenths = c.tenths;
        PostMessageW(view->Handle(), WM_COMMAND, kQWCmdFont, 0);
        Pump();
        EXPECT_EQ(view->FontFace(), L"DejaVu Sans");
        EXPECT_EQ(view->FontSize(), c.kept);
        EXPECT_EQ(theApp.GetSettingString(kQWSettingFont), L"DejaVu Sans");
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingFontSize), c.kept);
    }
    EXPECT_EQ(requests.back().shown.tenths, 90);  // the dialog opens on the current font
    SetFontChooser(previous);
}

// The help file a test's program folder holds and the topics the viewer was asked for.
class ViewHelpTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"sorvo-view-help";
        CreateDirectoryW(folder_.c_str(), nullptr);
        theApp.SetProgramFolder(folder_);
        file_ = folder_ + L"\\" + LoadLocalizedString(kQWStrHelpFile);
        HANDLE const handle = CreateFileW(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        CloseHandle(handle);
        viewer_ = CreateWindowExW(0, L"Static", L"viewer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetHelpViewer([this](std::wstring const& address) {
            shown.push_back(address);
            return viewer_;
        });
        SetUrlOpener([this](std::wstring const& address) { opened.push_back(address); });
    }
    void TearDown() override
    {
        SetHelpViewer(nullptr);
        SetUrlOpener(nullptr);
        ViewTest::TearDown();
        if (viewer_) DestroyWindow(viewer_);
        theApp.SetProgramFolder(std::wstring());
        DeleteFileW(file_.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    bool ShownTopic(UINT id) const
    {
        std::wstring const address = HelpTopicAddress(id);
        return !address.empty() && std::find(shown.begin(), shown.end(), address) != shown.end();
    }

    std::wstring folder_;
    std::wstring file_;
    HWND viewer_ = nullptr;
    std::vector<std::wstring> shown;
    std::vector<std::wstring> opened;
};

TEST_F(ViewHelpTest, GrammarOpensTheManualAndWithoutToolsTopicsAndToolCommandsDoNothing)
{
    struct Case {
        char const* name;
        uint32_t flags;
        bool tools;
    };
    Case const cases[] = {
        {"full edition", kQWFullEditionFlags, true},
        {"basic edition", kQWBasicEditionFlags, false},
        {"full edition without tools", kQWFullEditionFlags | kQWFlagNoTools, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QWView* view = Open(c.flags);
        ASSERT_NE(view, nullptr);
        shown.clear();
        opened.clear();
        SendMessageW(view->Handle(), WM_COMMAND, kQWCmdGrammar, 0);
        ASSERT_EQ(shown.size(), 1u);  // the manual, in every edition
        EXPECT_TRUE(ShownTopic(kQWFirstHelpTopic));
        SendMessageW(view->Handle(), WM_COMMAND, kQWCmdExpressionGuide, 0);
        EXPECT_EQ(shown.size(), 1u);  // nothing
        SendMessageW(view->Handle(), WM_COMMAND, 9510, 0);
        EXPECT_EQ(ShownTopic(9510), c.tools);

        // The tool commands: the number words and the web translation.
        QWNumberDialog* const dialog = view->Dialogs()->Numbers();
        HWND const numbers = dialog ? dialog->Handle() : nullptr;
        SendMessageW(view->Handle(), WM_COMMAND, kQWCmdNumbers, 0);
        EXPECT_EQ(IsWindowVisible(numbers) != FALSE, c.tools);
        SendMessageW(view->Handle(), WM_COMMAND, kQWCmdWebTranslation, 0);
        bool const web = !(c.flags & kQWFlagNoWebTranslation) && c.tools;
        ASSERT_EQ(opened.size(), web ? 1u : 0u);
        if (web) {
            EXPECT_EQ(opened[0], classlib::LoadResourceString(9003));
        }
        // The site itself is no tool.
        SendMessageW(view->Handle(), WM_COMMAND, kQWCmdWebSite, 0);
        EXPECT_EQ(opened.back(), classlib::LoadResourceString(9002));
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(DestroyFrame(frame_));
        Pump();
    }
}

struct DownloadRecord {
    int downloads = 0;
};

class CountingController : public QWUpdateController {
public:
    explicit CountingController(DownloadRecord& record) : record_(record) {}
    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void DownloadModules() override { ++record_.downloads; }
    void CheckForUpdates() override {}
    void CancelAndWait() override {}

private:
    DownloadRecord& record_;
};

TEST_F(ViewTest, OtherInTheModuleMenuAsksTheFrameForModules)
{
    DownloadRecord record;
    QWFrameServices const previous = FrameServices();
    SetFrameServices({nullptr, nullptr, [&](QWFrame&) { return std::make_unique<CountingController>(record); }});
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    menuCommand = kQWFirstModuleCommand;
    PostMessageW(view->Handle(), WM_COMMAND, kQWIdModuleButton, 0);
    Pump();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items.back().id, kQWFirstModuleCommand);
    EXPECT_EQ(record.downloads, 1);
    // The pair stays.
    EXPECT_EQ(view->GetSearchLanguage(), kQWEnglish);
    EXPECT_EQ(view->GetTranslationLanguage(), kQWFrench);
    EXPECT_EQ(view->GetProduct(), 0u);
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    SetFrameServices(previous);
}

TEST_F(ViewTest, CtrlKeysAreLeftToTheControlWithTheFocus)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetSearchText(L"praise");
    HWND const list = view->MainList()->Handle();
    SetFocus(list);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE const saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(list, WM_KEYDOWN, 'C', 1);
    Pump();
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    // Ctrl+C copies from the list: neither the focus nor the search text moves.
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(BoxText(view), L"praise");
}

TEST_F(ViewTest, TheHotKeyLineSpeaksTheInterfaceLanguage)
{
    struct Case {
        QWLanguage language;
        wchar_t const* line;
    };
    Case const cases[] = {
        {kQWEnglish, L"Hot key: F2"},          {kQWFrench, L"Raccourci: F2"},
        {kQWSpanish, L"Tecla rápida: F2"},     {kQWGerman, L"Tastenkürzel: F2"},
        {kQWItalian, L"Tasto di scelta rapida: F2"}, {kQWPortuguese, L"Tecla de atalho: F2"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        app_test::ScopedInterfaceLanguage language(c.language);
        theApp.SetSettingString(kQWSettingHotkey, L"F2");
        QWView* view = Open(kQWFullEditionFlags | kQWFlagHotKeyShown);
        ASSERT_NE(view, nullptr);
        wchar_t text[128] = {};
        GetDlgItemTextW(view->Handle(), kQWIdHotKeyLine, text, 128);
        EXPECT_STREQ(text, c.line);
        EXPECT_TRUE(DestroyFrame(frame_));
        Pump();
    }
}

TEST_F(ViewTest, ADropOnTheReverseListLooksUpInTheTranslationLanguage)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    view->RefreshControls();
    IDropTarget* const target = view->DropTargetInterface();
    ASSERT_NE(target, nullptr);
    classlib::ComPtr<classlib::TextDataObject> data(classlib::TextDataObject::Create(L"maison"));
    RECT rect{};
    GetWindowRect(view->ReverseList()->Handle(), &rect);
    POINTL const centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(data.Get(), 0, centre, &effect), S_OK);
    wchar_t status[256] = {};
    GetWindowTextW(frame_->GetStatusBarControl().Handle(), status, 256);
    EXPECT_NE(std::wstring(status).find(L"French"), std::wstring::npos);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(data.Get(), 0, centre, &effect), S_OK);
    Pump();
    EXPECT_EQ(view->GetSearchLanguage(), kQWFrench);
    EXPECT_EQ(BoxText(view), L"maison");
    EXPECT_NE(Visible(view->MainList()).find(L"maison"), std::wstring::npos) << Visible(view->MainList());
    EXPECT_TRUE(DestroyFrame(frame_));
    Pump();
    OleUninitialize();
}

TEST_F(ViewTest, EachNewViewRegistersItsDropTargetAgain)
{
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QWView* view = Open();
        ASSERT_NE(view, nullptr);
        IDropTarget* const target = view->DropTargetInterface();
        ASSERT_NE(target, nullptr);
        // Registered: a second registration on the window is refused.
        EXPECT_EQ(RegisterDragDrop(view->Handle(), target), DRAGDROP_E_ALREADYREGISTERED);
        // Revoked with the window: OLE lets its references go, ours is the last.
        target->AddRef();
        EXPECT_TRUE(DestroyFrame(frame_));
        Pump();
        EXPECT_EQ(target->Release(), 0u);
    }
    OleUninitialize();
}

TEST_F(ViewTest, TheToolkitsSkinQueryIsAnsweredZeroAndMovesNoSplit)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    view->RefreshControls();
    theApp.SetSettingInt(kQWSettingMainListPercent, 42);
    int const split = view->Split();
    // Before skinning a control the toolkit asks its parent with the control's id and window.
    HWND const radio = view->Item(kQWIdLeftRadio);
    EXPECT_EQ(SendMessageW(view->Handle(), CSplitterBar::kSplitterMovedMessage, kQWIdLeftRadio,
                           reinterpret_cast<LPARAM>(radio)),
              0);
    EXPECT_EQ(view->Split(), split);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingMainListPercent), 42);
}

TEST_F(ViewTest, WithSkinningEveryMenuOpensThroughTheToolkit)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    QWMenuTracker const recorder = SetMenuTracker(nullptr);  // the shell's own tracking
    SkinCalls().clear();
    for (UINT command : {UINT(kQWIdModuleButton), UINT(kQWCmdHelpMenu)})
        SendMessageW(view->Handle(), WM_COMMAND, command, 0);
    SendMessageW(view->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 200));
    SetMenuTracker(recorder);
    EXPECT_EQ(std::count(SkinCalls().begin(), SkinCalls().end(), std::wstring(L"SkinTrackMenu")), 3);
}

TEST_F(ViewTest, TheRowHeightIsTheGoButtonsOnceItHasOne)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    HWND const go = view->Item(kQWIdSearchButton);
    RECT button{};
    GetClientRect(go, &button);
    ASSERT_GT(button.bottom, 0);
    int const row = view->CurrentLayout().rowHeight;
    int const b = view->CurrentLayout().buttonHeight;
    EXPECT_GT(b, 0);
    // A button squeezed by someone else shrinks neither the rows nor the buttons: its height was
    // measured once.
    SetWindowPos(go, nullptr, 0, 0, 30, 4, SWP_NOMOVE | SWP_NOZORDER);
    view->RefreshControls();
    EXPECT_EQ(view->CurrentLayout().rowHeight, row);
    EXPECT_EQ(view->CurrentLayout().buttonHeight, b);
    GetClientRect(go, &button);
    EXPECT_EQ(button.bottom, row);  // and the layout gave it its height back
}

}  // namespace

namespace {

// Presses and releases the left button on `word` (kind 2: a translation) in `list`.
void ClickWord(VListBox* list, char const* word, unsigned long kind)
{
    POINT p{};
    ASSERT_TRUE(resultlist_test::WordPoint(*list->ListBox(), word, kind, p)) << word;
    resultlist_test::PostAndPump(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, resultlist_test::PointParam(p));
    resultlist_test::PostAndPump(list->Handle(), WM_LBUTTONUP, 0, resultlist_test::PointParam(p));
}

TEST_F(ViewTest, ARightClickFocusesTheClickedListSoCopyCopiesItsSelection)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    VListBox* const main = view->MainList();
    VListBox* const reverse = view->ReverseList();
    ASSERT_NE(reverse, nullptr);
    view->SetSearchText(L"house");
    Pump();
    ClickWord(main, "domicile", 2);
    ASSERT_EQ(main->GetSelectedText(), L"domicile");
    HWND const edit = view->SearchBox().EditWindow();
    ASSERT_NE(edit, nullptr);

    struct Case {
        char const* name;
        HWND focusBefore;
        VListBox* clicked;
    } const cases[] = {
        {"from the search box to the main list", edit, main},
        {"from the main list to the reverse list", main->Handle(), reverse},
        {"from the reverse list to the main list", reverse->Handle(), main},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(c.focusBefore);
        SendMessageW(edit, EM_SETSEL, 0, -1);  // the box's "house" would be copied from the box
        ASSERT_TRUE(OpenClipboard(view->Handle()));
        EmptyClipboard();
        CloseClipboard();
        menus.clear();
        menuCommand = 57634;  // Copy, chosen from the menu
        RECT client{};
        GetClientRect(c.clicked->Handle(), &client);
        PostMessageW(c.clicked->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.right / 2, 8));
        Pump();
        menuCommand = 0;
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(GetFocus(), c.clicked->Handle());
        EXPECT_EQ(resultlist_test::ClipboardText(view->Handle()), c.clicked->GetSelectedText());
    }
}

TEST_F(ViewTest, ChoosingATranslatedWordLooksUpOnlyThatWordTheOtherWay)
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Enter" : "double-click");
        QWView* view = Open();
        ASSERT_NE(view, nullptr);
        VListBox* const main = view->MainList();
        view->SetSearchText(L"house");
        Pump();
        ClickWord(main, "domicile", 2);
        ASSERT_EQ(main->GetSelectedText(), L"domicile");
        POINT p{};
        ASSERT_TRUE(resultlist_test::WordPoint(*main->ListBox(), "domicile", 2, p));
        if (byKey)
            PostMessageW(main->Handle(), WM_KEYDOWN, VK_RETURN, 1);
        else
            PostMessageW(main->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, resultlist_test::PointParam(p));
        Pump();
        EXPECT_EQ(view->GetSearchLanguage(), kQWFrench);
        EXPECT_EQ(view->GetTranslationLanguage(), kQWEnglish);
        EXPECT_EQ(BoxText(view), L"domicile");
        // The history holds the two look-ups, "house" only in its own direction.
        HWND const box = view->Item(kQWIdSearchBox);
        ASSERT_EQ(QWComboHistory::Count(box), 2);
        QWLookupRecord const* newest = QWComboHistory::Record(box, 0);
        QWLookupRecord const* oldest = QWComboHistory::Record(box, 1);
        EXPECT_EQ(newest->text, L"domicile");
        EXPECT_EQ(newest->search, kQWFrench);
        EXPECT_EQ(oldest->text, L"house");
        EXPECT_EQ(oldest->search, kQWEnglish);
        EXPECT_NE(Visible(main).find(L"domicile"), std::wstring::npos);
        EXPECT_TRUE(DestroyFrame(frame_));
        frame_ = nullptr;
        Pump();
    }
}

TEST_F(ViewTest, ReloadingTheTextsLaysTheMainListOutAgainInTheNewLanguage)
{
    app_test::ScopedInterfaceLanguage english(kQWEnglish);
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    // Without the reverse list no splitter moves the main list, which would lay it out anyway.
    theApp.SetSettingInt(kQWSettingShowReverse, 0);
    view->SetSearchMode(3);
    VListBox* const main = view->MainList();
    SetDlgItemTextW(view->Handle(), kQWIdSearchBox, L"house");
    view->Search();
    ASSERT_TRUE(PumpUntil([] { return !VListBox::AdvancedSearchRunning(); }, 20000));
    Pump();
    ASSERT_NE(Visible(main).find(L"Search complete"), std::wstring::npos) << Visible(main);

    app_test::ScopedInterfaceLanguage german(kQWGerman);
    long const layouts = main->LayoutsForSize();
    view->ReloadTexts();
    EXPECT_EQ(main->LayoutsForSize(), layouts);  // not laid out again for a new size
    EXPECT_NE(Visible(main).find(L"Suche abgeschlossen"), std::wstring::npos) << Visible(main);
    EXPECT_EQ(Visible(main).find(L"Search complete"), std::wstring::npos);
}

}  // namespace

