// HTTP over WinInet: a session, a connection to one server, and one request ("HTTP file").
//
// Nothing here throws: every operation reports failure by its result (false or null), and the
// object that failed keeps the WinInet error in LastError() (ERROR_INTERNET_* codes, or a system
// error code). A caller such as the update client maps these onto its own result codes.
//
//   InternetSession session(L"Sorvo");                         // agent, context 1, pre-configured access
//   auto connection = session.GetHttpConnection(url.server, url.port);
//   auto file = connection ? connection->OpenRequest(L"GET", url.object, nullptr, 1, nullptr,
//                                                    nullptr, INTERNET_FLAG_RELOAD) : nullptr;
//   file->AddRequestHeaders(L"Accept: text/*\r\n");  file->SendRequest();
//   DWORD status;  file->QueryStatusCode(status);
//   std::wstring text;  ReadBodyText(*file, text);            // decoded as UTF-8 as a whole
//
// Ownership: the session must outlive its connections, a connection its files. Each object
// closes its handle when closed or destroyed. Use the objects of one session on one thread.
//
// Waits that can be cut short: a session opened with INTERNET_FLAG_ASYNC (and its status callback
// enabled) lets SendRequest, QueryDataAvailable and Read wait for WinInet's completion in short
// steps that look at a cancel flag (SetCancelFlag). Closing a handle does not abort a call that
// is blocked on it in every WinInet, so this is the way to stop a request to a server that
// accepted and never answers. A cancelled wait fails with ERROR_INTERNET_OPERATION_CANCELLED, one
// that waited longer than SetWaitLimit with ERROR_INTERNET_TIMEOUT; the request is then given up:
// WinInet finishes the call on its own thread, writing only into a record of the request's own
// (a read's bytes included) that lives until WinInet is done with it, so the caller and its
// buffers are free at once. Until that call completes, further calls on the request fail with
// ERROR_INTERNET_INCORRECT_HANDLE_STATE; close it.
//
// Status callbacks: a session's OnStatusCallback is called with the lock that the session's end
// takes, so none runs after Close. A class derived from InternetSession that keeps state of its
// own calls Close in its own destructor.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <memory>
#include <string>

namespace classlib {

// Stands in for InternetReadFile, for tests that need a read that pends (null: the real one).
using InternetReadFunction = BOOL(WINAPI*)(HINTERNET, void*, DWORD, DWORD*);
// Returns the function it replaces.
InternetReadFunction SetInternetReadFunctionForTests(InternetReadFunction function);

struct SessionLink;

enum class ServiceType { Unknown, Http, Https, Ftp };

struct ParsedUrl {
    ServiceType service = ServiceType::Unknown;
    std::wstring scheme;    // lower case, without "://"
    std::wstring user;
    std::wstring password;
    std::wstring server;    // host name or address (IPv6 without its brackets)
    INTERNET_PORT port = 0; // the scheme's default when the address names none (0 for unknown schemes)
    std::wstring object;    // path and query, always starting with '/'; the fragment is dropped
};

// Splits an absolute address "scheme://[user[:password]@]host[:port][/path][?query][#fragment]".
// False (and `out` reset) without "://", without a host, or with a port that is not a number
// from 1 to 65535.
bool ParseUrl(std::wstring const& url, ParsedUrl& out);

class HttpConnection;
class HttpFile;

class InternetSession {
public:
    InternetSession(std::wstring const& agent, DWORD_PTR context = 1,
                    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, wchar_t const* proxy = nullptr,
                    wchar_t const* proxyBypass = nullptr, DWORD flags = 0);
    virtual ~InternetSession();
    InternetSession(InternetSession const&) = delete;
    InternetSession& operator=(InternetSession const&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    HINTERNET Handle() const { return handle_; }
    DWORD_PTR Context() const { return context_; }
    DWORD LastError() const { return lastError_; }

    // Routes WinInet's status notifications of this session and everything opened from it to
    // OnStatusCallback. False when WinInet refuses the callback.
    bool EnableStatusCallback(bool enable = true);
    virtual void OnStatusCallback(DWORD_PTR context, DWORD status, void* information, DWORD length);

    bool IsAsync() const { return async_; }
    // Looked at while an asynchronous call is waited for; null: never cancelled.
    void SetCancelFlag(std::atomic<bool> const* cancel) { cancel_ = cancel; }
    // The longest wait for one asynchronous call.
    void SetWaitLimit(DWORD milliseconds) { waitLimitMs_ = milliseconds; }

    // A connection to an HTTP server (no connection is made until a request is sent); null on
    // failure, with the reason in LastError().
    std::unique_ptr<HttpConnection> GetHttpConnection(std::wstring const& server,
                                                      INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT,
                                                      wchar_t const* user = nullptr,
                                                      wchar_t const* password = nullptr);
    void Close();

private:
    friend class HttpConnection;
    friend class HttpFile;
    HINTERNET handle_ = nullptr;
    DWORD_PTR context_;
    DWORD lastError_ = 0;
    bool async_ = false;
    std::atomic<bool> const* cancel_ = nullptr;
    DWORD waitLimitMs_ = 30000;
    std::shared_ptr<SessionLink> link_;
};

class HttpConnection {
public:
    ~HttpConnection();
    HttpConnection(HttpConnection const&) = delete;
    HttpConnection& operator=(HttpConnection const&) = delete;

