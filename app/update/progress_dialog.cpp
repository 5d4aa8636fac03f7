#include "progress_dialog.h"

#include "qwlocalized.h"
#include "update_ids.h"

#include <commctrl.h>

#include <algorithm>

classlib::MessageMap const& QWProgressDialog::ClassMap()
{
    using On = classlib::Handlers<QWProgressDialog>;
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {
        On::Message(kStepMessage, &QWProgressDialog::OnProgressStep),
        On::Message(kLabelMessage, &QWProgressDialog::OnProgressLabel),
    });
    return map;
}

QWProgressDialog::QWProgressDialog(HWND notify, HWND parent)
    : classlib::Dialog(IDD_QW_PROGRESS), notify_(notify)
{
    CreateModeless(parent);
}

bool QWProgressDialog::OnInitDialog()
{
    bool const result = classlib::Dialog::OnInitDialog();
    SetDlgItemTextW(Handle(), IDCANCEL, LoadLocalizedString(kQWStrCancel).c_str());
    return result;
}

void QWProgressDialog::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::DdxText(exchange, IDC_QW_PROGRESS_LABEL, label_);
}

LRESULT QWProgressDialog::OnProgressStep(WPARAM done, LPARAM total)
{
    // Both come from 32-bit message parameters of another thread: read them as signed ints.
    int const last = std::max(0, static_cast<int>(total));
    int const position = std::clamp(static_cast<int>(done), 0, last);
    HWND const bar = Item(IDC_QW_PROGRESS_BAR);
    SendMessageW(bar, PBM_SETRANGE32, 0, last);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    return 1;
}

void QWProgressDialog::SetLabel(std::wstring const& label)
{
    label_ = label;
    UpdateData(false);
}

LRESULT QWProgressDialog::OnProgressLabel(WPARAM, LPARAM)
{
    UpdateData(false);
    return 1;
}

void QWProgressDialog::OnCancel()
{
    if (notify_) {
        WPARAM const position = static_cast<WPARAM>(SendMessageW(Item(IDC_QW_PROGRESS_BAR), PBM_GETPOS, 0, 0));
        PostMessageW(notify_, kCancelMessage, position, reinterpret_cast<LPARAM>(Handle()));
    }
    classlib::Dialog::OnCancel();
}
