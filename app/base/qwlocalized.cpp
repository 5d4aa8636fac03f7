#include "qwlocalized.h"

#include "qwapp.h"
#include "qwmessagebox.h"

#include "classlib/gdi.h"
#include "classlib/strings.h"
#include "classlib/window.h"
#include "qwstring.h"
#include "qwutilities.h"

#include <shlobj.h>
#include <shellapi.h>

#include <climits>
#include <cwctype>
#include <utility>
#include <vector>

namespace {

// The first and last ids that come in six languages.
constexpr UINT kFirstLocalizedId = 11000;
constexpr UINT kLastLocalizedId = 19990;
constexpr int kInterfaceLanguages = 6;

// The class library's command prompts and the program's texts that stand for them.
struct Redirection {
    UINT asked;
    UINT used;
};
constexpr Redirection kRedirections[] = {
    {61184, 11020},  // size
    {61185, 11030},  // move
    {61186, 11040},  // minimize
    {61187, 11050},  // maximize
    {61190, 11060},  // close
    {61202, 11070},  // restore
    {57634, 11100},  // copy
    {57635, 11110},  // cut
    {57637, 11120},  // paste
    {59392, 11130},  // toolbar
};

// The last language code with a name of its own (Chinese).
constexpr int kLastNamedLanguage = kQWChinese;

wchar_t const kMakerName[] = L"Kestrivanta";
wchar_t const kLanguagePlaceholder[] = L"<LANGUAGE>";

// Product codes whose modules carry a name of their own.
enum : unsigned long {
    kProductClinical = 2,
    kProductQuindel = 8,
    kProductEnglishDictionary = 9,
    kProductTolvern = 11,
    kProductTolvern2 = 12,
    kProductTolvern3 = 13,
    kProductCompact = 14,
    kProductQuindelAdvanced = 15,
};

QWLanguage EffectiveLanguage(QWLanguage language)
{
    return language == kQWNoLanguage ? theApp.InterfaceLanguage() : language;
}

// The string id of language `code`'s name (0 for code 0).
UINT LanguageNameId(QWLanguage code)
{
    int const value = static_cast<int>(code);
    if (value == kQWNoLanguage) return 0;
    if (value == kQWSynonyms) return kQWStrThesaurus;
    if (value >= 2 && value <= kLastNamedLanguage) return kQWStrFirstLanguageName + 10 * (value - 1);
    return kQWStrFirstLanguageName;
}

// A product's own module name, or 0 when its modules are named by their languages.
UINT ProductNameId(unsigned long product)
{
    switch (product) {
    case kProductTolvern:
    case kProductTolvern3:
        return kQWStrTolvernDictionary;
    case kProductTolvern2:
        return kQWStrTolvernDictionary2;
    case kProductQuindel:
        return kQWStrQuindelDictionary;
    case kProductQuindelAdvanced:
        return kQWStrQuindelAdvanced;
    case kProductEnglishDictionary:
        return kQWStrEnglishDictionary;
    default:
        return 0;
    }
}

// Text `id` (in the interface language) with "<LANGUAGE>" replaced by the language's name.
std::wstring WithLanguageName(UINT id, QWLanguage language)
{
    std::wstring text = LoadLocalizedString(id);
    classlib::ReplaceAll(text, kLanguagePlaceholder, LanguageDisplayName(language));
    return text;
}

// The clinical product's modules named by their languages end in " Clinical".
std::wstring WithClinicalMark(std::wstring name, unsigned long product)
{
    return product == kProductClinical ? name + L" " + LoadLocalizedString(kQWStrClinical) : name;
}

// The compact product's pair names begin with "Compact ", left in English in every language:
// it is the edition's name.
std::wstring WithCompactMark(std::wstring name, unsigned long product)
{
    return product == kProductCompact ? L"Compact " + name : name;
}

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// The components of a relative path, split at separators of either kind; empty ones dropped.
std::vector<std::wstring> PathComponents(std::wstring const& path)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The folder of the executable (what the program calls its own folder).
std::wstring ProgramFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD const length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            size_t const slash = path.find_last_of(L'\\');
            return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

// ---- Localized strings ----

UINT LocalizedStringId(UINT id, QWLanguage language)
{
    for (Redirection const& redirection : kRedirections) {
        if (redirection.asked == id) {
            id = redirection.used;
            break;
        }
    }
    int const effective = static_cast<int>(EffectiveLanguage(language));
    if (id < kFirstLocalizedId || id > kLastLocalizedId || effective > kInterfaceLanguages) return id;
    if (effective < 1) return 0;
    return id + static_cast<UINT>(effective - 1);
}

std::wstring LoadLocalizedString(UINT id, QWLanguage language)
{
    std::wstring text = classlib::LoadResourceString(LocalizedStringId(id, language));
    if (text.find(kMakerName) != std::wstring::npos) classlib::ReplaceAll(text, kMakerName, GetProductName());
    return text;
}

// ---- Display names ----

std::wstring LanguageDisplayName(QWLanguage code, QWLanguage language)
{
    UINT const id = LanguageNameId(code);
    return id == 0 ? std::wstring() : classlib::LoadResourceString(LocalizedStringId(id, language));
}

QWLanguage LanguageFromDisplayName(std::wstring const& name, QWLanguage language)
{
    if (name == L"Synonyms" || name == L"Thesaurus") return kQWSynonyms;
    if (name.empty()) return kQWEnglish;
    for (int code = kQWEnglish; code <= kLastNamedLanguage; ++code) {
        if (name == LanguageDisplayName(static_cast<QWLanguage>(code), language))
            return static_cast<QWLanguage>(code);
    }
    return kQWNoLanguage;
}

void LanguagePairNames(QWLanguage a, QWLanguage b, std::wstring& first, std::wstring& second)
{
    QWUtilities::sortLanguages(a, b);
    first = LanguageDisplayName(a);
    if (b == kQWSynonyms) second = LoadLocalizedString(kQWStrThesaurus);
    else if (a == b) second = LoadLocalizedString(kQWStrDefinitions);
    else second = LanguageDisplayName(b);
}

std::wstring ModuleDisplayName(QWLanguage lang1, QWLanguage lang2, unsigned long product)
{
    QWUtilities::sortLanguages(lang1, lang2);
    if (UINT const own = ProductNameId(product)) return LoadLocalizedString(own);
    if (lang1 == lang2 && lang1 != kQWSynonyms)
        return WithClinicalMark(WithLanguageName(kQWStrLanguageDefinitions, lang1), product);
    if (lang2 == kQWSynonyms)
        return WithClinicalMark(WithLanguageName(kQWStrLanguageThesaurus, lang1), product);
    if (product == kProductCompact)
        return WithCompactMark(LanguageDisplayName(lang1) + L"-" + LanguageDisplayName(lang2), product);
    return WithClinicalMark(LanguageDisplayName(lang1) + L"-" + LanguageDisplayName(lang2), product);
}

std::wstring ModuleDirectionName(QWLanguage search, QWLanguage translation, unsigned long product)
{
    std::wstring name;
    if (search != translation && translation != kQWSynonyms) {
        name = LanguageDisplayName(search) + L"->" + LanguageDisplayName(translation);
    } else if (translation == kQWSynonyms && search != kQWNoLanguage) {
        name = WithLanguageName(kQWStrLanguageThesaurus, search);
    } else if (search != translation) {
        return std::wstring();  // the thesaurus of no language names nothing
    } else if (UINT const own = ProductNameId(product)) {
        return LoadLocalizedString(own);
    } else {
        name = WithLanguageName(kQWStrLanguageDefinitions, search);
    }
    return WithCompactMark(WithClinicalMark(std::move(name), product), product);
}

// ---- Engine strings ----

void ToQWString(std::wstring const& text, qwstring& q)
{
    static_assert(sizeof(wchar_t) == 2, "the window system's text has 16-bit units");
    int const encoding = q.getEncoding();
    int const byteOrder = q.getByteOrder();
    q.setEncoding(kQWSUCS2);
    q.setByteOrder(kQWSLittleEndian);
    q = reinterpret_cast<char const*>(text.c_str());
    q.setEncoding(encoding);
    q.setByteOrder(byteOrder);
}

std::wstring FromQWString(qwstring const& q)
{
    qwstring copy(q);
    copy.setEncoding(kQWSUCS2);
    copy.setByteOrder(kQWSLittleEndian);
    return std::wstring(reinterpret_cast<wchar_t const*>(copy.c_str()), static_cast<size_t>(copy.length()));
}

// ---- Messages ----

namespace {

void ShowInMessageBox(std::wstring const& text, UINT stringId, bool atCursor, bool topmost)
{
    classlib::Window* const main = theApp.MainWindow();
    QWMessageBox box(LoadLocalizedString(kQWStrOK).c_str(), nullptr, nullptr, main ? main->Handle() : nullptr,
                     atCursor, topmost);
    box.SetMessage(text);
    box.SetTitle(GetProductName());
    box.Show(stringId);
}

}  // namespace

void ShowMessageText(std::wstring const& text, bool atCursor, bool topmost)
{
    ShowInMessageBox(text, 0, atCursor, topmost);
}

void ShowMessage(UINT id, bool atCursor, bool topmost)
{
    ShowInMessageBox(LoadLocalizedString(id), id, atCursor, topmost);
}

// ---- Program, versions, folders and files ----

std::wstring GetProductName()
{
    return classlib::LoadResourceString(kQWStrProductName);
}

std::wstring GetProgramVersion()
{
    return L"1.0.5";
}

std::wstring GetAppDataFolder()
{
    wchar_t folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_LOCAL_APPDATA, TRUE)) return ProgramFolder();
    return std::wstring(folder) + L"/Kestrivanta";
}

