#include "qwmessagebox.h"

#include "classlib/app.h"
#include "classlib/gdi.h"
#include "classlib/modal.h"
#include "classlib/window.h"

#include <algorithm>

namespace {

constexpr int kMargin = 8;          // between the client edge, the message and the buttons
constexpr int kTextSlack = 6;       // added below the message's lines
constexpr int kDesktopInset = 10;   // a box at the pointer keeps this far inside the desktop

RECT MakeRect(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

int Width(RECT const& rect)
{
    return rect.right - rect.left;
}

int Height(RECT const& rect)
{
    return rect.bottom - rect.top;
}

}  // namespace

QWMessageBoxLayout LayoutMessageBox(QWMessageBoxMetrics const& m)
{
    QWMessageBoxLayout layout;
    // The one-line estimate knows nothing of line breaks and word wrap, and it divides by the
    // control's width before the control is widened; the wrapped height knows both. Taking the
    // larger never cuts a line and keeps boxes the estimate already sized as they were.
    int const lines = m.textWidth / std::max(m.staticWidth, 1) + 1;
    int const textHeight = std::max(lines * m.lineHeight, m.wrappedHeight) + kTextSlack;
    layout.message = MakeRect(kMargin, kMargin, m.clientWidth - 2 * kMargin, textHeight);

    int const top = textHeight + 2 * kMargin;
    int const bw = m.buttonWidth;
    int const bh = m.buttonHeight;
    int const W = m.clientWidth;
    if (m.hasText129) layout.button1.rect = MakeRect(W - bw - kMargin, top, bw, bh);
    else layout.button1.rect = MakeRect(W - 2 * bw - 2 * kMargin, top, 2 * bw + kMargin, bh);
    layout.button129.rect = MakeRect(W - 2 * bw - 2 * kMargin, top, bw, bh);
    layout.button2.rect = MakeRect(W - 3 * bw - 3 * kMargin, top, bw, bh);
    layout.button1.visible = m.hasText1;
    layout.button129.visible = m.hasText129;
    layout.button2.visible = m.hasText2;

    layout.windowHeight = top + bh + m.frameHeight + kMargin;
    return layout;
}

POINT PlaceMessageBoxAtCursor(SIZE size, POINT cursor, RECT const& desktop)
{
    POINT corner{cursor.x - size.cx / 2, cursor.y - size.cy / 2};
    corner.x = std::min<LONG>(corner.x, desktop.right - kDesktopInset - size.cx);
    corner.y = std::min<LONG>(corner.y, desktop.bottom - kDesktopInset - size.cy);
    corner.x = std::max<LONG>(corner.x, desktop.left + kDesktopInset);
    corner.y = std::max<LONG>(corner.y, desktop.top + kDesktopInset);
    return corner;
}

POINT CenterMessageBox(SIZE size, RECT const& over, RECT const& workArea)
{
    return classlib::CenteredInside(size, over, workArea);
}

classlib::MessageMap const& QWMessageBox::ClassMap()
{
    using On = classlib::Handlers<QWMessageBox>;
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {
        On::Command(IDC_QW_MIDDLE_BUTTON, &QWMessageBox::OnButton),
    });
    return map;
}

QWMessageBox::QWMessageBox(wchar_t const* text1, wchar_t const* text129, wchar_t const* text2, HWND parent,
                           bool atCursor, bool topmost)
    : Dialog(IDD_QW_MESSAGEBOX),
      text1_(text1 ? text1 : L""),
      text129_(text129 ? text129 : L""),
      text2_(text2 ? text2 : L""),
      parent_(parent),
      atCursor_(atCursor),
      topmost_(topmost)
{
}

