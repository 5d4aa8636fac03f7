#include "update_core.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace update {

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring Trim(std::wstring const& text, std::size_t begin, std::size_t end)
{
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::size_t SkipSpace(std::wstring const& text, std::size_t position)
{
    while (position < text.size() && IsSpace(text[position])) ++position;
    return position;
}

bool StartsWithAt(std::wstring const& text, std::size_t position, std::wstring const& part)
{
    return position <= text.size() && text.compare(position, part.size(), part) == 0;
}

wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool EqualNoCase(std::wstring const& a, std::wstring const& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

void AppendCodePoint(std::wstring& out, unsigned long code)
{
    if (sizeof(wchar_t) == 2 && code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<wchar_t>(code);
    }
}

// A numeric character reference's value ("#38", "#x26"); false for anything else or a value
// that is no character.
bool NumericReference(std::wstring const& name, unsigned long& code)
{
    if (name.size() < 2 || name[0] != L'#') return false;
    bool const hex = name[1] == L'x' || name[1] == L'X';
    std::size_t i = hex ? 2 : 1;
    if (i >= name.size() || name.size() - i > 8) return false;
    code = 0;
    for (; i < name.size(); ++i) {
        wchar_t const c = name[i];
        unsigned digit;
        if (c >= L'0' && c <= L'9') digit = static_cast<unsigned>(c - L'0');
        else if (hex && Lower(c) >= L'a' && Lower(c) <= L'f') digit = static_cast<unsigned>(Lower(c) - L'a' + 10);
        else return false;
        code = code * (hex ? 16 : 10) + digit;
    }
    return code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// A property list integer: decimal digits only (white space trimmed already), below 2^32. An
// absent key reads as 0; a present one without a readable value is an error.
bool ReadUnsigned32(std::wstring const& text, bool present, std::uint64_t& value)
{
    value = 0;
    if (!present) return true;
    if (text.empty() || text.size() > 10) return false;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value <= 0xFFFFFFFFull;
}

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    std::int64_t const era = (year >= 0 ? year : year - 399) / 400;
    unsigned const yoe = static_cast<unsigned>(year - era * 400);
    unsigned const doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static int const days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsRealDate(int year, int month, int day)
{
    return year >= 1970 && year <= 3000 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

}  // namespace

// ---- Property lists ----

std::wstring DecodeXmlEntities(std::wstring const& text)
{
    if (text.find(L'&') == std::wstring::npos) return text;
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        std::size_t const semicolon = text.find(L';', i + 1);
        if (semicolon == std::wstring::npos || semicolon - i > 12) {
            out += text[i];
            continue;
        }
        std::wstring const name = text.substr(i + 1, semicolon - i - 1);
        unsigned long code = 0;
        if (name == L"amp") out += L'&';
        else if (name == L"lt") out += L'<';
        else if (name == L"gt") out += L'>';
        else if (name == L"quot") out += L'"';
        else if (name == L"apos") out += L'\'';
        else if (NumericReference(name, code)) AppendCodePoint(out, code);
        else {
            out += text[i];
            continue;
        }
        i = semicolon;
    }
    return out;
}

bool ParsePropertyList(std::wstring const& text, std::wstring const& key, std::wstring const& type,
                       std::wstring& value)
{
    value.clear();
    static std::wstring const kOpenKey = L"<key>";
    static std::wstring const kCloseKey = L"</key>";
    std::size_t position = 0;
    for (;;) {
        std::size_t const open = text.find(kOpenKey, position);
        if (open == std::wstring::npos) return false;
        std::size_t const nameBegin = open + kOpenKey.size();
        std::size_t const close = text.find(kCloseKey, nameBegin);
        if (close == std::wstring::npos) return false;
        position = close + kCloseKey.size();
        if (Trim(text, nameBegin, close) != key) continue;

        // The value is the element right after the key, nothing else.
        std::wstring const openValue = L"<" + type + L">";
        std::wstring const closeValue = L"</" + type + L">";
        std::size_t const start = SkipSpace(text, position);
        if (!StartsWithAt(text, start, openValue)) return true;
        std::size_t const valueBegin = start + openValue.size();
        std::size_t const valueEnd = text.find(closeValue, valueBegin);
        if (valueEnd == std::wstring::npos) return true;
        // A '<' inside means the element was never closed where it should have been.
        if (text.find(L'<', valueBegin) < valueEnd) return true;
        value = DecodeXmlEntities(Trim(text, valueBegin, valueEnd));
        return true;
    }
}

std::ptrdiff_t GetElementText(std::ptrdiff_t start, std::wstring const& text, std::wstring const& name,
                              std::wstring& value)
{
    value.clear();
    if (start < 0 || static_cast<std::size_t>(start) >= text.size()) return -1;
    std::wstring const open = L"<" + name + L">";
    std::wstring const close = L"</" + name + L">";
    std::size_t const openAt = text.find(open, static_cast<std::size_t>(start));
    if (openAt == std::wstring::npos) return -1;
    std::size_t const begin = openAt + open.size();
    std::size_t const closeAt = text.find(close, begin);
    if (closeAt == std::wstring::npos) return -1;
    value = text.substr(begin, closeAt - begin);
    return static_cast<std::ptrdiff_t>(closeAt + close.size());
}

// ---- Module list ----

namespace {

// The "SHA256" string of a document, lower-cased; empty when it is missing or not 64 hexadecimal
// digits in a "<string>" element.
void ReadDigest(std::wstring const& text, std::wstring& sha)
{
    if (!ParsePropertyList(text, L"SHA256", L"string", sha) || !IsSha256Hex(sha)) {
        sha.clear();
        return;
    }
    for (wchar_t& c : sha) c = Lower(c);
}

struct ListedModule {
    ModuleRecord record;
    bool stemming = false;
};

// Reads one "dict" element; false when it cannot be offered.
bool ReadListedModule(std::wstring const& dict, LanguageFromName const& languageFromName, ListedModule& out)
{
    std::wstring url, type, language1, language2, product, uncompressed, download, sha;
    ParsePropertyList(dict, L"URL", L"string", url);
    ParsePropertyList(dict, L"type", L"string", type);
    bool const hasLanguage1 = ParsePropertyList(dict, L"language1", L"string", language1);
    bool const hasLanguage2 = ParsePropertyList(dict, L"language2", L"string", language2);
    bool const hasProduct = ParsePropertyList(dict, L"product", L"integer", product);
    bool const hasUncompressed = ParsePropertyList(dict, L"uncompressedsize", L"integer", uncompressed);
    bool const hasDownload = ParsePropertyList(dict, L"downloadsize", L"integer", download);
    ReadDigest(dict, sha);

    if (!IsHttpUrl(url)) return false;
    std::uint64_t productValue = 0, uncompressedValue = 0, downloadValue = 0;
    if (!ReadUnsigned32(product, hasProduct, productValue) ||
        !ReadUnsigned32(uncompressed, hasUncompressed, uncompressedValue) ||
        !ReadUnsigned32(download, hasDownload, downloadValue))
        return false;
    if (sha.empty()) return false;

    out.stemming = type.find(L"stemming") != std::wstring::npos;
    if (!hasLanguage1 || language1.empty()) return false;
    int const first = languageFromName(language1);
    if (first == 0) return false;
    int second = first;
    if (!out.stemming) {
        if (!hasLanguage2 || language2.empty()) return false;
        second = languageFromName(language2);
        if (second == 0) return false;
    }

    ModuleRecord& record = out.record;
    record.language1 = std::min(first, second);
    record.language2 = std::max(first, second);
    record.product = static_cast<std::uint32_t>(productValue);
    record.url = url;
    record.sha256 = sha;
    record.downloadSize = downloadValue;
    record.uncompressedSize = uncompressedValue;
    return true;
}

void MarkDictionary(ModuleRecord& record, std::vector<OpenModule> const& openModules)
{
    std::uint64_t openSize = 0;
    for (OpenModule const& module : openModules) {
        int const a = std::min(module.language1, module.language2);
        int const b = std::max(module.language1, module.language2);
        if (a != record.language1) continue;
        bool const samePair = b == record.language2 && module.product == record.product;
        bool const thesaurusOfLanguage = b == kSynonymsLanguage && record.language1 == record.language2;
        if (!samePair && !thesaurusOfLanguage) continue;
        record.installed = true;
        openSize += module.size;
    }
    record.upToDate = record.installed && openSize == record.uncompressedSize;
}

void MarkStemming(ModuleRecord& record, std::vector<OpenModule> const& openConjugationModules)
{
    for (OpenModule const& module : openConjugationModules) {
        if (module.language1 != record.language1) continue;
        record.installed = true;
        record.upToDate = module.size == record.uncompressedSize;
        return;
    }
}

}  // namespace

bool ReadVersionOffer(std::wstring const& text, VersionOffer& offer)
{
    offer = VersionOffer();
    ParsePropertyList(text, L"InstallerURL", L"string", offer.installerUrl);
    ParsePropertyList(text, L"VersionString", L"string", offer.version);
    ReadDigest(text, offer.sha256);
    if (!IsHttpUrl(offer.installerUrl) || offer.version.empty() || offer.sha256.empty()) {
        offer = VersionOffer();
        return false;
    }
    return true;
}

std::vector<ModuleRecord> BuildModuleRecords(std::wstring const& listText, std::vector<OpenModule> const& openModules,
                                             std::vector<OpenModule> const& openConjugationModules,
                                             LanguageFromName const& languageFromName)
{
    std::vector<ModuleRecord> dictionaries;
    std::vector<ModuleRecord> stemming;
    std::wstring dict;
    for (std::ptrdiff_t position = GetElementText(0, listText, L"dict", dict); position >= 0;
         position = GetElementText(position, listText, L"dict", dict)) {
        ListedModule listed;
        if (!ReadListedModule(dict, languageFromName, listed)) continue;
        if (listed.stemming) {
            MarkStemming(listed.record, openConjugationModules);
            stemming.push_back(std::move(listed.record));
        } else {
            MarkDictionary(listed.record, openModules);
            dictionaries.push_back(std::move(listed.record));
        }
    }

    // Every stale stemming module of a language joins each dictionary of that language: the last
    // one listed gives the address, all of them add their sizes. Gathered per language first, so
    // that the work stays linear in the length of the list.
    struct StaleStemming {
        const ModuleRecord* last = nullptr;
        std::uint64_t downloadSize = 0;
        std::uint64_t uncompressedSize = 0;
    };
    std::map<int, StaleStemming> stale;
    for (ModuleRecord const& stem : stemming) {
        if (stem.upToDate) continue;
        StaleStemming& entry = stale[stem.language1];
        entry.last = &stem;
        entry.downloadSize += stem.downloadSize;
        entry.uncompressedSize += stem.uncompressedSize;
    }
    if (stale.empty()) return dictionaries;
    auto link = [](ModuleRecord& record, StaleStemming const& entry, std::wstring& url, std::wstring& sha) {
        record.upToDate = false;
        url = entry.last->url;
        sha = entry.last->sha256;
        record.downloadSize += entry.downloadSize;
        record.uncompressedSize += entry.uncompressedSize;
    };
    for (ModuleRecord& record : dictionaries) {
        auto const first = stale.find(record.language1);
        if (first != stale.end()) link(record, first->second, record.stemmingUrl1, record.stemmingSha1);
        if (record.language2 == record.language1) continue;
        auto const second = stale.find(record.language2);
        if (second != stale.end()) link(record, second->second, record.stemmingUrl2, record.stemmingSha2);
    }
    return dictionaries;
}

std::vector<DownloadItem> AddressesToDownload(std::vector<ModuleRecord> const& records, std::vector<bool> const& ticked)
{
    std::vector<DownloadItem> items;
    auto add = [&items](std::wstring const& url, std::wstring const& sha) {
        if (url.empty()) return;
        for (DownloadItem const& item : items)
            if (item.url == url) return;
        items.push_back(DownloadItem{url, sha});
    };
    for (std::size_t i = 0; i < records.size() && i < ticked.size(); ++i) {
        if (!ticked[i]) continue;
        add(records[i].url, records[i].sha256);
        add(records[i].stemmingUrl1, records[i].stemmingSha1);
        add(records[i].stemmingUrl2, records[i].stemmingSha2);
    }
    return items;
}

std::wstring FormatMegabytes(std::uint64_t bytes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// ---- Schedule ----

int DateStamp(LocalDate const& date) { return (date.year * 100 + date.month) * 100 + date.day; }

bool UpdateCheckDue(int lastUpdate, LocalDate const& today)
{
    int const year = (lastUpdate / 10000) % 10000;
    int const month = (lastUpdate / 100) % 100;
    int const day = lastUpdate % 100;
    if (!IsRealDate(year, month, day)) return true;
    std::int64_t const stored = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t const now = DaysFromCivil(today.year, static_cast<unsigned>(today.month), static_cast<unsigned>(today.day));
    // From local midnight of the stored date to now: the whole days are the calendar days between.
    if (stored <= now) return now - stored >= 6;
    // A date ahead of today: the clock was set back, so wait for it; one over a year ahead cannot
    // come from this program and is read as no date at all.
    return stored - now > 366;
}

// ---- Addresses and file names ----

bool IsHttpUrl(std::wstring const& url)
{
    return url.size() > 7 && EqualNoCase(url.substr(0, 7), L"http://");
}

std::wstring ResolveLocation(std::wstring const& base, std::wstring const& location)
{
    std::size_t const schemeEnd = base.find(L"://");
    if (schemeEnd == std::wstring::npos || schemeEnd == 0) return std::wstring();
    // An absolute address: a scheme of letters, digits, '+', '-' and '.' before "://".
    std::size_t const locationScheme = location.find(L"://");
    if (locationScheme != std::wstring::npos && locationScheme > 0) {
        bool scheme = true;
        for (std::size_t i = 0; i < locationScheme; ++i) {
            wchar_t const c = Lower(location[i]);
            if (!((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.'))
                scheme = false;
        }
        if (scheme) return location;
    }
    std::wstring const scheme = base.substr(0, schemeEnd);
    if (location.compare(0, 2, L"//") == 0) return scheme + L":" + location;

    std::size_t const authorityBegin = schemeEnd + 3;
    std::size_t pathBegin = base.find_first_of(L"/?#", authorityBegin);
    if (pathBegin == std::wstring::npos) pathBegin = base.size();
    std::wstring const origin = base.substr(0, pathBegin);
    std::wstring path = base.substr(pathBegin);
    path = path.substr(0, path.find_first_of(L"?#"));
    if (path.empty()) path = L"/";

    std::wstring target;
    std::wstring suffix;  // query and fragment of the location
    std::size_t const suffixAt = location.find_first_of(L"?#");
    std::wstring const locationPath = location.substr(0, suffixAt);
    if (suffixAt != std::wstring::npos) suffix = location.substr(suffixAt);
    if (locationPath.empty()) {
        target = path;
    } else if (locationPath[0] == L'/') {
        target = locationPath;
    } else {
        target = path.substr(0, path.rfind(L'/') + 1) + locationPath;
    }

    // Remove "." and ".." segments (the target always starts with '/').
    std::vector<std::wstring> segments;
    bool trailingSlash = false;
    for (std::size_t position = 1; position <= target.size();) {
        std::size_t slash = target.find(L'/', position);
        if (slash == std::wstring::npos) slash = target.size();
        std::wstring const segment = target.substr(position, slash - position);
        bool const last = slash == target.size();
        if (segment == L"..") {
            if (!segments.empty()) segments.pop_back();
            trailingSlash = last;
        } else if (segment == L".") {
            trailingSlash = last;
        } else {
            segments.push_back(segment);
            trailingSlash = false;
        }
        position = slash + 1;
    }
    std::wstring resolved;
    for (std::size_t i = 0; i < segments.size(); ++i) resolved += (i ? L"/" : L"") + segments[i];
    resolved = L"/" + resolved;
    if (trailingSlash && resolved.back() != L'/') resolved += L"/";
    return origin + resolved + suffix;
}

bool IsSafeFileName(std::wstring const& name)
{
    if (name.empty() || name.size() > 200 || name[0] == L'.') return false;
    for (wchar_t c : name) {
        bool const ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                        c == L'.' || c == L'-' || c == L'_';
        if (!ok) return false;
    }
    // Device names are devices whatever extension follows them.
    std::wstring base = name.substr(0, name.find(L'.'));
    for (wchar_t& c : base) c = Lower(c);
    static wchar_t const* const kDevices[] = {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$", L"clock$"};
    for (wchar_t const* device : kDevices)
        if (base == device) return false;
    if (base.size() == 4 && (base.compare(0, 3, L"com") == 0 || base.compare(0, 3, L"lpt") == 0) && base[3] >= L'0' &&
        base[3] <= L'9')
        return false;
    return true;
}

bool DownloadFileName(std::wstring const& url, std::wstring& name)
{
    name.clear();
    std::wstring const path = url.substr(0, url.find_first_of(L"?#"));
    std::size_t const slash = path.rfind(L'/');
    std::wstring const last = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (!IsSafeFileName(last)) return false;
    name = last;
    return true;
}

// ---- Digests ----

bool IsSha256Hex(std::wstring const& text)
{
    if (text.size() != 64) return false;
    for (wchar_t c : text) {
        wchar_t const l = Lower(c);
        if (!((l >= L'0' && l <= L'9') || (l >= L'a' && l <= L'f'))) return false;
    }
    return true;
}

std::wstring ToHex(unsigned char const* bytes, std::size_t length)
{
    static wchar_t const kDigits[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace update