QWVersion ParseVersion(std::wstring const& text)
{
    size_t position = 0;
    for (size_t i = text.size(); i > 0; --i) {
        if (std::iswspace(text[i - 1])) {
            position = i;
            break;
        }
    }
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    auto readRun = [&](int& value) {
        while (position < text.size() && !isDigit(text[position])) ++position;
        value = 0;
        for (; position < text.size() && isDigit(text[position]); ++position) {
            int const digit = text[position] - L'0';
            value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        }
    };
    QWVersion version;
    // The major number starts right after the white space; the others after any non-digits.
    if (position < text.size() && isDigit(text[position])) readRun(version.major);
    readRun(version.minor);
    readRun(version.patch);
    readRun(version.build);
    return version;
}

int CompareVersions(std::wstring const& a, std::wstring const& b)
{
    QWVersion const va = ParseVersion(a);
    QWVersion const vb = ParseVersion(b);
    if (vb.major > va.major) return -1;
    if (vb.major != va.major) return 1;
    if (vb.minor > va.minor) return -1;
    if (vb.minor != va.minor) return 1;
    if (vb.patch > va.patch) return -1;
    if (vb.patch == va.patch && va.build >= 1 && (vb.build > va.build || vb.build == 0)) return -1;
    return (vb.patch != va.patch || vb.build != va.build) ? 1 : 0;
}

