// The update client's portable core: everything it decides without a window, a socket or a
// clock of its own, so that it is built and tested natively too.
//
//   - XML property lists as the update server writes them (version files, the module list):
//     ParsePropertyList reads one key's value, GetElementText walks the "dict" elements.
//   - The module list turned into dialog lines (BuildModuleRecords) and the lines' choice turned
//     into download addresses (AddressesToDownload).
//   - The "Last Update" schedule of the automatic check (UpdateCheckDue, DateStamp).
//   - Download addresses: resolving a redirect's Location, and the local file name a download
//     may take (DownloadFileName, IsSafeFileName).
//
// Texts are 16-bit on Windows and 32-bit elsewhere; nothing here depends on the width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace update {

// ---- Property lists ----

// The value of `key` in a property list: the element right after "<key>key</key>" (key names
// compared exactly, after trimming white space). True when the key is present; `value` is then
// the trimmed text of a "<type>" element that follows the key directly, with XML entities
// decoded, and empty when the key is followed by anything else (another type, the next key, the
// end of the text). False, `value` empty, when the key is absent. Linear in the text's length.
bool ParsePropertyList(std::wstring const& text, std::wstring const& key, std::wstring const& type,
                       std::wstring& value);

// The content of the first element `name` at or after `start` (untrimmed, entities kept); returns
// the position just behind its closing tag, or -1 (value empty) when there is none or `start` lies
// outside the text.
std::ptrdiff_t GetElementText(std::ptrdiff_t start, std::wstring const& text, std::wstring const& name,
                              std::wstring& value);

// "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and numeric references decoded; anything else kept.
std::wstring DecodeXmlEntities(std::wstring const& text);

// ---- Version file ----

// What a version file offers: the installer's address, the version and the installer's SHA-256.
struct VersionOffer {
    std::wstring installerUrl;
    std::wstring version;
    std::wstring sha256;  // lower-case hex
};

// Reads a version file's offer. False (`offer` empty) unless "InstallerURL" is an HTTP address,
// "VersionString" is not empty and "SHA256" is a "<string>" of 64 hexadecimal digits (either
// case): an installer whose digest is not known is never offered.
bool ReadVersionOffer(std::wstring const& text, VersionOffer& offer);

// ---- Module list ----

// One module the engine has open, as far as the comparison needs it.
struct OpenModule {
    int language1 = 0;
    int language2 = 0;
    std::uint32_t product = 0;
    std::uint64_t size = 0;
};

// One dictionary line of the module download dialog.
struct ModuleRecord {
    int language1 = 0;  // the pair in ascending order; for a stemming module both are its language
    int language2 = 0;
    std::uint32_t product = 0;
    bool upToDate = false;   // installed with the offered size, and no stemming module it needs is stale
    bool installed = false;  // a matching module is open
    std::wstring url;
    std::wstring sha256;        // the listed digest of the download (lower-case hex)
    std::wstring stemmingUrl1;  // the stale stemming module of language1 this dictionary needs
    std::wstring stemmingSha1;
    std::wstring stemmingUrl2;  // the same for language2
    std::wstring stemmingSha2;
    std::uint64_t downloadSize = 0;      // the module's own plus its linked stemming modules'
    std::uint64_t uncompressedSize = 0;  // likewise
};

constexpr int kSynonymsLanguage = 255;

// The language code of an English language name; 0 for a name it does not know.
using LanguageFromName = std::function<int(std::wstring const& name)>;

// The dictionary lines of a module list, in list order. A record is skipped when it cannot be
// offered: no HTTP "URL", a missing or unknown language, an integer that is not a decimal
// number below 2^32, or no "SHA256" string of 64 hexadecimal digits. Stemming modules (a "type" containing "stemming") get no line of their
// own; a stale one is linked to the dictionaries of its language.
std::vector<ModuleRecord> BuildModuleRecords(std::wstring const& listText, std::vector<OpenModule> const& openModules,
                                             std::vector<OpenModule> const& openConjugationModules,
                                             LanguageFromName const& languageFromName);

// Whether a line starts ticked: its module is open and stale.
inline bool StartsTicked(ModuleRecord const& record) { return record.installed && !record.upToDate; }

// One file to download: its address and its listed SHA-256.
struct DownloadItem {
    std::wstring url;
    std::wstring sha256;
};

// The downloads for the ticked lines (`ticked[i]` for records[i]), in list order: each line's
// url, then its stemming modules', each address once (exact comparison).
std::vector<DownloadItem> AddressesToDownload(std::vector<ModuleRecord> const& records, std::vector<bool> const& ticked);

// "12.3 MB": a size in units of 1,048,576 bytes with one decimal.
std::wstring FormatMegabytes(std::uint64_t bytes);

// ---- Schedule of the automatic check ----

struct LocalDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// The "Last Update" form of a date: (year x 100 + month) x 100 + day.
int DateStamp(LocalDate const& date);

// Whether the automatic check runs today, given the stored "Last Update". It does not run when
// the stored date is a real date less than six days back, or ahead of today by at most a year (a
// clock set back). Anything else (0, a date that does not exist, one far in the future) lets it
// run.
bool UpdateCheckDue(int lastUpdate, LocalDate const& today);

// ---- Addresses and file names ----

// The absolute address a redirect's Location names, resolved against the address of the request
// that answered it: absolute ("http://..."), network-path ("//host/..."), absolute-path ("/...")
// or relative ("x.exe", "../x.exe"). Empty when `base` is not an absolute address.
std::wstring ResolveLocation(std::wstring const& base, std::wstring const& location);

// Whether `url` is an absolute "http://" address (scheme compared without case).
bool IsHttpUrl(std::wstring const& url);

// A plain file name the program may write: letters, digits, '.', '-' and '_' only, not starting
// with '.', at most 200 characters, and no device name ("CON", "nul.txt", "COM1", ...).
bool IsSafeFileName(std::wstring const& name);

// The local file name of a download: the address's last path segment, query and fragment
// dropped. False when that is not a safe file name.
bool DownloadFileName(std::wstring const& url, std::wstring& name);

// ---- Digests ----

// Whether `text` is 64 hexadecimal digits (either case): the form of a listed SHA-256.
bool IsSha256Hex(std::wstring const& text);
// Lower-case hexadecimal of `bytes`.
std::wstring ToHex(unsigned char const* bytes, std::size_t length);

}  // namespace update
