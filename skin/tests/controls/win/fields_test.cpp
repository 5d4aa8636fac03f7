// Edits, list boxes and combo boxes under the skin, and what every control does at a skin change:
// the colour answers to the container's colour messages, the combo box's hot drop button,
// records, fonts, positions and regions following a new skin, controls let go by a skin without
// their record, and nothing left behind by dialogs and skins coming and going.
#include "controlsfixture.h"

#include "controls/skinborderedcontrol.h"
#include "controls/skincombobox.h"
#include "controls/skinedit.h"
#include "controls/skinlistbox.h"
#include "controls/skinpushbutton.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skincapture.h"
#include "win/skingdi.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace {

struct ColourAnswer {
    HBRUSH brush;
    COLORREF background, text, brushColour;
};

ColourAnswer AskColours(HWND to, UINT message, HWND control)
{
    skingdi::ScreenDC screen;
    skingdi::DC dc = skingdi::DC::Compatible(screen.Get());
    SetBkColor(dc.Get(), RGB(1, 2, 3));
    SetTextColor(dc.Get(), RGB(4, 5, 6));
    auto const brush = reinterpret_cast<HBRUSH>(SendMessageW(to, message, reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(control)));
    LOGBRUSH lb{};
    if (brush) GetObjectW(brush, sizeof lb, &lb);
    return {brush, GetBkColor(dc.Get()), GetTextColor(dc.Get()), lb.lbColor};
}

// A skin whose Edit, ListBox and ComboBox records have colours of their own.
void Recolour(SkinDataManager& skin)
{
    SkinObject* edit = skin.FindObjectByType(7);
    edit->mColor1 = RGB(0x10, 0x20, 0x30);
    edit->mColor2 = RGB(0xF0, 0xE0, 0xD0);
    edit->mValue = RGB(0x40, 0x50, 0x60);
    SkinObject* list = skin.FindObjectByType(9);
    list->mColor1 = RGB(0x11, 0x22, 0x33);
    list->mColor2 = RGB(0xAA, 0xBB, 0xCC);
    auto* combo = static_cast<SkinComboBoxObject*>(skin.FindObjectByType(6));
    combo->mColor1 = RGB(0x12, 0x23, 0x34);
    combo->mColor2 = RGB(0x45, 0x56, 0x67);
    combo->mBtnFace = RGB(0x78, 0x89, 0x9A);
    combo->mGrayText = RGB(0xAB, 0xBC, 0xCD);
}

TEST_F(ControlsTest, ControlsAnswerTheirContainersColourMessagesFromTheirRecords)
{
    auto skin = DefaultSkin();
    Recolour(*skin);
    UseSkin(std::move(skin));
    OpenDialog();
    struct Case {
        char const* what;
        HWND to;
        UINT message;
        HWND control;
        COLORREF background, text;
    };
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(Item(IDC_COMBO_DROPDOWN), &info));
    Case const cases[] = {
        {"edit", Dialog(), WM_CTLCOLOREDIT, Item(IDC_EDIT), RGB(0x10, 0x20, 0x30), RGB(0xF0, 0xE0, 0xD0)},
        {"read-only edit", Dialog(), WM_CTLCOLORSTATIC, Item(IDC_EDIT_READONLY), RGB(0x40, 0x50, 0x60), RGB(0xF0, 0xE0, 0xD0)},
        {"list box", Dialog(), WM_CTLCOLORLISTBOX, Item(IDC_LIST), RGB(0x11, 0x22, 0x33), RGB(0xAA, 0xBB, 0xCC)},
        {"combo field", Item(IDC_COMBO_DROPDOWN), WM_CTLCOLOREDIT, info.hwndItem, RGB(0x12, 0x23, 0x34), RGB(0x45, 0x56, 0x67)},
        {"disabled combo", Item(IDC_COMBO_DISABLED), WM_CTLCOLORSTATIC, Item(IDC_COMBO_DISABLED), RGB(0x78, 0x89, 0x9A),
         RGB(0xAB, 0xBC, 0xCD)},
    };
    for (Case const& c : cases) {
        ColourAnswer const a = AskColours(c.to, c.message, c.control);
        ASSERT_NE(a.brush, nullptr) << c.what;
        EXPECT_EQ(a.background, c.background) << c.what;
        EXPECT_EQ(a.text, c.text) << c.what;
        EXPECT_EQ(a.brushColour, c.background) << c.what;
    }
    // A rich edit drawn from a RichEdit record leaves the answer to the dialog.
    ColourAnswer const rich = AskColours(Dialog(), WM_CTLCOLOREDIT, Item(IDC_RICHEDIT));
    EXPECT_NE(rich.background, RGB(0x10, 0x20, 0x30));
}