bool IsWindows2000OrLater()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info)) return false;
    return info.dwMajorVersion >= 5;
}

bool DeleteFileOrRecycle(std::wstring const& path, bool permanently)
{
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // The shell wants a full path with backslashes; the recycle bin in particular takes nothing
    // else.
    DWORD const needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    std::vector<wchar_t> full(needed + 1, L'\0');  // + 1: the list's second terminator
    DWORD const length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return false;
    for (DWORD i = 0; i < length; ++i) {
        if (full[i] == L'/') full[i] = L'\\';
    }
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = full.data();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    if (!permanently) operation.fFlags |= FOF_ALLOWUNDO;
    return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

bool CreateFolderPath(std::wstring const& base, std::wstring const& relative)
{
    std::vector<std::wstring> const parts = PathComponents(relative);
    for (std::wstring const& part : parts) {
        if (part == L".." || part.find(L':') != std::wstring::npos) return false;
    }
    std::wstring folder = base;
    for (std::wstring const& part : parts) {
        folder += L"/";
        folder += part;
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return true;
}

void ShowVScrollIfNeeded(HWND edit)
{
    if (!edit) return;
    classlib::WindowDC dc(edit);
    if (!dc.Get()) return;
    HFONT const font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    SIZE blank{};
    {
        classlib::SelectScope select(dc.Get(), font);
        GetTextExtentPoint32W(dc.Get(), L" ", 1, &blank);
    }
    LRESULT const lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    RECT client{};
    GetClientRect(edit, &client);
    bool const needed = static_cast<LONGLONG>(blank.cy) * lines > client.bottom - client.top;
    // Showing or hiding a scroll bar recomputes the frame: only when it changes (a dialog calls
    // this at every keystroke).
    bool const shown = (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0;
    if (needed != shown) ShowScrollBar(edit, SB_VERT, needed);
}
