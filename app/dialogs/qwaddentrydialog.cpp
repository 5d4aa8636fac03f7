#include "qwaddentrydialog.h"

#include "qwlanguagelist.h"

#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include "qwdatamanager.h"

#include <vector>

namespace {

constexpr UINT kStrTitle = 12800;
constexpr UINT kStrAdd = 12810;
constexpr UINT kStrKeyword = 12820;
constexpr UINT kStrDefinition = 12830;
constexpr UINT kStrDictionariesFolder = 8009;  // "dictionaries"

// The text as filed: control characters (a paste may bring tabs, line breaks or worse) become
// blanks, and blanks around it go.
std::wstring Clean(std::wstring text)
{
    for (wchar_t& c : text)
        if (c < 0x20 || c == 0x7F) c = L' ';
    return classlib::Trim(text);
}

// The part of speech chosen in `combo`: its name and code; code 1 and no name without a choice.
void ChosenPartOfSpeech(HWND combo, std::wstring& name, unsigned long& code)
{
    name.clear();
    code = 1;
    LRESULT const index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return;
    code = static_cast<unsigned long>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    name = classlib::GetWindowString(combo);
}

std::wstring ModuleFileFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD const length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L".";
        if (length < path.size()) {
            std::wstring folder(path.data(), length);
            size_t const slash = folder.find_last_of(L"\\/");
            return slash == std::wstring::npos ? L"." : folder.substr(0, slash);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

QWAdditionsFolders DefaultAdditionsFolders()
{
    QWAdditionsFolders folders;
    folders.programFolder = ModuleFileFolder();
    folders.userFolder = GetAppDataFolder();
    return folders;
}

classlib::MessageMap const& QWAddEntryDialog::ClassMap()
{
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {});
    return map;
}

QWAddEntryDialog::QWAddEntryDialog(QWLanguage first, QWLanguage second, unsigned long product, HWND parent,
                                   QWDataManager* dataManager, QWAdditionsFolders folders)
    : Dialog(IDD_QW_ADD_ENTRY),
      first_(first),
      secondLanguage_(second),
      product_(product),
      parent_(parent),
      dataManager_(dataManager),
      folders_(std::move(folders))
{
}

void QWAddEntryDialog::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::DdxText(exchange, IDC_QW_ADD_SECOND_LABEL, secondLabel_);
    classlib::DdxText(exchange, IDC_QW_ADD_KEYWORD_LABEL, keywordLabel_);
    classlib::DdxText(exchange, IDC_QW_ADD_SECOND, second_);
    classlib::DdxText(exchange, IDC_QW_ADD_KEYWORD, keyword_);
}

void QWAddEntryDialog::FillPartsOfSpeech(UINT id, QWLanguage language, QWLanguage other)
{
    HWND const combo = Item(id);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (!dataManager_) return;
    QWList<QWPair<qwstring, unsigned long>> parts;
    dataManager_->getAdditionsPartsOfSpeech(parts, language, other, product_);
    for (QWList<QWPair<qwstring, unsigned long>>::const_iterator it = parts.begin(); !it.isAtEnd(); ++it)
        AddComboItem(combo, FromQWString(it->mFirst).c_str(), static_cast<LPARAM>(it->mSecond));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

bool QWAddEntryDialog::OnInitDialog()
{
    // CBS_SORT is off in the template: the engine's order is the display order.
    FillPartsOfSpeech(IDC_QW_ADD_KEYWORD_POS, first_, secondLanguage_);
    if (IsOneLanguage(first_, secondLanguage_)) {
        keywordLabel_ = LoadLocalizedString(kStrKeyword);
        secondLabel_ = LoadLocalizedString(kStrDefinition);
        ShowWindow(Item(IDC_QW_ADD_SECOND_POS), SW_HIDE);
    } else {
        keywordLabel_ = LanguageDisplayName(first_);
        secondLabel_ = LanguageDisplayName(secondLanguage_);
        FillPartsOfSpeech(IDC_QW_ADD_SECOND_POS, secondLanguage_, first_);
    }
    UpdateData(false);
    SetText(LoadLocalizedString(kStrTitle));
    SetDlgItemTextW(Handle(), IDOK, LoadLocalizedString(kStrAdd).c_str());
    SetDlgItemTextW(Handle(), IDCANCEL, LoadLocalizedString(kQWStrCancel).c_str());
    SetFocus(Item(IDC_QW_ADD_KEYWORD));
    return false;
}

bool QWAddEntryDialog::AddTo(std::wstring const& base, std::wstring const& partOfSpeech1, unsigned long code1,
                             std::wstring const& partOfSpeech2, unsigned long code2)
{
    std::wstring const folderName = classlib::LoadResourceString(kStrDictionariesFolder);
    if (base.empty() || folderName.empty()) return false;
    // No module may have been installed yet: the folder is then missing, and the engine only
    // creates files, not folders. (The per-user data folder itself may not exist either.)
    CreateDirectoryW(base.c_str(), nullptr);
    CreateFolderPath(base, folderName);
    qwstring keyword, translation, pos1, pos2, folder;
    ToQWString(keyword_, keyword);
    ToQWString(second_, translation);
    ToQWString(partOfSpeech1, pos1);
    ToQWString(partOfSpeech2, pos2);
    ToQWString(base + L"/" + folderName, folder);
    return dataManager_->addTerm(keyword, pos1, code1, translation, pos2, code2, first_, secondLanguage_, product_,
                                 folder);
}

void QWAddEntryDialog::OnOK()
{
    if (!UpdateData(true)) return;
    keyword_ = Clean(keyword_);
    second_ = Clean(second_);
    if (keyword_.empty() || second_.empty()) {
        EndDialog(IDCANCEL);
        return;
    }
    std::wstring partOfSpeech1, partOfSpeech2;
    unsigned long code1 = 1, code2 = 1;
    ChosenPartOfSpeech(Item(IDC_QW_ADD_KEYWORD_POS), partOfSpeech1, code1);
    if (!IsOneLanguage(first_, secondLanguage_))
        ChosenPartOfSpeech(Item(IDC_QW_ADD_SECOND_POS), partOfSpeech2, code2);

    bool added = dataManager_ && AddTo(folders_.programFolder, partOfSpeech1, code1, partOfSpeech2, code2);
    // A program folder we may not write to: the per-user folder, which the module scan reads
    // too. (An additions module already registered is used wherever it lies, so this never
    // files an entry twice.)
    if (!added && dataManager_ && folders_.userFolder != folders_.programFolder)
        added = AddTo(folders_.userFolder, partOfSpeech1, code1, partOfSpeech2, code2);
    EndDialog(added ? IDOK : kRefused);
}