TEST_F(ControlsTest, ComboDropButtonIsHotFromItsRightPixelsUntilTheMouseLeaves)
{
    OpenDialog();
    HWND const combo = Item(IDC_COMBO_LIST);
    auto* const object = ObjectAs<SkinComboBox>(IDC_COMBO_LIST);
    ASSERT_NE(object, nullptr);
    RECT client;
    GetClientRect(combo, &client);
    SendMessageW(combo, WM_MOUSELEAVE, 0, 0);  // wherever the pointer was when the dialog opened
    SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 20, 5));
    EXPECT_EQ(object->HotPart(), 0);
    SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 8, 5));
    EXPECT_EQ(object->HotPart(), 1);
    EXPECT_EQ(object->ButtonImage(), 2);
    SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
    EXPECT_EQ(object->HotPart(), 1) << "kept while the pointer is on the control";
    SendMessageW(combo, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(object->HotPart(), 0);
    EXPECT_EQ(object->ButtonImage(), 0);
    EXPECT_EQ(ObjectAs<SkinComboBox>(IDC_COMBO_DISABLED)->ButtonImage(), 3);
}

TEST_F(ControlsTest, RecordsFontsAndPositionsFollowASkinChange)
{
    OpenDialog();
    HWND const push = Item(IDC_PUSH);
    HFONT const oldFont = reinterpret_cast<HFONT>(SendMessageW(push, WM_GETFONT, 0, 0));

    auto skin = DefaultSkin();
    SkinObject* dialogRecord = skin->FindObject("Dialog");
    ASSERT_NE(dialogRecord, nullptr);
    // A button record of the push button's id that places it, and for one edit both a RichEdit
    // and an Edit record of its id; another edit has only an Edit record.
    auto place = std::make_unique<SkinButtonObject>();
    place->SetName("PlacedPush");
    place->mControlId = IDC_PUSH;
    place->mValue3 = 1;
    place->mValue4 = 1;
    place->mRect = SkinRect{300, 190, 380, 215};
    place->mFont = SkinFontBlock::Make("DejaVu Sans", -15, 700);
    place->mStates = static_cast<SkinButtonObject*>(skin->FindObjectByType(4))->mStates;
    dialogRecord->AddChild(std::move(place));
    for (std::uint32_t type : {30u, 7u}) {
        auto record = SkinCreateRecord(type);
        record->SetName(type == 30 ? "RichChild" : "EditChild");
        static_cast<SkinControlObject*>(record.get())->mControlId = IDC_EDIT;
        dialogRecord->AddChild(std::move(record));
    }
    auto editOnly = SkinCreateRecord(7);
    editOnly->SetName("EditOnlyChild");
    static_cast<SkinControlObject*>(editOnly.get())->mControlId = IDC_EDIT_MULTI;
    dialogRecord->AddChild(std::move(editOnly));
    UseSkin(std::move(skin));

    EXPECT_STREQ(Object(IDC_PUSH)->RecordName(), "PlacedPush");
    EXPECT_STREQ(Object(IDC_EDIT)->RecordName(), "RichChild");
    EXPECT_STREQ(Object(IDC_EDIT_MULTI)->RecordName(), "EditOnlyChild");
    HFONT const newFont = reinterpret_cast<HFONT>(SendMessageW(push, WM_GETFONT, 0, 0));
    EXPECT_NE(newFont, oldFont);
    EXPECT_EQ(newFont, SkinRecordFont(Object(IDC_PUSH)->GetSkinObject()));
    RECT r;
    GetWindowRect(push, &r);
    MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 190);
    EXPECT_EQ(r.right - r.left, 80);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(push, probe), ERROR) << "the region is rebuilt for the new size";
    DeleteObject(probe);

    // Moved away and the skin applied again: placed again.
    MoveWindow(push, 0, 0, 50, 20, TRUE);
    UseSkin([&] {
        auto again = DefaultSkin();
        auto placed = std::make_unique<SkinButtonObject>();
        placed->SetName("PlacedPush");
        placed->mControlId = IDC_PUSH;
        placed->mValue3 = 1;
        placed->mRect = SkinRect{300, 190, 380, 215};
        again->FindObject("Dialog")->AddChild(std::move(placed));
        return again;
    }());
    GetWindowRect(push, &r);
    MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 300);
}

