#include "classlib/internet.h"

#include "classlib/strings.h"
#include "classlib/thread.h"

#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace classlib {

// What WinInet's callback reaches a session through. The callback runs on WinInet's threads while
// the session may be ending on its own: every call into the session is made under `lock`, and the
// session's end takes that lock to let go of it, so no call outlives the session.
struct SessionLink {
    CriticalLock lock;
    InternetSession* session = nullptr;
};

namespace {

// Every handle we open is given a context value of its own (never 0, never given twice), and
// WinInet names that value in each notification of the handle: a late notification of a closed
// request finds that request's record, never the record of a later request that was given the
// same handle value.
struct HandleRecord {
    std::shared_ptr<SessionLink> link;
    DWORD_PTR callerContext = 0;                     // the context the caller asked for
    std::shared_ptr<HttpFile::Completion> completion; // requests of an asynchronous session
    bool closed = false;  // closed while a call was pending: kept until WinInet is done with it
};

// WinInet's threads take this lock in every status callback while ours open and close handles.
// Both are made once and never destroyed: a worker, or a late notification of a request WinInet
// still completes, may reach them while the process ends and its static objects go.
CriticalLock& HandlesLock()
{
    static CriticalLock* const lock = new CriticalLock;
    return *lock;
}

std::map<DWORD_PTR, HandleRecord>& Handles()
{
    static auto* const handles = new std::map<DWORD_PTR, HandleRecord>;
    return *handles;
}

DWORD_PTR NewHandleContext()
{
    static std::atomic<DWORD_PTR> next{0};
    DWORD_PTR context = 0;
    while (context == 0) context = ++next;
    return context;
}

std::atomic<InternetReadFunction> gReadFile{nullptr};

BOOL ReadInternetFile(HINTERNET handle, void* buffer, DWORD size, DWORD* read)
{
    InternetReadFunction const replaced = gReadFile.load();
    return replaced ? replaced(handle, buffer, size, read) : InternetReadFile(handle, buffer, size, read);
}

bool IsPending(HttpFile::Completion const& completion);
void Complete(HttpFile::Completion& completion, void const* information, DWORD length);

// Records a handle about to be opened; returns the context value to open it with.
DWORD_PTR Register(std::shared_ptr<SessionLink> const& link, DWORD_PTR callerContext,
                   std::shared_ptr<HttpFile::Completion> completion = nullptr)
{
    DWORD_PTR const context = NewHandleContext();
    std::lock_guard<CriticalLock> lock(HandlesLock());
    HandleRecord& record = Handles()[context];
    record.link = link;
    record.callerContext = callerContext;
    record.completion = std::move(completion);
    return context;
}

// The handle is about to be closed: its record goes, unless a call on it is still pending, whose
// results WinInet may still write into the completion record.
void Unregister(DWORD_PTR context)
{
    std::lock_guard<CriticalLock> lock(HandlesLock());
    auto const found = Handles().find(context);
    if (found == Handles().end()) return;
    if (found->second.completion && IsPending(*found->second.completion)) found->second.closed = true;
    else Handles().erase(found);
}

void CALLBACK StatusCallback(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD length)
{
    std::shared_ptr<SessionLink> link;
    std::shared_ptr<HttpFile::Completion> completion;
    DWORD_PTR callerContext = 0;
    {
        std::lock_guard<CriticalLock> lock(HandlesLock());
        auto const found = Handles().find(context);
        if (found == Handles().end()) return;
        link = found->second.link;
        completion = found->second.completion;
        callerContext = found->second.callerContext;
        // A request given up on: its pending call is over, or WinInet lets go of the handle. Nothing
        // writes into its record any more.
        if (found->second.closed &&
            (status == INTERNET_STATUS_REQUEST_COMPLETE || status == INTERNET_STATUS_HANDLE_CLOSING))
            Handles().erase(found);
    }
    if (status == INTERNET_STATUS_REQUEST_COMPLETE && completion) Complete(*completion, information, length);
    if (!link) return;
    std::lock_guard<CriticalLock> hold(link->lock);
    if (link->session) link->session->OnStatusCallback(callerContext, status, information, length);
}

void CloseInternetHandle(HINTERNET& handle, DWORD_PTR context)
{
    if (!handle) return;
    Unregister(context);
    InternetCloseHandle(handle);
    handle = nullptr;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace

InternetReadFunction SetInternetReadFunctionForTests(InternetReadFunction function)
{
    return gReadFile.exchange(function);
}

struct HttpFile::Completion {
    Completion() : event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Completion()
    {
        if (event) CloseHandle(event);
    }
    Completion(Completion const&) = delete;
    Completion& operator=(Completion const&) = delete;

    HANDLE event;
    std::atomic<DWORD_PTR> result{0};
    std::atomic<DWORD> error{0};
    std::atomic<bool> pending{false};  // a call returned ERROR_IO_PENDING and has not completed
    // Where WinInet writes the results of a pending call: they belong to this record, which
    // outlives the request object when a wait is given up.
    DWORD available = 0;      // InternetQueryDataAvailable's count
    std::vector<char> buffer; // InternetReadFile's bytes
    DWORD got = 0;            // and their number
};

namespace {

bool IsPending(HttpFile::Completion const& completion) { return completion.pending; }

void Complete(HttpFile::Completion& completion, void const* information, DWORD length)
{
    INTERNET_ASYNC_RESULT outcome{};
    if (information && length >= sizeof outcome) outcome = *static_cast<INTERNET_ASYNC_RESULT const*>(information);
    completion.result = outcome.dwResult;
    completion.error = outcome.dwError;
    completion.pending = false;  // WinInet wrote the call's results before telling us
    SetEvent(completion.event);
}

}  // namespace

// --- ParseUrl

bool ParseUrl(std::wstring const& url, ParsedUrl& out)
{
    out = ParsedUrl();
    size_t const schemeEnd = url.find(L"://");
    if (schemeEnd == std::wstring::npos || schemeEnd == 0) return false;
    ParsedUrl parsed;
    parsed.scheme = Lower(url.substr(0, schemeEnd));
    if (parsed.scheme == L"http") {
        parsed.service = ServiceType::Http;
        parsed.port = INTERNET_DEFAULT_HTTP_PORT;
    } else if (parsed.scheme == L"https") {
        parsed.service = ServiceType::Https;
        parsed.port = INTERNET_DEFAULT_HTTPS_PORT;
    } else if (parsed.scheme == L"ftp") {
        parsed.service = ServiceType::Ftp;
        parsed.port = INTERNET_DEFAULT_FTP_PORT;
    }
    size_t const authorityStart = schemeEnd + 3;
    size_t authorityEnd = url.find_first_of(L"/?#", authorityStart);
    if (authorityEnd == std::wstring::npos) authorityEnd = url.size();
    std::wstring authority = url.substr(authorityStart, authorityEnd - authorityStart);

    size_t const at = authority.rfind(L'@');
    if (at != std::wstring::npos) {
        std::wstring const userInfo = authority.substr(0, at);
        size_t const colon = userInfo.find(L':');
        parsed.user = userInfo.substr(0, colon);
        if (colon != std::wstring::npos) parsed.password = userInfo.substr(colon + 1);
        authority.erase(0, at + 1);
    }

    std::wstring portText;
    bool hasPort = false;
    if (!authority.empty() && authority[0] == L'[') {  // an IPv6 address
        size_t const close = authority.find(L']');
        if (close == std::wstring::npos) return false;
        parsed.server = authority.substr(1, close - 1);
        std::wstring const rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != L':') return false;
            hasPort = true;
            portText = rest.substr(1);
        }
    } else {
        size_t const colon = authority.rfind(L':');
        parsed.server = authority.substr(0, colon);
        if (colon != std::wstring::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
    }
    if (parsed.server.empty()) return false;
    if (hasPort && !portText.empty()) {
        if (portText.size() > 5) return false;
        unsigned long value = 0;
        for (wchar_t c : portText) {
            if (c < L'0' || c > L'9') return false;
            value = value * 10 + static_cast<unsigned long>(c - L'0');
        }
        if (value == 0 || value > 65535) return false;
        parsed.port = static_cast<INTERNET_PORT>(value);
    }

    std::wstring object = url.substr(authorityEnd);
    size_t const hash = object.find(L'#');
    if (hash != std::wstring::npos) object.erase(hash);
    if (object.empty() || object[0] != L'/') object.insert(object.begin(), L'/');
    parsed.object = object;
    out = std::move(parsed);
    return true;
}

// --- InternetSession

InternetSession::InternetSession(std::wstring const& agent, DWORD_PTR context, DWORD accessType,
                                 wchar_t const* proxy, wchar_t const* proxyBypass, DWORD flags)
    : context_(context), async_((flags & INTERNET_FLAG_ASYNC) != 0), link_(std::make_shared<SessionLink>())
{
    link_->session = this;
    handle_ = InternetOpenW(agent.c_str(), accessType, proxy, proxyBypass, flags);
    if (!handle_) lastError_ = GetLastError();
}

InternetSession::~InternetSession()
{
    Close();
}

void InternetSession::Close()
{
    {
        // Waits for a callback that is inside OnStatusCallback; none starts after this.
        std::lock_guard<CriticalLock> hold(link_->lock);
        link_->session = nullptr;
    }
    if (handle_) InternetCloseHandle(handle_);
    handle_ = nullptr;
}

bool InternetSession::EnableStatusCallback(bool enable)
{
    if (!handle_) {
        lastError_ = ERROR_INVALID_HANDLE;
        return false;
    }
    INTERNET_STATUS_CALLBACK const previous =
        InternetSetStatusCallbackW(handle_, enable ? &StatusCallback : nullptr);
    if (previous == INTERNET_INVALID_STATUS_CALLBACK) {
        lastError_ = GetLastError();
        return false;
    }
    return true;
}

void InternetSession::OnStatusCallback(DWORD_PTR, DWORD, void*, DWORD)
{
}

std::unique_ptr<HttpConnection> InternetSession::GetHttpConnection(std::wstring const& server, INTERNET_PORT port,
                                                                   wchar_t const* user, wchar_t const* password)
{
    if (!handle_) {
        lastError_ = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    DWORD_PTR const key = Register(link_, context_);
    HINTERNET const connection =
        InternetConnectW(handle_, server.c_str(), port, user, password, INTERNET_SERVICE_HTTP, 0, key);
    if (!connection) {
        lastError_ = GetLastError();
        Unregister(key);
        return nullptr;
    }
    return std::unique_ptr<HttpConnection>(new HttpConnection(*this, connection, key));
}

// --- HttpConnection

HttpConnection::HttpConnection(InternetSession& session, HINTERNET handle, DWORD_PTR key)
    : session_(session), handle_(handle), key_(key)
{
}

HttpConnection::~HttpConnection()
{
    Close();
}

void HttpConnection::Close()
{
    CloseInternetHandle(handle_, key_);
}

std::unique_ptr<HttpFile> HttpConnection::OpenRequest(std::wstring const& verb, std::wstring const& object,
                                                      wchar_t const* referrer, DWORD_PTR context,
                                                      wchar_t const** acceptTypes, wchar_t const* version,
                                                      DWORD flags)
{
    if (!handle_) {
        lastError_ = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    std::shared_ptr<HttpFile::Completion> completion;
    if (session_.IsAsync()) completion = std::make_shared<HttpFile::Completion>();
    DWORD_PTR const key = Register(session_.link_, context, completion);
    HINTERNET const request = HttpOpenRequestW(handle_, verb.c_str(), object.c_str(), version, referrer,
                                               acceptTypes, flags, key);
    if (!request) {
        lastError_ = GetLastError();
        Unregister(key);
        return nullptr;
    }
    std::unique_ptr<HttpFile> file(new HttpFile(session_, request, key));
    file->completion_ = std::move(completion);
    return file;
}

// --- HttpFile

HttpFile::HttpFile(InternetSession& session, HINTERNET handle, DWORD_PTR key)
    : session_(session), handle_(handle), key_(key)
{
}

HttpFile::~HttpFile()
{
    Close();
}

void HttpFile::Close()
{
    CloseInternetHandle(handle_, key_);
}

bool HttpFile::AddRequestHeaders(std::wstring const& headers, DWORD modifiers)
{
    if (HttpAddRequestHeadersW(handle_, headers.c_str(), static_cast<DWORD>(headers.size()), modifiers)) return true;
    lastError_ = GetLastError();
    return false;
}

bool HttpFile::AwaitCompletion(DWORD_PTR& result)
{
    result = 0;
    // A completed call reports success by a nonzero dwResult; only a failed one has its error in
    // dwError (a completed InternetQueryDataAvailable puts the byte count there).
    if (!completion_ || !completion_->event) {
        lastError_ = ERROR_INVALID_HANDLE;
        return false;
    }
    constexpr DWORD kStep = 25;
    DWORD const start = GetTickCount();
    for (;;) {
        if (WaitForSingleObject(completion_->event, kStep) == WAIT_OBJECT_0) {
            completion_->pending = false;
            result = completion_->result;
            if (result != 0) return true;
            DWORD const error = completion_->error;
            // Failed without saying why.
            lastError_ = error != ERROR_SUCCESS && error != ERROR_IO_PENDING ? error : ERROR_INTERNET_CONNECTION_ABORTED;
            return false;
        }
        if (session_.cancel_ && session_.cancel_->load()) {
            lastError_ = ERROR_INTERNET_OPERATION_CANCELLED;
            return false;
        }
        if (GetTickCount() - start >= session_.waitLimitMs_) {
            lastError_ = ERROR_INTERNET_TIMEOUT;
            return false;
        }
    }
}

bool HttpFile::GivenUp()
{
    // A call whose wait was given up may still be writing into the completion record: no other
    // call may start on this request (and move or reuse that memory) until it is closed.
    if (!completion_ || !completion_->pending) return false;
    lastError_ = ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    return true;
}

bool HttpFile::SendRequest(std::wstring const& headers, void const* body, DWORD length)
{
    if (GivenUp()) return false;
    if (completion_) {
        ResetEvent(completion_->event);
        completion_->pending = true;
    }
    if (HttpSendRequestW(handle_, headers.empty() ? nullptr : headers.c_str(), static_cast<DWORD>(headers.size()),
                         const_cast<void*>(body), length)) {
        if (completion_) completion_->pending = false;
        return true;
    }
    lastError_ = GetLastError();
    if (completion_ && lastError_ != ERROR_IO_PENDING) completion_->pending = false;
    if (lastError_ != ERROR_IO_PENDING || !completion_) return false;
    // The headers and body are copied by WinInet before the call returns: giving up is safe.
    DWORD_PTR result = 0;
    return AwaitCompletion(result);
}

bool HttpFile::QueryDataAvailable(DWORD& available)
{
    available = 0;
    if (GivenUp()) return false;
    if (!completion_) {
        if (InternetQueryDataAvailable(handle_, &available, 0, 0)) return true;
        lastError_ = GetLastError();
        return false;
    }
    for (;;) {
        // A pending call writes its count later, so it goes into the completion record, which
        // outlives this object when the wait is given up.
        ResetEvent(completion_->event);
        completion_->pending = true;
        if (InternetQueryDataAvailable(handle_, &completion_->available, 0, 0)) {
            completion_->pending = false;
            available = completion_->available;
            return true;
        }
        lastError_ = GetLastError();
        if (lastError_ != ERROR_IO_PENDING) {
            completion_->pending = false;
            return false;
        }
        // The data is fetched into WinInet's own buffer; asking again then answers at once.
        DWORD_PTR result = 0;
        if (!AwaitCompletion(result)) return false;
    }
}

bool HttpFile::QueryStatusCode(DWORD& status)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!HttpQueryInfoW(handle_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)) {
        lastError_ = GetLastError();
        return false;
    }
    // Some WinInet versions answer 0 for a request whose send failed; no server ever does.
    if (value == 0) {
        lastError_ = ERROR_HTTP_HEADER_NOT_FOUND;
        return false;
    }
    status = value;
    return true;
}

bool HttpFile::QueryInfo(DWORD level, std::wstring& value)
{
    DWORD size = 0;
    if (!HttpQueryInfoW(handle_, level, nullptr, &size, nullptr) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        lastError_ = GetLastError();
        return false;
    }
    // The size is in bytes; leave room for a terminator the call may count or not.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
    DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    if (!HttpQueryInfoW(handle_, level, buffer.data(), &bytes, nullptr)) {
        lastError_ = GetLastError();
        return false;
    }
    size_t length = bytes / sizeof(wchar_t);
    if (length >= buffer.size()) length = buffer.size() - 1;
    value.assign(buffer.data(), length);
    value.resize(wcslen(value.c_str()));
    return true;
}

bool HttpFile::QueryContentLength(unsigned long long& length)
{
    std::wstring text;
    if (!QueryInfo(HTTP_QUERY_CONTENT_LENGTH, text)) return false;
    text = Trim(text);
    if (text.empty() || text.size() > 19) return false;
    unsigned long long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<unsigned long long>(c - L'0');
    }
    length = value;
    return true;
}