    HINTERNET Handle() const { return handle_; }
    DWORD LastError() const { return lastError_; }

    // A request for `object` (path and query); null on failure, with the reason in LastError().
    // `acceptTypes` is a null-terminated array or null; `flags` are INTERNET_FLAG_* values.
    std::unique_ptr<HttpFile> OpenRequest(std::wstring const& verb, std::wstring const& object,
                                          wchar_t const* referrer = nullptr, DWORD_PTR context = 1,
                                          wchar_t const** acceptTypes = nullptr, wchar_t const* version = nullptr,
                                          DWORD flags = 0);
    void Close();

private:
    friend class InternetSession;
    HttpConnection(InternetSession& session, HINTERNET handle, DWORD_PTR key);
    InternetSession& session_;
    HINTERNET handle_;
    DWORD_PTR key_;  // the context value WinInet names the handle by
    DWORD lastError_ = 0;
};

class HttpFile {
public:
    ~HttpFile();
    HttpFile(HttpFile const&) = delete;
    HttpFile& operator=(HttpFile const&) = delete;

    HINTERNET Handle() const { return handle_; }
    DWORD LastError() const { return lastError_; }

    // Header lines, each ending in "\r\n"; `modifiers` are HTTP_ADDREQ_FLAG_* values.
    bool AddRequestHeaders(std::wstring const& headers, DWORD modifiers = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    // Sends the request (with more headers and a body when given) and waits for the answer's head.
    bool SendRequest(std::wstring const& headers = std::wstring(), void const* body = nullptr, DWORD length = 0);
    // False when the answer has no status (a failed send included).
    bool QueryStatusCode(DWORD& status);
    // The text of one HTTP_QUERY_* item of the answer.
    bool QueryInfo(DWORD level, std::wstring& value);
    // The whole head of the answer, status line first, lines separated by "\r\n".
    bool QueryRawHeaders(std::wstring& headers) { return QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, headers); }
    // The Content-Length header as a number; false when absent or not a plain decimal number.
    bool QueryContentLength(unsigned long long& length);
    // The number of body bytes that have arrived (waiting until some have); 0 when the body ended.
    bool QueryDataAvailable(DWORD& available);
    // Reads up to `size` bytes of the body; `read` 0 means the body ended.
    bool Read(void* buffer, DWORD size, DWORD& read);
    void Close();

    struct Completion;

private:
    friend class HttpConnection;
    HttpFile(InternetSession& session, HINTERNET handle, DWORD_PTR key);
    // After a call of an asynchronous session failed with ERROR_IO_PENDING: waits for its
    // completion; false (with LastError set) when it failed, was cancelled or took too long.
    bool AwaitCompletion(DWORD_PTR& result);
    // True (LastError ERROR_INTERNET_INCORRECT_HANDLE_STATE) while a call given up on is pending.
    bool GivenUp();
    InternetSession& session_;
    HINTERNET handle_;
    DWORD_PTR key_;  // the context value WinInet names the handle by
    DWORD lastError_ = 0;
    std::shared_ptr<Completion> completion_;  // asynchronous sessions only
};

enum class BodyResult { Ok, ReadFailed, NotUtf8 };

// Reads the whole body in chunks of at most `chunk` bytes.
BodyResult ReadBody(HttpFile& file, std::string& bytes, DWORD chunk = 1023);
// Reads the whole body and decodes it as UTF-8 in one piece (a character split between two
// chunks is never a failure); NotUtf8 leaves `text` empty.
BodyResult ReadBodyText(HttpFile& file, std::wstring& text, DWORD chunk = 1023);

}  // namespace classlib
