#include "update_client.h"

#include "classlib/strings.h"
#include "qwlocalized.h"
#include "update_core.h"
#include "update_crypto.h"


#include <algorithm>
#include <cwchar>
#include <mutex>
#include <vector>

namespace update {

namespace {

constexpr DWORD kChunk = 1023;
constexpr std::uint64_t kSignatureCap = 4096;  // an RSA signature of up to 32768 bits
constexpr DWORD kSocketTimedOut = 10060;  // WSAETIMEDOUT, without pulling Winsock in

// Made once and never destroyed: a worker, or WinInet's late completion of a worker's request,
// may still read them while the process ends and its static objects go.
std::mutex& LimitsLock()
{
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

NetworkLimits& CurrentLimits()
{
    static NetworkLimits* const limits = new NetworkLimits;
    return *limits;
}

// A failed WinInet call that waited `waited` milliseconds: a time-out is its own result, anything
// else a plain failure. Some WinInet versions pass the socket's own time-out error through, or
// report a receive time-out as a dropped connection; a drop that came only after the whole
// time-out is counted as the time-out it was.
int FailureOf(DWORD error, DWORD waited)
{
    if (error == ERROR_INTERNET_OPERATION_CANCELLED) return kUpdateCancelled;
    if (error == ERROR_INTERNET_TIMEOUT || error == kSocketTimedOut || error == ERROR_TIMEOUT) return kUpdateTimedOut;
    if (error == ERROR_INTERNET_CONNECTION_ABORTED && waited + 100 >= Limits().receiveTimeoutMs) return kUpdateTimedOut;
    return kUpdateFailed;
}

bool StartsWithNoCase(std::wstring const& text, size_t at, wchar_t const* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (at + i >= text.size() || towlower(text[at + i]) != towlower(prefix[i])) return false;
    return true;
}

// The Location header of a raw header block, matched without case (servers write "location:").
bool FindLocation(std::wstring const& headers, std::wstring& location)
{
    for (size_t line = 0; line < headers.size();) {
        size_t end = headers.find(L'\n', line);
        if (end == std::wstring::npos) end = headers.size();
        if (StartsWithNoCase(headers, line, L"location:")) {
            location = classlib::Trim(std::wstring_view(headers).substr(line + 9, end - line - 9));
            return !location.empty();
        }
        line = end + 1;
    }
    return false;
}

struct RequestCodes {
    int badUrl, noConnection, noRequest;
};

// Steps 2 to 5 of a request: parse, connect, open, send; the status read into `status`.
int OpenAndSend(std::wstring const& url, classlib::InternetSession& session, RequestCodes const& codes,
                std::unique_ptr<classlib::HttpFile>& file, std::unique_ptr<classlib::HttpConnection>& connection,
                DWORD& status)
{
    classlib::ParsedUrl parsed;
    if (!IsHttpUrl(url) || !classlib::ParseUrl(url, parsed) || parsed.service != classlib::ServiceType::Http)
        return codes.badUrl;
    connection = session.GetHttpConnection(parsed.server, parsed.port);
    if (!connection) return codes.noConnection;
    // The receive time-out works on the connection (and its requests), not on the session.
    DWORD timeout = Limits().receiveTimeoutMs;
    InternetSetOptionW(connection->Handle(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionW(connection->Handle(), INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionW(connection->Handle(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    file = connection->OpenRequest(L"GET", parsed.object, nullptr, 1, nullptr, nullptr,
                                   INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT |
                                       INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_CACHE_WRITE);
    if (!file) return codes.noRequest;
    std::wstring const headers = L"Accept: text/*\r\nUser-Agent: " + GetProductName() + L" Updater\r\n";
    file->AddRequestHeaders(headers, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    DWORD const sent = GetTickCount();
    if (!file->SendRequest()) return FailureOf(file->LastError(), GetTickCount() - sent);
    if (!file->QueryStatusCode(status)) return kUpdateFailed;
    return kUpdateOk;
}

// Reads a body piece by piece: never more than has arrived (so that a server dripping its body
// never holds a read until a whole buffer is full), at most `size` bytes a read. What arrived is
// asked once and then read out in pieces without asking again.
class BodyReader {
public:
    explicit BodyReader(classlib::HttpFile& file) : file_(file) {}

    // `read` 0: the body ended.
    int Read(char* buffer, DWORD size, DWORD& read)
    {
        read = 0;
        DWORD const start = GetTickCount();
        if (arrived_ == 0 && !file_.QueryDataAvailable(arrived_)) {
            arrived_ = 0;
            return FailureOf(file_.LastError(), GetTickCount() - start);
        }
        if (arrived_ == 0) return kUpdateOk;
        if (!file_.Read(buffer, std::min(arrived_, size), read)) return FailureOf(file_.LastError(), GetTickCount() - start);
        arrived_ = read == 0 ? 0 : arrived_ - std::min(arrived_, read);
        return kUpdateOk;
    }

private:
    classlib::HttpFile& file_;
    DWORD arrived_ = 0;
};

// Checks a body's length as it grows: past the stated length or past the cap is an error.
struct LengthCheck {
    bool stated = false;
    unsigned long long length = 0;
    std::uint64_t cap = 0;

    bool Fits(std::uint64_t done) const { return done <= cap && (!stated || done <= length); }
    bool Whole(std::uint64_t done) const { return !stated || done == length; }
};

LengthCheck LengthOf(classlib::HttpFile& file, std::uint64_t cap)
{
    LengthCheck check;
    check.cap = cap;
    check.stated = file.QueryContentLength(check.length);
    return check;
}

std::wstring Lowered(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    return text;
}

// The part file of a download: written in large blocks (the body arrives in small pieces),
// hashed as it is written when a digest is wanted, and deleted unless committed.
class PartFile {
public:
    PartFile(std::wstring path, bool hash) : path_(std::move(path)), hash_(hash)
    {
        handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) handle_ = nullptr;
        pending_.reserve(kBlock);
    }
    ~PartFile()
    {
        if (handle_) CloseHandle(handle_);
        if (!committed_) DeleteFileW(path_.c_str());
    }
    PartFile(PartFile const&) = delete;
    PartFile& operator=(PartFile const&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    bool Write(char const* data, DWORD size)
    {
        pending_.insert(pending_.end(), data, data + size);
        return pending_.size() < kBlock || Flush();
    }
    bool Flush()
    {
        if (pending_.empty()) return true;
        if (hash_) digest_.Add(pending_.data(), static_cast<DWORD>(pending_.size()));
        DWORD put = 0;
        bool const ok = WriteFile(handle_, pending_.data(), static_cast<DWORD>(pending_.size()), &put, nullptr) &&
                        put == pending_.size();
        pending_.clear();
        return ok;
    }
    // The SHA-256 of everything flushed (lower-case hex).
    std::wstring Digest() { return digest_.Hex(); }
    // Flushes to disk, closes and moves the part over `target` in one step.
    bool Commit(std::wstring const& target)
    {
        bool ok = Flush() && FlushFileBuffers(handle_) != FALSE;
        ok = CloseHandle(handle_) && ok;
        handle_ = nullptr;
        ok = ok && MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        committed_ = ok;
        return ok;
    }

private:
    static constexpr size_t kBlock = 256 * 1024;
    std::wstring path_;
    bool hash_;
    HANDLE handle_ = nullptr;
    std::vector<char> pending_;
    Sha256Hash digest_;
    bool committed_ = false;
};

}  // namespace

NetworkLimits Limits()
{
    std::lock_guard<std::mutex> lock(LimitsLock());
    return CurrentLimits();
}

void SetLimits(NetworkLimits const& limits)
{
    std::lock_guard<std::mutex> lock(LimitsLock());
    CurrentLimits() = limits;
}

// Asynchronous, so that every wait for the server looks at the job's cancel flag.
UpdateSession::UpdateSession(std::atomic<bool> const* cancel)
    : classlib::InternetSession(GetProductName(), 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC)
{
    SetCancelFlag(cancel);
    SetWaitLimit(Limits().receiveTimeoutMs);
}

void UpdateSession::OnStatusCallback(DWORD_PTR, DWORD, void*, DWORD) {}

int HttpGet(std::wstring const& url, classlib::InternetSession& session, std::unique_ptr<classlib::HttpFile>& file,
            std::unique_ptr<classlib::HttpConnection>& connection)
{
    file.reset();
    connection.reset();
    if (!session.EnableStatusCallback()) return kUpdateNoCallback;
    DWORD status = 0;
    int const first = OpenAndSend(url, session, {kUpdateBadUrl, kUpdateNoConnection, kUpdateNoRequest}, file,
                                  connection, status);
    if (first != kUpdateOk) return first;
    if (status == HTTP_STATUS_DENIED) return kUpdateUnauthorized;
    if (status != HTTP_STATUS_MOVED && status != HTTP_STATUS_REDIRECT && status != HTTP_STATUS_REDIRECT_METHOD)
        return kUpdateOk;

    std::wstring headers, location;
    if (!file->QueryRawHeaders(headers) || !FindLocation(headers, location)) return kUpdateNoLocation;
    std::wstring const target = ResolveLocation(url, location);
    file.reset();
    connection.reset();
    int const second = OpenAndSend(target, session,
                                   {kUpdateBadRedirectUrl, kUpdateNoRedirectConnection, kUpdateNoRedirectRequest},
                                   file, connection, status);
    if (second != kUpdateOk) return second;
    return status == HTTP_STATUS_OK ? kUpdateOk : kUpdateRedirectNotOk;
}

int FetchUrlToBytes(std::wstring const& url, std::string& bytes, std::uint64_t cap, std::atomic<bool> const* cancel)
{
    bytes.clear();
    DWORD const start = GetTickCount();
    DWORD const deadline = Limits().fetchDeadlineMs;
    UpdateSession session(cancel);
    std::unique_ptr<classlib::HttpConnection> connection;
    std::unique_ptr<classlib::HttpFile> file;
    int const opened = HttpGet(url, session, file, connection);
    if (opened != kUpdateOk) return opened;
    DWORD status = 0;
    if (!file->QueryStatusCode(status) || status != HTTP_STATUS_OK) return kUpdateNotOk;

    LengthCheck const check = LengthOf(*file, cap);
    if (check.stated && check.length > cap) return kUpdateWrongLength;
    char buffer[kChunk];
    BodyReader reader(*file);
    for (;;) {
        if (GetTickCount() - start > deadline) return kUpdateTimedOut;
        if (cancel && cancel->load()) return kUpdateCancelled;
        DWORD read = 0;
        int const result = reader.Read(buffer, kChunk, read);
        if (result != kUpdateOk) return result;
        if (read == 0) break;
        bytes.append(buffer, read);
        if (!check.Fits(bytes.size())) return kUpdateWrongLength;
    }
    if (!check.Whole(bytes.size())) return kUpdateWrongLength;
    return kUpdateOk;
}

int FetchUrlToString(std::wstring const& url, std::wstring& text, std::uint64_t cap, std::atomic<bool> const* cancel)
{
    text.clear();
    std::string bytes;
    int const fetched = FetchUrlToBytes(url, bytes, cap, cancel);
    if (fetched != kUpdateOk) return fetched;
    if (!classlib::Utf8ToWide(bytes, text)) {
        text.clear();
        return kUpdateNotUtf8;
    }
    return kUpdateOk;
}

int FetchSignedDocument(std::wstring const& url, std::wstring const& name, std::wstring& text, std::uint64_t cap,
                        std::atomic<bool> const* cancel)
{
    text.clear();
    std::string document;
    int const fetched = FetchUrlToBytes(url, document, cap, cancel);
    if (fetched != kUpdateOk) return fetched;
    // The signature is checked over the bytes as they came, before anything reads them.
    std::string signature;
    if (FetchUrlToBytes(url + L".sig", signature, kSignatureCap, cancel) != kUpdateOk ||
        !VerifyDocumentSignature(document, signature, TrustedUpdateKey()))
        return kUpdateBadSignature;
    std::wstring decoded;
    if (!classlib::Utf8ToWide(document, decoded)) return kUpdateNotUtf8;
    // Signed, but perhaps as another document (another channel's version file, say).
    std::wstring signedName;
    if (!ParsePropertyList(decoded, kSignedNameKey, L"string", signedName) || signedName != name)
        return kUpdateBadSignature;
    text = std::move(decoded);
    return kUpdateOk;
}

int DownloadFile(std::wstring const& url, std::wstring const& path, DownloadOptions const& options)
{
    size_t const slash = path.find_last_of(L"/\\");
    if (slash != std::wstring::npos) CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    PartFile part(path + L".part", !options.sha256.empty());
    if (!part.IsOpen()) return kUpdateCannotCreateFile;

    NetworkLimits const limits = Limits();
    UpdateSession session(options.cancel);
    std::unique_ptr<classlib::HttpConnection> connection;
    std::unique_ptr<classlib::HttpFile> file;
    int const opened = HttpGet(url, session, file, connection);
    if (opened != kUpdateOk) return opened;
    DWORD status = 0;
    if (!file->QueryStatusCode(status) || status != HTTP_STATUS_OK) return kUpdateNotOk;
    LengthCheck const check = LengthOf(*file, limits.downloadCap);
    if (check.stated && check.length > check.cap) return kUpdateWrongLength;

    std::uint64_t done = 0;
    DWORD lastPost = GetTickCount() - limits.progressIntervalMs;
    auto post = [&](bool always) {
        if (!options.notify && !options.report) return;
        DWORD const now = GetTickCount();
        if (!always && now - lastPost < limits.progressIntervalMs) return;
        lastPost = now;
        int const share = check.stated && check.length ? static_cast<int>(100 * done / check.length) : 0;
        int const position = options.progressBase + share;
        bool const passed = options.report ? options.report(position, options.progressTotal)
                                           : PostMessageW(options.notify, kDownloadProgressMessage,
                                                          static_cast<WPARAM>(position),
                                                          static_cast<LPARAM>(options.progressTotal)) != FALSE;
        if (passed && options.posted)
            ++*options.posted;
    };

    char buffer[kChunk];
    BodyReader reader(*file);
    for (;;) {
        if (options.cancel && options.cancel->load()) return kUpdateCancelled;
        DWORD read = 0;
        int const result = reader.Read(buffer, kChunk, read);
        if (result != kUpdateOk) return result;
        if (read == 0) break;
        done += read;
        if (!check.Fits(done)) return kUpdateWrongLength;
        if (!part.Write(buffer, read)) return kUpdateFailed;
        post(false);
    }
    if (!check.Whole(done)) return kUpdateWrongLength;
    if (!part.Flush()) return kUpdateFailed;
    if (!options.sha256.empty() && part.Digest() != Lowered(options.sha256)) return kUpdateDigestMismatch;
    file.reset();
    connection.reset();
    session.Close();
    if (!part.Commit(path)) return kUpdateCannotCreateFile;
    post(true);
    return kUpdateOk;
}

// ---- The downloads folder ----

std::wstring DownloadsFolder(std::wstring const& dataFolder) { return dataFolder + L"\\downloads"; }

bool ReserveDownloadPath(std::wstring const& folder, wchar_t const* prefix, std::wstring& path)
{
    path.clear();
    size_t const slash = folder.find_last_of(L"/\\");
    if (slash != std::wstring::npos) CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    // A name nobody else chose: created here, empty, and later replaced by the whole download.
    static std::atomic<unsigned> counter{0};
    unsigned const seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L"\\%ls-%08x.exe", prefix, seed + counter.fetch_add(1) * 0x9E3779B1u);
        std::wstring const candidate = folder + name;
        HANDLE const file = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            path = candidate;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool IsDownloadName(std::wstring const& name)
{
    std::wstring const lowered = Lowered(name);
    size_t at = 0;
    for (wchar_t const* prefix : {L"module-", L"program-"}) {
        if (lowered.compare(0, wcslen(prefix), prefix) == 0) {
            at = wcslen(prefix);
            break;
        }
    }
    if (at == 0 || lowered.size() < at + 12) return false;
    for (size_t i = at; i < at + 8; ++i)
        if (!iswxdigit(lowered[i])) return false;
    std::wstring const rest = lowered.substr(at + 8);
    return rest == L".exe" || rest == L".exe.part";
}

void ClearDownloads(std::wstring const& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE const find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!IsDownloadName(data.cFileName)) continue;
        // An installer still running (the program's, just before this start) keeps its file;
        // it goes at a later start.
        DeleteFileW((folder + L"\\" + data.cFileName).c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

bool HeldInstaller::Open(std::wstring const& path, std::wstring const& sha256)
{
    Close();
    if (!IsSha256Hex(sha256)) return false;
    if (path.size() < 4 || Lowered(path.substr(path.size() - 4)) != L".exe") return false;
    // Read sharing only: starting the program reads (and maps) it, nobody writes, renames or
    // deletes it while it is held.
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char head[2] = {};
    DWORD got = 0;
    bool const executable =
        ReadFile(file, head, sizeof head, &got, nullptr) && got == 2 && head[0] == 'M' && head[1] == 'Z';
    if (!executable || Sha256OfFile(file) != Lowered(sha256)) {
        CloseHandle(file);
        return false;
    }
    handle_ = file;
    return true;
}

void HeldInstaller::Close()
{
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
}

}  // namespace update
