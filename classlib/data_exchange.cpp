#include "classlib/data_exchange.h"

#include "classlib/modal.h"
#include "classlib/strings.h"
#include "classlib/window.h"

#include <vector>

namespace classlib {

namespace {

std::wstring ClassNameOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool IsComboBox(HWND window)
{
    return lstrcmpiW(ClassNameOf(window).c_str(), L"ComboBox") == 0;
}

std::wstring ComboItemText(HWND combo, LRESULT index)
{
    LRESULT const length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length < 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::wstring(buffer.data());
}

}  // namespace

HWND DataExchange::Control(UINT id)
{
    HWND const control = dialog_.Item(id);
    if (!control) Fail(id);
    return control;
}

void DataExchange::Fail(UINT id)
{
    if (failed_) return;
    failed_ = true;
    failedControl_ = id;
}

void DataExchange::Rollback()
{
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) (*undo)();
    undo_.clear();
}

bool RunDataExchange(Window& dialog, bool saving, std::function<void(DataExchange&)> const& exchange)
{
    DataExchange run(dialog, saving);
    exchange(run);
    if (!run.Failed()) return true;
    if (saving) run.Rollback();
    if (HWND const control = run.FailedControl() ? dialog.Item(run.FailedControl()) : nullptr) {
        SetFocus(control);
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
    return false;
}

void DdxText(DataExchange& exchange, UINT id, std::wstring& value)
{
    if (exchange.Failed()) return;
    HWND const control = exchange.Control(id);
    if (!control) return;
    if (exchange.Saving()) exchange.Store(value, GetWindowString(control));
    else SetWindowTextW(control, value.c_str());
}

void DdxCheck(DataExchange& exchange, UINT id, int& value)
{
    if (exchange.Failed()) return;
    HWND const control = exchange.Control(id);
    if (!control) return;
    if (exchange.Saving()) {
        exchange.Store(value, static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0)));
    } else {
        int const state = value < 0 || value > 2 ? 0 : value;
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
}

void DdxCBString(DataExchange& exchange, UINT id, std::wstring& value)
{
    if (exchange.Failed()) return;
    HWND const control = exchange.Control(id);
    if (!control) return;
    bool const dropList = (GetWindowLongPtrW(control, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
    if (exchange.Saving()) {
        if (dropList) {
            LRESULT const selected = SendMessageW(control, CB_GETCURSEL, 0, 0);
            exchange.Store(value, selected == CB_ERR ? std::wstring() : ComboItemText(control, selected));
        } else {
            exchange.Store(value, GetWindowString(control));
        }
        return;
    }
    if (!dropList) {
        SetWindowTextW(control, value.c_str());
        return;
    }
    // The platform's own search matches prefixes and ignores case; a list selects only the item
    // that is exactly the value.
    LRESULT const count = SendMessageW(control, CB_GETCOUNT, 0, 0);
    LRESULT match = CB_ERR;
    for (LRESULT index = 0; index < count && count != CB_ERR; ++index) {
        if (ComboItemText(control, index) == value) {
            match = index;
            break;
        }
    }
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(match), 0);
}

void DdxControl(DataExchange& exchange, UINT id, Window& control)
{
    if (exchange.Failed() || control.Handle()) return;
    HWND const window = exchange.Control(id);
    if (window && !control.Subclass(window)) exchange.Fail(id);
}

void DdvMaxChars(DataExchange& exchange, UINT id, std::wstring const& value, int maximum)
{
    if (exchange.Failed()) return;
    HWND const control = exchange.Control(id);
    if (!control) return;
    if (!exchange.Saving()) {
        SendMessageW(control, IsComboBox(control) ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(maximum), 0);
        return;
    }
    if (maximum < 0 || value.size() <= static_cast<size_t>(maximum)) return;
    std::wstring text = LoadResourceString(DataExchange::kTooLongStringId);
    if (text.empty()) text = L"This field takes at most <MAX> characters.";
    ReplaceAll(text, L"<MAX>", std::to_wstring(maximum));
    ShowPlatformMessage(text, MB_OK | MB_ICONEXCLAMATION, exchange.DialogWindow().Handle(),
                        DataExchange::kTooLongStringId);
    exchange.Fail(id);
}

}  // namespace classlib