TEST_F(ControlsTest, ASkinWithoutAControlsRecordLetsItGo)
{
    WNDPROC listProc = nullptr;
    OpenDialog([&](HWND dialog) { listProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(GetDlgItem(dialog, IDC_LIST), GWLP_WNDPROC)); });
    ASSERT_NE(Object(IDC_LIST), nullptr);
    // A skin of the dialog record and the button records only.
    auto skin = std::make_unique<SkinDataManager>();
    auto dialogRecord = SkinCreateRecord(1);
    dialogRecord->SetName("Dialog");
    skin->AddObject(std::move(dialogRecord));
    auto button = SkinCreateRecord(4);
    button->SetName("Button");
    skin->AddObject(std::move(button));
    UseSkin(std::move(skin));
    EXPECT_EQ(Object(IDC_LIST), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Item(IDC_LIST), GWLP_WNDPROC)), listProc);
    EXPECT_NE(Object(IDC_PUSH), nullptr);
}

TEST_F(ControlsTest, AnIpAddressControlIsDrawnAsABorderedControl)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_INTERNET_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    // The ScrollControl record's border: one pixel of the caption's blue over the whole ring.
    auto* const record = dynamic_cast<SkinScrollControlObject*>(SkinRegistry().CurrentSkin()->FindObject("ScrollControl"));
    ASSERT_NE(record, nullptr);
    std::snprintf(record->mBorder.name, sizeof record->mBorder.name, "%s", "frame");
    record->mBorder.source = SkinRect{20, 10, 21, 11};
    record->mBorder.mode = 2;
    COLORREF const blue = SkinImagePixel(SkinRegistry().CurrentSkin(), record->mBorder);
    ASSERT_NE(blue, CLR_INVALID);

    HWND const dialog = OpenDialog();
    // Created in a skinned dialog: the creation hook skins it at once.
    HWND const ip = CreateWindowExW(WS_EX_CLIENTEDGE, WC_IPADDRESSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 140, 24, dialog,
                                    reinterpret_cast<HMENU>(900), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(ip, nullptr);
    Pump();
    SkinLiveWindow* const object = SkinRegistry().FindObject(ip);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(typeid(*object), typeid(SkinBorderedControl));
    EXPECT_EQ(object->TypeId(), 26u);
    EXPECT_EQ(object->RecordType(), 26u);
    EXPECT_EQ(SkinAttachControl(ip, L"ScrollControl", nullptr), 1) << "attached by name as well";

    RedrawWindow(ip, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    HtmlPicture const picture = SkinCaptureWindow(ip);
    auto const at = [&](int x, int y) {
        std::uint32_t const p = picture.at(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    };
    EXPECT_EQ(at(0, 0), blue);
    EXPECT_EQ(at(picture.width - 1, picture.height - 1), blue);
    EXPECT_NE(at(picture.width / 2, picture.height / 2), blue) << "the fields are the control's own";
    DestroyWindow(ip);
}

TEST_F(ControlsTest, DialogsAndSkinsComingAndGoingLeaveNothingBehind)
{
    long const gdi = SkinGdiLiveObjects();
    for (int i = 0; i < 20; ++i) {
        OpenDialog();
        CloseDialog();
    }
    EXPECT_EQ(SkinRegistry().Count(), 0u);
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);

    OpenDialog();
    std::size_t const count = SkinRegistry().Count();
    long const open = SkinGdiLiveObjects();
    for (int i = 0; i < 5; ++i) {
        auto skin = DefaultSkin();
        Recolour(*skin);
        UseSkin(std::move(skin));
        UseSkin(DefaultSkin());
    }
    EXPECT_EQ(SkinRegistry().Count(), count);
    EXPECT_EQ(SkinGdiLiveObjects(), open);
}

}  // namespace
