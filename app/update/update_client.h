// The update client's network routines: one GET with at most one redirect, a whole response as
// text, and a response into a file. Each runs on a worker thread with a session of its own and
// reports by its result, an UpdateError; nothing throws.
//
// What the routines guard against, because a server or the network can do any of it:
//   - a body shorter or longer than its Content-Length, or longer than the caller's cap (16);
//   - a server that stops sending: every read waits at most the receive time-out, and a read
//     never asks for more than has arrived, so a slow drip is seen byte by byte (17);
//   - a failed or cancelled download: it is written to "<path>.part" and moved over <path> only
//     when whole, so an earlier good file of that name survives and no half file is ever left.
#pragma once

#include "classlib/internet.h"
#include "qwcommands.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>

namespace update {

enum UpdateError : int {
    kUpdateOk = 0,
    kUpdateFailed = 1,             // a send, read or file operation failed
    kUpdateNoCallback = 2,         // the session's status callbacks could not be enabled
    kUpdateBadUrl = 3,             // not an "http://" address
    kUpdateNoConnection = 4,
    kUpdateNoRequest = 5,
    kUpdateUnauthorized = 6,       // 401
    kUpdateNoLocation = 7,         // a redirect without a Location
    kUpdateBadRedirectUrl = 8,
    kUpdateNoRedirectConnection = 9,
    kUpdateNoRedirectRequest = 10,
    kUpdateRedirectNotOk = 11,     // the redirect's target answered other than 200
    kUpdateNotUtf8 = 12,
    kUpdateCannotCreateFile = 13,
    kUpdateCancelled = 14,
    kUpdateNotOk = 15,             // answered other than 200
    kUpdateWrongLength = 16,       // fewer or more bytes than stated, or more than the cap
    kUpdateTimedOut = 17,          // no data within the receive time-out, or past the deadline
    kUpdateDigestMismatch = 18,    // the file's SHA-256 differs from the listed one
    kUpdateBadSignature = 19,      // no signature, or not one by the trusted key
};

// Time-outs and caps; tests make them small. Set them before any worker starts.
struct NetworkLimits {
    DWORD receiveTimeoutMs = 30000;
    DWORD fetchDeadlineMs = 60000;  // a whole FetchUrlToString
    std::uint64_t versionFileCap = 256 * 1024;
    std::uint64_t moduleListCap = 4 * 1024 * 1024;
    std::uint64_t downloadCap = 1024ull * 1024 * 1024;
    DWORD progressIntervalMs = 50;  // at most one progress message per interval (and one at the end)
};
NetworkLimits Limits();
void SetLimits(NetworkLimits const& limits);

// The messages to the frame, which hands them to the update controller: the program-wide ids.
constexpr UINT kUpdateResultMessage = kQWMsgUpdateResult;  // wParam result, lParam per result
// Progress: DownloadFile posts wParam done, lParam total; the update controller's workers leave
// the figures in a slot and post only their number in lParam.
constexpr UINT kDownloadProgressMessage = kQWMsgUpdateProgress;
constexpr UINT kProgressLabelMessage = kQWMsgUpdateProgressLabel;  // lParam the number of the label left for the frame
constexpr UINT kCloseProgressMessage = kQWMsgUpdateCloseProgress;  // from the progress dialog's Cancel

// The session every routine opens: the product name as agent, status callbacks that do nothing,
// asynchronous: a wait for the server ends soon after `cancel` is set (with 14) and after the
// receive time-out at the latest.
class UpdateSession : public classlib::InternetSession {
public:
    explicit UpdateSession(std::atomic<bool> const* cancel = nullptr);
    ~UpdateSession() override { Close(); }
    UpdateSession(UpdateSession const&) = delete;
    UpdateSession& operator=(UpdateSession const&) = delete;
    void OnStatusCallback(DWORD_PTR context, DWORD status, void* information, DWORD length) override;
};

// Opens a GET request for `url` on `session` and follows one 301/302/303 redirect. On success
// `file` and `connection` are open (whatever the status, except after a redirect, which must end
// in 200); on failure they hold what was opened so far. The caller closes both.
int HttpGet(std::wstring const& url, classlib::InternetSession& session, std::unique_ptr<classlib::HttpFile>& file,
            std::unique_ptr<classlib::HttpConnection>& connection);

// The whole 200 response as text (UTF-8), at most `cap` bytes, within the fetch deadline; 14
// when `cancel` is set before a read.
int FetchUrlToString(std::wstring const& url, std::wstring& text, std::uint64_t cap,
                     std::atomic<bool> const* cancel = nullptr);

// The body's bytes as they came, with FetchUrlToString's checks but no decoding.
int FetchUrlToBytes(std::wstring const& url, std::string& bytes, std::uint64_t cap,
                    std::atomic<bool> const* cancel = nullptr);

// The key of a signed document that names it: the path the program asks for it by
// ("/sorvo/windows/version.xml"), so that no signed document stands in for another.
constexpr wchar_t kSignedNameKey[] = L"Document";

// A document of the update server (version file, module list): its bytes and, at `url` + ".sig",
// their detached signature by the program's trusted key (update_crypto.h). The signed document
// must name itself `name` (key kSignedNameKey). A missing or wrong signature, or a signed
// document of another name, is kUpdateBadSignature and leaves `text` empty: such a document is
// not read at all.
int FetchSignedDocument(std::wstring const& url, std::wstring const& name, std::wstring& text, std::uint64_t cap,
                        std::atomic<bool> const* cancel = nullptr);

struct DownloadOptions {
    HWND notify = nullptr;                    // gets posted progress messages, when set
    std::atomic<bool> const* cancel = nullptr; // looked at before every read
    std::wstring sha256;                      // the expected digest (hex), or empty
    int progressBase = 0;                     // progress wParam = base + 100 x done / length
    int progressTotal = 100;                  // progress lParam
    unsigned* posted = nullptr;               // counts the progress messages posted, when set
    // When set, progress goes here instead of being posted to `notify` (it answers whether it
    // was passed on): a caller that must not trust its window's messages keeps the figures itself.
    std::function<bool(int done, int total)> report;
};

// The response into `path` (its folder is created when missing): written to "<path>.part",
// flushed, checked (status 200, the stated length, the digest) and then moved over `path`.
// On any failure or cancel the part is deleted and `path` keeps what it held.
int DownloadFile(std::wstring const& url, std::wstring const& path, DownloadOptions const& options);

// ---- Where installers go, and when one may start ----
//
// Installers are saved in a folder of their own under the per-user data folder, each under a name
// made here ("<prefix>-<8 hex digits>.exe"), never the address's last segment: no address can
// name a file of the program's folder or anyone else's, and two addresses that end alike are two
// files. The folder holds nothing but downloads: module installers are deleted once they ran, the
// program's installer (which outlives the program) at the next start.

// The downloads folder of a per-user data folder.
std::wstring DownloadsFolder(std::wstring const& dataFolder);
// Creates the folder (and its parent) when missing and a new empty file of a fresh name in it;
// false when no file could be created.
bool ReserveDownloadPath(std::wstring const& folder, wchar_t const* prefix, std::wstring& path);
// Whether `name` is one the program gives its downloads ("module-<8 hex>.exe", "program-<8 hex>.exe")
// or their parts (the same + ".part").
bool IsDownloadName(std::wstring const& name);
// Deletes every file of the downloads folder named as the program names its downloads (another
// running copy's installers in use stay; anything else is not the program's to delete).
void ClearDownloads(std::wstring const& folder);

// An installer opened for its start, once: with no share for writing or deleting, so that from
// the check to the start nobody can change, replace or remove it; its start ("MZ"), and its
// digest are read from this one handle. Keep it open until the process started from it has been
// created (its image is then mapped).
class HeldInstaller {
public:
    HeldInstaller() = default;
    ~HeldInstaller() { Close(); }
    HeldInstaller(HeldInstaller const&) = delete;
    HeldInstaller& operator=(HeldInstaller const&) = delete;

    // Whether the file at `path` may be started: named ".exe", starting with "MZ", and its SHA-256
    // equal to `sha256` (64 hexadecimal digits, either case). When true the file stays held.
    bool Open(std::wstring const& path, std::wstring const& sha256);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace update
