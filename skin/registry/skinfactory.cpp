#include "registry/skinfactory.h"

#include "controls/skinanimate.h"
#include "controls/skinborderedcontrol.h"
#include "controls/skincheckbox.h"
#include "controls/skincombobox.h"
#include "controls/skincontrolbar.h"
#include "controls/skindatetimepicker.h"
#include "controls/skinedit.h"
#include "controls/skingroupbox.h"
#include "controls/skinheader.h"
#include "controls/skinlinkwindow.h"
#include "controls/skinlistbox.h"
#include "controls/skinlistview.h"
#include "controls/skinmonthcalendar.h"
#include "controls/skinprogress.h"
#include "controls/skinpushbutton.h"
#include "controls/skinradiobutton.h"
#include "controls/skinrebar.h"
#include "controls/skinscrollbarcontrol.h"
#include "controls/skinstatic.h"
#include "controls/skinstatusbar.h"
#include "controls/skintabcontrol.h"
#include "controls/skintoolbar.h"
#include "controls/skintrackbar.h"
#include "controls/skintreeview.h"
#include "controls/skinupdown.h"
#include "frames/skindialog.h"
#include "frames/skinframe.h"
#include "registry/skinlivewindow.h"

namespace {

SkinObjectMaker gMaker = &SkinMakeObject;

}  // namespace

SkinObjectMaker SetSkinObjectMaker(SkinObjectMaker maker)
{
    SkinObjectMaker const previous = gMaker;
    gMaker = maker ? maker : &SkinMakeObject;
    return previous;
}

// One row per live class. A type without a row (below 4, above 41, 17 to 22, 25, 32 to 34, 38,
// 39) gives no object, and attaching it fails.
SkinLiveWindow* SkinMakeObject(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner)
{
    switch (kind) {
    case SkinMakeKind::Frame:
        return new SkinFrame;
    case SkinMakeKind::Dialog:
        return new SkinDialog;
    case SkinMakeKind::Toolbar:
        return new SkinToolbar(nullptr);
    case SkinMakeKind::Control:
        break;
    }
    switch (type) {
    case 4: return new SkinPushButton(owner);
    case 5: return new SkinCheckBox(owner);
    case 6: return new SkinComboBox(owner);
    case 7: case 30: return new SkinEdit(owner);
    case 8: return new SkinGroupBox(owner);
    case 9: return new SkinListBox(owner);
    case 11: return new SkinRadioButton(owner);
    case 15: return new SkinStatusBar(owner);
    case 23: return new SkinToolbar(owner);
    case 24: return new SkinControlBar(owner);
    // IP-address controls: the bordered family's border, background and scroll bars only.
    case 26: return new SkinBorderedControl(owner, 26);
    case 36: return new SkinRebar(owner);
    case 10: return new SkinProgress(owner);
    case 12: return new SkinScrollBarControl(owner);
    case 13: return new SkinTrackbar(owner);
    case 27: return new SkinUpDown(owner);
    case 16: return new SkinTabControl(owner);
    case 28: return new SkinListView(owner);
    case 29: return new SkinTreeView(owner);
    case 37: return new SkinHeader(owner);
    case 14: return new SkinStatic(owner);
    case 41: return new SkinLinkWindow(owner);
    case 35: return new SkinMonthCalendar(owner);
    case 31: return new SkinDateTimePicker(owner);
    case 40: return new SkinAnimate(owner);
    // 4 Button SkinPushButton, 5 CheckBox SkinCheckBox, 6 ComboBox SkinComboBox,
    // 7 Edit and 30 RichEdit SkinEdit, 8 GroupBox SkinGroupBox, 9 ListBox SkinListBox,
    // 10 ProgressBar SkinProgress, 11 Radio SkinRadioButton, 12 ScrollBar SkinScrollBarControl,
    // 13 Slider SkinTrackbar, 14 Static SkinStatic, 15 StatusBar SkinStatusBar, 16 Tab
    // SkinTabControl, 23 ToolBar SkinToolbar, 24 ControlBar SkinControlBar, 26 ScrollControl
    // SkinBorderedControl(26), 27 Spin SkinUpDown, 28 ListView SkinListView, 29 TreeView
    // SkinTreeView, 31 DateTime SkinDateTimePicker, 35 MonthCalendar SkinMonthCalendar,
    // 36 Rebar SkinRebar, 37 Header SkinHeader, 40 Animate SkinAnimate, 41 LinkWnd SkinLinkWindow.
    default:
        return nullptr;
    }
}

SkinLiveWindow* CreateSkinObject(std::uint32_t type, SkinLiveWindow* owner)
{
    return gMaker(SkinMakeKind::Control, type, owner);
}

SkinLiveWindow* CreateSkinFrame()
{
    return gMaker(SkinMakeKind::Frame, 1, nullptr);
}

SkinLiveWindow* CreateSkinDialog()
{
    return gMaker(SkinMakeKind::Dialog, 1, nullptr);
}

SkinLiveWindow* CreateSkinToolbar()
{
    return gMaker(SkinMakeKind::Toolbar, 23, nullptr);
}
