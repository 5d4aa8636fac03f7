#include "classlib/internet.h"

#include "classlib/strings.h"

#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace classlib {

namespace {

// WinInet's callback receives a handle and the request's context (1 for every request of the
// program), not our object: every handle we open is recorded with its session.
std::mutex gHandlesLock;
std::map<HINTERNET, InternetSession*>& Handles()
{
    static std::map<HINTERNET, InternetSession*> handles;
    return handles;
}

void Register(HINTERNET handle, InternetSession& session)
{
    std::lock_guard<std::mutex> lock(gHandlesLock);
    Handles()[handle] = &session;
}

void Unregister(HINTERNET handle)
{
    std::lock_guard<std::mutex> lock(gHandlesLock);
    Handles().erase(handle);
}

void CALLBACK StatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information, DWORD length)
{
    InternetSession* session = nullptr;
    {
        std::lock_guard<std::mutex> lock(gHandlesLock);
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
    : context_(context)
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
    return std::unique_ptr<HttpFile>(new HttpFile(session_, request));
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

bool HttpFile::SendRequest(std::wstring const& headers, void const* body, DWORD length)
{
    if (HttpSendRequestW(handle_, headers.empty() ? nullptr : headers.c_str(), static_cast<DWORD>(headers.size()),
                         const_cast<void*>(body), length))
        return true;
    lastError_ = GetLastError();
    return false;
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
    DWORD got = 0;
    if (!InternetReadFile(handle_, buffer, size, &got)) {
        lastError_ = GetLastError();
        return false;
    }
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
