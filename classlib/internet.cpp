#include "classlib/internet.h"

#include "classlib/strings.h"
#include "classlib/thread.h"

#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace classlib {

namespace {

// WinInet's callback receives a handle and the request's context (1 for every request of the
// program), not our object: every handle we open is recorded with its session.
// WinInet's threads take this lock in every status callback while ours register and close
// handles.
CriticalLock gHandlesLock;
std::map<HINTERNET, InternetSession*>& Handles()
{
    static std::map<HINTERNET, InternetSession*> handles;
    return handles;
}

// The completions of asynchronous requests, by handle.
std::map<HINTERNET, std::shared_ptr<HttpFile::Completion>>& Completions()
{
    static std::map<HINTERNET, std::shared_ptr<HttpFile::Completion>> completions;
    return completions;
}

// The completions of requests closed while a call was still pending: WinInet may still write the
// call's result into them, so they live on until that call completes.
std::map<HINTERNET, std::shared_ptr<HttpFile::Completion>>& GivenUp()
{
    static std::map<HINTERNET, std::shared_ptr<HttpFile::Completion>> givenUp;
    return givenUp;
}

bool IsPending(HttpFile::Completion const& completion);

void Register(HINTERNET handle, InternetSession& session)
{
    std::lock_guard<CriticalLock> lock(gHandlesLock);
    Handles()[handle] = &session;
}

void Unregister(HINTERNET handle)
{
    std::lock_guard<CriticalLock> lock(gHandlesLock);
    Handles().erase(handle);
    auto const found = Completions().find(handle);
    if (found == Completions().end()) return;
    if (IsPending(*found->second)) GivenUp()[handle] = found->second;
    Completions().erase(found);
}

void Complete(HINTERNET handle, void const* information, DWORD length);

void CALLBACK StatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information, DWORD length)
{
    if (status == INTERNET_STATUS_REQUEST_COMPLETE) Complete(handle, information, length);
    InternetSession* session = nullptr;
    {
        std::lock_guard<CriticalLock> lock(gHandlesLock);
        auto found = Handles().find(handle);
        if (found != Handles().end()) session = found->second;
    }
    if (session) session->OnStatusCallback(context, status, information, length);
}

void CloseInternetHandle(HINTERNET& handle)
{
    if (!handle) return;
    Unregister(handle);
    InternetCloseHandle(handle);
    handle = nullptr;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace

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
    DWORD available = 0;               // where WinInet writes a pending InternetQueryDataAvailable's count
};

namespace {

bool IsPending(HttpFile::Completion const& completion) { return completion.pending; }

void Complete(HINTERNET handle, void const* information, DWORD length)
{
    std::shared_ptr<HttpFile::Completion> completion;
    {
        std::lock_guard<CriticalLock> lock(gHandlesLock);
        auto found = Completions().find(handle);
        if (found != Completions().end()) {
            completion = found->second;
        } else {
            // The pending call of a request given up is over: nothing writes into it any more.
            GivenUp().erase(handle);
            return;
        }
    }
    INTERNET_ASYNC_RESULT outcome{};
    if (information && length >= sizeof outcome) outcome = *static_cast<INTERNET_ASYNC_RESULT const*>(information);
    completion->result = outcome.dwResult;
    completion->error = outcome.dwError;
    completion->pending = false;  // WinInet wrote the call's results before telling us
    SetEvent(completion->event);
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
    : context_(context), async_((flags & INTERNET_FLAG_ASYNC) != 0)
{
    handle_ = InternetOpenW(agent.c_str(), accessType, proxy, proxyBypass, flags);
    if (!handle_) lastError_ = GetLastError();
    else Register(handle_, *this);
}

InternetSession::~InternetSession()
{
    Close();
}

void InternetSession::Close()
{
    CloseInternetHandle(handle_);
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
    HINTERNET const connection =
        InternetConnectW(handle_, server.c_str(), port, user, password, INTERNET_SERVICE_HTTP, 0, context_);
    if (!connection) {
        lastError_ = GetLastError();
        return nullptr;
    }
    Register(connection, *this);
    return std::unique_ptr<HttpConnection>(new HttpConnection(*this, connection));
}

// --- HttpConnection

HttpConnection::HttpConnection(InternetSession& session, HINTERNET handle) : session_(session), handle_(handle)
{
}

HttpConnection::~HttpConnection()
{
    Close();
}

void HttpConnection::Close()
{
    CloseInternetHandle(handle_);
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
    HINTERNET const request = HttpOpenRequestW(handle_, verb.c_str(), object.c_str(), version, referrer,
                                               acceptTypes, flags, context);
    if (!request) {
        lastError_ = GetLastError();
        return nullptr;
    }
    Register(request, session_);
    std::unique_ptr<HttpFile> file(new HttpFile(session_, request));
    if (session_.IsAsync()) {
        file->completion_ = std::make_shared<HttpFile::Completion>();
        std::lock_guard<CriticalLock> lock(gHandlesLock);
        Completions()[request] = file->completion_;
    }
    return file;
}

// --- HttpFile

HttpFile::HttpFile(InternetSession& session, HINTERNET handle) : session_(session), handle_(handle)
{
}

HttpFile::~HttpFile()
{
    Close();
}

void HttpFile::Close()
{
    CloseInternetHandle(handle_);
}

bool HttpFile::AddRequestHeaders(std::wstring const& headers, DWORD modifiers)
{
    if (HttpAddRequestHeadersW(handle_, headers.c_str(), static_cast<DWORD>(headers.size()), modifiers)) return true;
    lastError_ = GetLastError();
    return false;
}

bool HttpFile::AwaitCompletion(bool cancellable, DWORD_PTR& result)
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
        if (!cancellable) continue;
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

bool HttpFile::SendRequest(std::wstring const& headers, void const* body, DWORD length)
{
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
    return AwaitCompletion(true, result);
}

bool HttpFile::QueryDataAvailable(DWORD& available)
{
    available = 0;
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
        if (!AwaitCompletion(true, result)) return false;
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
    if (completion_) {
        // Never more than has arrived: such a read is answered from WinInet's buffer at once, so
        // `buffer` is never left to a read that finishes after this call.
        DWORD available = 0;
        if (!QueryDataAvailable(available)) return false;
        if (available == 0) return true;
        if (size > available) size = available;
        ResetEvent(completion_->event);
        completion_->pending = true;
    }
    DWORD got = 0;
    if (!InternetReadFile(handle_, buffer, size, &got)) {
        lastError_ = GetLastError();
        if (lastError_ != ERROR_IO_PENDING || !completion_) {
            if (completion_) completion_->pending = false;
            return false;
        }
        // The buffer is ours until WinInet is done with it: this wait cannot be given up.
        DWORD_PTR result = 0;
        if (!AwaitCompletion(false, result)) return false;
    }
    if (completion_) completion_->pending = false;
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
