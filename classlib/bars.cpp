#include "classlib/bars.h"

#include "classlib/strings.h"

#include <commctrl.h>

namespace classlib {

bool ParseToolBarResource(void const* data, size_t size, SIZE& buttonSize, std::vector<UINT>& commands)
{
    auto const* bytes = static_cast<unsigned char const*>(data);
    size_t const words = size / 2;
    auto const word = [&](size_t index) { return static_cast<UINT>(bytes[2 * index] | (bytes[2 * index + 1] << 8)); };
    if (!data || words < 3) return false;
    UINT const count = word(2);
    if (count > words - 3) return false;  // the count claims more ids than the data hold
    buttonSize.cx = static_cast<LONG>(word(0));
    buttonSize.cy = static_cast<LONG>(word(1));
    commands.clear();
    for (UINT i = 0; i < count; ++i) commands.push_back(word(3 + i));
    return true;
}

bool ToolBar::Create(FrameWindow& frame, UINT id)
{
    DWORD const style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP |
                        CCS_NODIVIDER;
    RECT const rect{0, 0, 0, 0};
    if (!CreateEx(0, TOOLBARCLASSNAMEW, std::wstring(), style, rect, frame.Handle(), id)) return false;
    Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    frame.AddControlBar(*this, FrameWindow::BarSide::Top);
    return true;
}

bool ToolBar::LoadToolBar(UINT resourceId)
{
    HMODULE const module = ResourceModule();
    HRSRC const found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return false;
    HGLOBAL const loaded = LoadResource(module, found);
    void const* data = loaded ? LockResource(loaded) : nullptr;
    SIZE size{};
    std::vector<UINT> commands;
    if (!ParseToolBarResource(data, SizeofResource(module, found), size, commands)) return false;

    while (Send(TB_BUTTONCOUNT) > 0) Send(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (UINT command : commands) {
        TBBUTTON button{};
        if (command == 0) {
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = image++;
            button.idCommand = static_cast<int>(command);
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(button);
    }
    buttonSize_ = size;
    Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy));
    if (!buttons.empty())
        Send(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    Send(TB_AUTOSIZE);
    return true;
}

int ToolBar::ButtonCount() const
{
    return static_cast<int>(Send(TB_BUTTONCOUNT));
}

UINT ToolBar::CommandAt(int index) const
{
    TBBUTTON button{};
    if (!Send(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return 0;
    return (button.fsStyle & BTNS_SEP) ? 0 : static_cast<UINT>(button.idCommand);
}

int ToolBar::IndexOf(UINT command) const
{
    return static_cast<int>(Send(TB_COMMANDTOINDEX, command));
}

void ToolBar::HideButton(UINT command, bool hide)
{
    Send(TB_HIDEBUTTON, command, MAKELPARAM(hide ? TRUE : FALSE, 0));
}

bool ToolBar::IsButtonHidden(UINT command) const
{
    return Send(TB_ISBUTTONHIDDEN, command) != 0;
}

bool StatusBar::Create(FrameWindow& frame, UINT id)
{
    DWORD const style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_BOTTOM;
    RECT const rect{0, 0, 0, 0};
    if (!CreateEx(0, STATUSCLASSNAMEW, std::wstring(), style, rect, frame.Handle(), id)) return false;
    frame.AddControlBar(*this, FrameWindow::BarSide::Bottom);
    frame.SetStatusBar(this);
    return true;
}

void StatusBar::SetPaneText(std::wstring const& text)
{
    Send(SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring StatusBar::PaneText() const
{
    LRESULT const info = Send(SB_GETTEXTLENGTHW, 0);
    size_t const length = LOWORD(info);
    std::wstring text(length + 1, L'\0');
    Send(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    return text;
}

}  // namespace classlib