int QWMessageBox::Show(UINT stringId)
{
    classlib::ModalMessage message;
    if (parent_ == GetDesktopWindow()) {
        message.owner = nullptr;
    } else if (parent_) {
        message.owner = parent_;
    } else if (classlib::App* const app = classlib::App::Current()) {
        message.owner = app->MainWindow() ? app->MainWindow()->Handle() : nullptr;
    }
    message.text = message_;
    message.caption = title_;
    bool const hasYesNo = !text129_.empty();
    bool const hasCancel = !text2_.empty();
    message.style = hasYesNo ? (hasCancel ? MB_YESNOCANCEL : MB_YESNO) : (hasCancel ? MB_OKCANCEL : MB_OK);
    message.stringId = stringId;
    int const answer = classlib::RouteModalMessage(message, [this](classlib::ModalMessage const&) {
        return RunModal();
    });
    if (answer == IDYES) return IDOK;
    if (answer == IDNO) return IDC_QW_MIDDLE_BUTTON;
    return answer;
}

int QWMessageBox::RunModal()
{
    return static_cast<int>(DoModal(parent_));
}

void QWMessageBox::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::DdxText(exchange, IDC_QW_MESSAGE, message_);
}

bool QWMessageBox::OnInitDialog()
{
    HWND const dialog = Handle();
    HWND const text = Item(IDC_QW_MESSAGE);
    RECT client{};
    RECT window{};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);

    QWMessageBoxMetrics metrics;
    metrics.clientWidth = Width(client);
    metrics.frameHeight = Height(window) - Height(client);
    if (text) {
        RECT textClient{};
        GetClientRect(text, &textClient);
        metrics.staticWidth = Width(textClient);
        classlib::WindowDC dc(text);
        classlib::SelectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc.Get(), message_.c_str(), static_cast<int>(message_.size()), &extent);
        metrics.textWidth = extent.cx;
        metrics.lineHeight = extent.cy;
        // The static draws with word breaks and expanded tabs; SS_NOPREFIX keeps "&" as it is.
        RECT wrapped = MakeRect(0, 0, metrics.clientWidth - 2 * kMargin, 0);
        DrawTextW(dc.Get(), message_.c_str(), static_cast<int>(message_.size()), &wrapped,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        metrics.wrappedHeight = Height(wrapped);
    }
    RECT button{};
    if (HWND const button1 = Item(IDOK)) GetWindowRect(button1, &button);
    metrics.buttonWidth = Width(button);
    metrics.buttonHeight = Height(button);
    metrics.hasText1 = !text1_.empty();
    metrics.hasText129 = !text129_.empty();
    metrics.hasText2 = !text2_.empty();

    QWMessageBoxLayout const layout = LayoutMessageBox(metrics);
    auto place = [](HWND control, RECT const& rect) {
        if (control) MoveWindow(control, rect.left, rect.top, Width(rect), Height(rect), FALSE);
    };
    place(text, layout.message);
    struct {
        UINT id;
        std::wstring const& label;
        QWMessageBoxButton const& slot;
    } const buttons[] = {
        {IDOK, text1_, layout.button1},
        {IDC_QW_MIDDLE_BUTTON, text129_, layout.button129},
        {IDCANCEL, text2_, layout.button2},
    };
    for (auto const& b : buttons) {
        HWND const control = Item(b.id);
        if (!control) continue;
        SetWindowTextW(control, b.label.c_str());
        place(control, b.slot.rect);
        ShowWindow(control, b.slot.visible ? SW_SHOWNA : SW_HIDE);
    }
    SetWindowPos(dialog, nullptr, 0, 0, Width(window), layout.windowHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    SIZE const size{Width(window), layout.windowHeight};
    POINT corner{};
    if (atCursor_) {
        POINT cursor{};
        GetCursorPos(&cursor);
        RECT desktop{};
        GetClientRect(GetDesktopWindow(), &desktop);
        corner = PlaceMessageBoxAtCursor(size, cursor, desktop);
    } else {
        RECT workArea{};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) GetClientRect(GetDesktopWindow(), &workArea);
        RECT over = workArea;
        HWND const owner = GetWindow(dialog, GW_OWNER);
        if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
        corner = CenterMessageBox(size, over, workArea);
    }
    SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!title_.empty()) SetWindowTextW(dialog, title_.c_str());
    if (topmost_) SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return Dialog::OnInitDialog();
}

void QWMessageBox::OnButton()
{
    EndDialog(IDC_QW_MIDDLE_BUTTON);
}
