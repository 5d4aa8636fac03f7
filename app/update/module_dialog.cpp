#include "module_dialog.h"

#include "qwlocalized.h"
#include "update_ids.h"

#include <commctrl.h>

QWModuleDownloadDialog::QWModuleDownloadDialog(std::wstring listText, std::vector<update::OpenModule> openModules,
                                               std::vector<update::OpenModule> openConjugationModules)
    : classlib::Dialog(IDD_QW_MODULE_DOWNLOAD), listText_(std::move(listText)), openModules_(std::move(openModules)),
      openConjugationModules_(std::move(openConjugationModules))
{
}

int EnglishLanguageCode(std::wstring const& name)
{
    // Only the English names: "" (which the shell reads as English) is no language here.
    if (name.empty()) return 0;
    return static_cast<int>(LanguageFromDisplayName(name, kQWEnglish));
}

bool QWModuleDownloadDialog::OnInitDialog()
{
    bool const result = classlib::Dialog::OnInitDialog();
    HWND const list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES);

    RECT client{};
    GetClientRect(list, &client);
    int const width = client.right - client.left;
    struct Column {
        UINT text;
        int width;
    } const columns[] = {{IDS_QW_MODULE_COLUMN, width / 2}, {IDS_QW_SIZE_COLUMN, width / 8},
                         {IDS_QW_STATUS_COLUMN, 3 * width / 8}};
    for (int i = 0; i < 3; ++i) {
        std::wstring text = LoadLocalizedString(columns[i].text);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = columns[i].width;
        column.pszText = text.data();
        column.iSubItem = i;
        ListView_InsertColumn(list, i, &column);
    }

    records_ = update::BuildModuleRecords(listText_, openModules_, openConjugationModules_, EnglishLanguageCode);
    std::wstring const available = LoadLocalizedString(IDS_QW_UPDATE_AVAILABLE);
    std::wstring const current = LoadLocalizedString(IDS_QW_UP_TO_DATE);
    for (size_t i = 0; i < records_.size(); ++i) {
        update::ModuleRecord const& record = records_[i];
        std::wstring name = ModuleDisplayName(static_cast<QWLanguage>(record.language1),
                                              static_cast<QWLanguage>(record.language2), record.product);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = name.data();
        item.lParam = static_cast<LPARAM>(i);
        int const row = ListView_InsertItem(list, &item);
        if (row < 0) continue;
        std::wstring size = update::FormatMegabytes(record.downloadSize);
        std::wstring status = record.upToDate ? current : available;
        ListView_SetItemText(list, row, 1, size.data());
        ListView_SetItemText(list, row, 2, status.data());
        ListView_SetCheckState(list, row, update::StartsTicked(record));
    }

    SetDlgItemTextW(Handle(), IDCANCEL, LoadLocalizedString(kQWStrCancel).c_str());
    SetDlgItemTextW(Handle(), IDOK, LoadLocalizedString(IDS_QW_DOWNLOAD_BUTTON).c_str());
    SetDlgItemTextW(Handle(), IDC_QW_MODULE_INSTRUCTION, LoadLocalizedString(IDS_QW_MODULE_INSTRUCTION).c_str());
    return result;
}

void QWModuleDownloadDialog::OnOK()
{
    HWND const list = List();
    std::vector<bool> ticked(records_.size(), false);
    int const count = ListView_GetItemCount(list);
    for (int row = 0; row < count; ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        if (!ListView_GetItem(list, &item)) continue;
        size_t const index = static_cast<size_t>(item.lParam);
        if (index < ticked.size()) ticked[index] = ListView_GetCheckState(list, row) != 0;
    }
    chosen_ = update::AddressesToDownload(records_, ticked);
    EndDialog(IDOK);
}