bool HttpFile::Read(void* buffer, DWORD size, DWORD& read)
{
    read = 0;
    if (GivenUp()) return false;
    if (!completion_) {
        DWORD got = 0;
        if (!ReadInternetFile(handle_, buffer, size, &got)) {
            lastError_ = GetLastError();
            return false;
        }
        read = got;
        return true;
    }
    // Never more than has arrived, so that a server dripping its body never holds a read until a
    // whole buffer is full.
    DWORD available = 0;
    if (!QueryDataAvailable(available)) return false;
    if (available == 0) return true;
    if (size > available) size = available;
    // WinInet reads into the completion record, never into `buffer`: a wait given up leaves it
    // writing into memory that lives until it is done, and the caller's buffer is free at once.
    Completion& record = *completion_;
    if (record.buffer.size() < size) record.buffer.resize(size);
    record.got = 0;
    ResetEvent(record.event);
    record.pending = true;
    if (!ReadInternetFile(handle_, record.buffer.data(), size, &record.got)) {
        lastError_ = GetLastError();
        if (lastError_ != ERROR_IO_PENDING) {
            record.pending = false;
            return false;
        }
        DWORD_PTR result = 0;
        if (!AwaitCompletion(result)) return false;
    }
    record.pending = false;
    DWORD const got = record.got < size ? record.got : size;
    if (got) memcpy(buffer, record.buffer.data(), got);
    read = got;
    return true;
}

BodyResult ReadBody(HttpFile& file, std::string& bytes, DWORD chunk)
{
    bytes.clear();
    std::vector<char> buffer(chunk ? chunk : 1);
    for (;;) {
        DWORD read = 0;
        if (!file.Read(buffer.data(), static_cast<DWORD>(buffer.size()), read)) return BodyResult::ReadFailed;
        if (read == 0) return BodyResult::Ok;
        bytes.append(buffer.data(), read);
    }
}

BodyResult ReadBodyText(HttpFile& file, std::wstring& text, DWORD chunk)
{
    text.clear();
    std::string bytes;
    BodyResult const result = ReadBody(file, bytes, chunk);
    if (result != BodyResult::Ok) return result;
    return Utf8ToWide(bytes, text) ? BodyResult::Ok : BodyResult::NotUtf8;
}

}  // namespace classlib
