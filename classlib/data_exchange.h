// Dialog data exchange: moving members into a dialog's controls and back.
//
// A dialog (or form view) lists its exchanges in DoDataExchange; UpdateData(false) runs them
// loading (members -> controls), UpdateData(true) saving (controls -> members). A save is all or
// nothing: when one exchange fails (a text longer than its maximum, a missing control), the
// members already written are put back, the failing control gets the focus, and UpdateData
// returns false. The maximum-length failure is reported once, through the message sink, with
// string 19000 of the resource module ("<MAX>" in it is replaced by the limit).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace classlib {

class Window;

class DataExchange {
public:
    static constexpr UINT kTooLongStringId = 19000;

    DataExchange(Window& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }
    Window& DialogWindow() const { return dialog_; }

    // The control `id` of the dialog; a missing control fails the exchange and yields null.
    HWND Control(UINT id);
    // Marks the exchange failed at control `id` (0: none); later exchanges are skipped.
    void Fail(UINT id = 0);
    // Writes `value` into `member`, keeping the old value for a rollback.
    template <class T>
    void Store(T& member, T value)
    {
        T old = member;
        undo_.push_back([&member, old]() { member = old; });
        member = std::move(value);
    }
    // Puts back every member written by this exchange (after a failed save).
    void Rollback();
    UINT FailedControl() const { return failedControl_; }

private:
    Window& dialog_;
    bool saving_;
    bool failed_ = false;
    UINT failedControl_ = 0;
    std::vector<std::function<void()>> undo_;
};

// Runs `exchange` over `dialog` in the given direction with the all-or-nothing rule above.
bool RunDataExchange(Window& dialog, bool saving, std::function<void(DataExchange&)> const& exchange);

// The window text of control `id` (edit, static, button).
void DdxText(DataExchange& exchange, UINT id, std::wstring& value);
// A check box or radio button: 0 clear, 1 checked, 2 indeterminate.
void DdxCheck(DataExchange& exchange, UINT id, int& value);
// A combo box's text. For a drop-down list, loading selects the item whose text equals the value
// exactly (none when no item does) and saving reads the selected item's text (empty for none);
// for an editable combo box it is the edit text.
void DdxCBString(DataExchange& exchange, UINT id, std::wstring& value);
// Binds `control` to control `id` by subclassing it (once; later exchanges leave it be).
void DdxControl(DataExchange& exchange, UINT id, Window& control);
// Loading limits control `id` (edit or combo box) to `maximum` characters; saving fails when
// `value` (already read by a DdxText/DdxCBString before it) is longer.
void DdvMaxChars(DataExchange& exchange, UINT id, std::wstring const& value, int maximum);

}  // namespace classlib
