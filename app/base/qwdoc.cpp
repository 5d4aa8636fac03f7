#include "qwdoc.h"

#include "qwapp.h"
#include "qwlocalized.h"

#include "classlib/file_finder.h"
#include "classlib/strings.h"
#include "qwdatamanager.h"
#include "qwstring.h"

#include <algorithm>
#include <cwctype>

namespace {

QWDoc* gDocument = nullptr;

// The data manager's platform code of this program.
constexpr unsigned long kQWPlatformCode = 3;

bool SameNameIgnoringCase(std::wstring const& a, std::wstring const& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

bool IsTaken(std::vector<QWScannedModule> const* list, std::wstring const& name, unsigned long long size)
{
    if (!list) return false;
    for (QWScannedModule const& module : *list) {
        if (module.size == size && SameNameIgnoringCase(module.name, name)) return true;
    }
    return false;
}

// Calls `add` for each module file of `pattern` with the given extension; `add` says whether the
// engine took it.
template <typename Add>
void ScanPattern(std::wstring const& base, unsigned patternId, wchar_t const* extension,
                 std::vector<QWScannedModule>& taken, std::vector<std::wstring>& refused,
                 std::vector<QWScannedModule> const* skip, Add add)
{
    classlib::FileFinder finder(base + L"/" + classlib::LoadResourceString(patternId));
    while (finder.Next()) {
        if (finder.IsDirectory()) continue;
        std::wstring const name = finder.FileName();
        if (!HasModuleExtension(name, extension)) continue;
        if (IsTaken(skip, name, finder.Size())) continue;
        qwstring path;
        ToQWString(finder.FilePath(), path);
        if (add(path))
            taken.push_back({name, finder.Size()});
        else
            refused.push_back(name);
    }
}

// Base folders compare as the file system does: without regard to case or kind of slash.
bool SameFolder(std::wstring a, std::wstring b)
{
    for (std::wstring* text : {&a, &b}) {
        for (wchar_t& c : *text) {
            if (c == L'/') c = L'\\';
        }
        while (!text->empty() && text->back() == L'\\') text->pop_back();
    }
    return SameNameIgnoringCase(a, b);
}

}  // namespace

bool HasModuleExtension(std::wstring const& name, std::wstring const& extension)
{
    return name.size() > extension.size() &&
           SameNameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

void ScanModuleFolder(QWDataManager& data, std::wstring const& base, std::vector<QWScannedModule>& taken,
                      std::vector<std::wstring>& refused, std::vector<QWScannedModule> const* skip)
{
    if (base.empty()) return;
    ScanPattern(base, kQWStrDictionaryPattern, L".qwd", taken, refused, skip,
                [&data](qwstring const& path) { return data.addDictionaryModule(path) == 0; });
    ScanPattern(base, kQWStrStemmingPattern, L".qwc", taken, refused, skip,
                [&data](qwstring const& path) { return data.addStemmingModule(path); });
}

std::wstring RefusedModulesText(std::vector<std::wstring> const& refused)
{
    if (refused.empty()) return std::wstring();
    if (refused.size() == 1) {
        std::wstring text = LoadLocalizedString(kQWStrModuleRefused);
        classlib::ReplaceAll(text, L"<FILE>", refused.front());
        return text;
    }
    std::wstring names;
    size_t const shown = std::min(refused.size(), kQWRefusedNamesShown);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) names += L"\n";
        names += refused[i];
    }
    if (refused.size() > shown) {
        std::wstring more = LoadLocalizedString(kQWStrMoreModulesRefused);
        classlib::ReplaceAll(more, L"<COUNT>", std::to_wstring(refused.size() - shown));
        names += L"\n" + more;
    }
    std::wstring text = LoadLocalizedString(kQWStrModulesRefused);
    classlib::ReplaceAll(text, L"<COUNT>", std::to_wstring(refused.size()));
    classlib::ReplaceAll(text, L"<FILES>", names);
    return text;
}

QWDoc::QWDoc()
{
    gDocument = this;
    std::wstring const folder = theApp.ProgramFolder();
    if (!folder.empty())
        DeleteFileOrRecycle(folder + L"\\" + classlib::LoadResourceString(kQWStrSpeechFolder), true);
}

QWDoc::~QWDoc()
{
    if (gDocument == this) gDocument = nullptr;
}

QWDoc* QWDoc::Current()
{
    return gDocument;
}

bool QWDoc::OnOpenDocument(std::wstring const&)
{
    ResetAndScanModules();
    ShowRefusedModules();
    return true;
}

void QWDoc::ShowRefusedModules()
{
    std::wstring const text = RefusedModulesText(refused_);
    refused_.clear();
    if (!text.empty()) ShowMessageText(text);
}

void QWDoc::ResetAndScanModules()
{
    QWDataManager* const data = theApp.DataManager();
    if (!data) return;
    refused_.clear();
    data->clear();
    data->setPlatform(kQWPlatformCode);
    std::wstring const programFolder = theApp.ProgramFolder();
    std::vector<QWScannedModule> fromProgram;
    ScanModuleFolder(*data, programFolder, fromProgram, refused_);
    std::wstring const userFolder = GetAppDataFolder();
    if (!programFolder.empty() && SameFolder(userFolder, programFolder)) return;
    std::vector<QWScannedModule> fromUser;
    ScanModuleFolder(*data, userFolder, fromUser, refused_, &fromProgram);
}
