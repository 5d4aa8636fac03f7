// QWMessageBox: the program's own message box (dialog template 2100), a message and up to three
// buttons whose texts the caller gives, sized to its text, centred over its owner (or the
// screen) or, optionally, at the mouse pointer, and optionally kept on top. Because it is a dialog, the skin's default dialog look applies.
//
// Buttons and results: button 1 (the default button, also Enter) ends with 1, button 129 with
// 129, button 2 (also Escape and the close box) with 2. A button without a text is hidden; with
// no text for 129, button 1 takes the room of two buttons.
//
// The layout and the placement are plain functions of sizes, so they are tested without a
// window; OnInitDialog only measures and applies them.
#pragma once

#include "classlib/dialog.h"

#include "messagebox_ids.h"

#include <windows.h>

#include <string>

// What the layout needs to know, in pixels.
struct QWMessageBoxMetrics {
    int clientWidth = 0;    // W: the dialog's client width (it keeps it)
    int frameHeight = 0;    // F: window height minus client height
    int textWidth = 0;      // the message measured as one line
    int lineHeight = 0;     // the height of that line
    int staticWidth = 0;    // the message control's client width before the layout
    int wrappedHeight = 0;  // the message's height wrapped at W - 16, line breaks included
    int buttonWidth = 0;    // button 1's size, which every button takes
    int buttonHeight = 0;
    bool hasText1 = false;  // which buttons have a text
    bool hasText129 = false;
    bool hasText2 = false;
};

struct QWMessageBoxButton {
    RECT rect{};
    bool visible = false;
};

struct QWMessageBoxLayout {
    RECT message{};                // client coordinates of control 2101
    QWMessageBoxButton button1;    // IDOK
    QWMessageBoxButton button129;  // the middle button
    QWMessageBoxButton button2;    // IDCANCEL
    int windowHeight = 0;          // the dialog's new window height; its width stays
};

// The message sits 8 pixels inside the client area, as tall as its text (the larger of the
// one-line estimate and the wrapped height, so that no line is ever cut); the buttons form a row
// 8 pixels from the right, right to left 1, 129, 2, below it.
QWMessageBoxLayout LayoutMessageBox(QWMessageBoxMetrics const& metrics);

// The top-left corner of a `size` window centred on `cursor`, then moved to lie at least 10
// pixels inside `desktop` on each side (the left and top edges win when it cannot fit).
POINT PlaceMessageBoxAtCursor(SIZE size, POINT cursor, RECT const& desktop);

// The top-left corner of a `size` window centred over `over` (the owner's window, or the work
// area for a box without a visible owner), kept inside `workArea` (its left and top edges win
// when it cannot fit). A box not placed at the pointer goes there, as every dialog of the
// program does when its template gives no position.
POINT CenterMessageBox(SIZE size, RECT const& over, RECT const& workArea);

class QWMessageBox : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()

public:
    // Null texts leave their buttons hidden. `parent` null: the main window owns the box;
    // GetDesktopWindow(): nobody does.
    QWMessageBox(wchar_t const* text1, wchar_t const* text129, wchar_t const* text2, HWND parent,
                 bool atCursor = false, bool topmost = false);

    void SetMessage(std::wstring const& message) { message_ = message; }
    void SetTitle(std::wstring const& title) { title_ = title; }
    std::wstring const& Message() const { return message_; }

    // Shows the box modally and returns 1, 129 or 2. It first asks the class library's message
    // sink (style MB_OK, MB_YESNO, MB_OKCANCEL or MB_YESNOCANCEL by the buttons that have
    // texts); a sink answering IDYES counts as 1 and IDNO as 129.
    // `stringId` tells the sink which string-table text the message is (0: composed).
    int Show(UINT stringId = 0);
    // Shows the box itself, bypassing the sink.
    int RunModal();

protected:
    bool OnInitDialog() override;
    // A box at the pointer stays there; any other is placed like every dialog.
    bool PlacesItself() const override { return atCursor_; }
    void DoDataExchange(classlib::DataExchange& exchange) override;

private:
    void OnButton();

    std::wstring message_;
    std::wstring text1_;
    std::wstring text129_;
    std::wstring text2_;
    std::wstring title_;
    HWND parent_;
    bool atCursor_;
    bool topmost_;
};
