// HTTP over WinInet against an in-process server on 127.0.0.1, and the address parser.
// The server header brings winsock2.h, which must come before windows.h.
#include "http_test_server.h"

#include "classlib/internet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using classlib_test::HttpTestServer;

DWORD const kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT;

std::string Pattern(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7) % 26);
    return body;
}

class RecordingSession : public classlib::InternetSession {
public:
    RecordingSession() : InternetSession(L"Sorvo Test Agent") {}
    ~RecordingSession() override { Close(); }  // no callback reaches the vectors once they go
    std::vector<DWORD> statuses;
    std::vector<DWORD_PTR> contexts;
    void OnStatusCallback(DWORD_PTR context, DWORD status, void*, DWORD) override
    {
        statuses.push_back(status);
        contexts.push_back(context);
    }
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        ASSERT_TRUE(session.IsOpen()) << session.LastError();
        connection = session.GetHttpConnection(L"127.0.0.1", server.Port());
        ASSERT_NE(connection, nullptr) << session.LastError();
    }
    std::unique_ptr<classlib::HttpFile> Get(std::wstring const& object)
    {
        auto file = connection->OpenRequest(L"GET", object, nullptr, 1, nullptr, nullptr, kRequestFlags);
        EXPECT_NE(file, nullptr) << connection->LastError();
        return file;
    }

    HttpTestServer server;
    RecordingSession session;
    std::unique_ptr<classlib::HttpConnection> connection;
};

TEST_F(HttpTest, OkBodyReadExactlyInChunksWithLengthAndOurHeaders)
{
    HttpTestServer::Response response;
    response.body = Pattern(5000);
    server.Route("/big?part=1", response);
    auto file = Get(L"/big?part=1");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->AddRequestHeaders(L"Accept: text/*\r\nX-Sorvo-Test: yes\r\n"));
    ASSERT_TRUE(file->SendRequest()) << file->LastError();
    DWORD status = 0;
    ASSERT_TRUE(file->QueryStatusCode(status));
    EXPECT_EQ(status, 200u);
    unsigned long long length = 0;
    ASSERT_TRUE(file->QueryContentLength(length));
    EXPECT_EQ(length, 5000u);

    std::string body;
    std::vector<DWORD> reads;
    char buffer[1023];
    for (;;) {
        DWORD read = 0;
        ASSERT_TRUE(file->Read(buffer, sizeof buffer, read));
        if (read == 0) break;
        reads.push_back(read);
        body.append(buffer, read);
    }
    EXPECT_EQ(reads, (std::vector<DWORD>{1023, 1023, 1023, 1023, 908}));
    EXPECT_EQ(body, response.body);

    std::vector<std::string> const requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET /big?part=1 HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("Accept: text/*\r\n"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("X-Sorvo-Test: yes"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("User-Agent: Sorvo Test Agent"), std::string::npos) << requests[0];
}

TEST_F(HttpTest, RedirectIsNotFollowedAndLocationIsInTheRawHeaders)
{
    std::string const elsewhere = "http://127.0.0.1:" + std::to_string(server.Port()) + "/elsewhere";
    HttpTestServer::Response response;
    response.status = 302;
    response.reason = "Found";
    response.headers.push_back({"Location", elsewhere});
    server.Route("/moved", response);
    auto file = Get(L"/moved");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->SendRequest()) << file->LastError();
    DWORD status = 0;
    ASSERT_TRUE(file->QueryStatusCode(status));
    EXPECT_EQ(status, 302u);
    std::wstring headers;
    ASSERT_TRUE(file->QueryRawHeaders(headers));
    std::wstring const wideElsewhere(elsewhere.begin(), elsewhere.end());
    EXPECT_NE(headers.find(L"Location: " + wideElsewhere + L"\r\n"), std::wstring::npos);
    EXPECT_EQ(headers.rfind(L"HTTP/1.1 302", 0), 0u);
    for (std::string const& request : server.Requests()) EXPECT_EQ(request.find("/elsewhere"), std::string::npos);
}

TEST_F(HttpTest, NotFoundIsAnAnswerNotAFailure)
{
    auto file = Get(L"/missing");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->SendRequest());
    DWORD status = 0;
    ASSERT_TRUE(file->QueryStatusCode(status));
    EXPECT_EQ(status, 404u);
    std::wstring text;
    EXPECT_EQ(classlib::ReadBodyText(*file, text), classlib::BodyResult::Ok);
    EXPECT_EQ(text, L"no such page");
}

TEST_F(HttpTest, BodyIsDecodedAsUtf8AsAWhole)
{
    // A two-byte character straddles the first 1023-byte chunk boundary.
    HttpTestServer::Response split;
    split.body = std::string(1022, 'a') + "\xC3\xA9" + "z";
    server.Route("/split", split);
    HttpTestServer::Response broken;
    broken.body = "ok \xC3(";
    server.Route("/broken", broken);

    auto file = Get(L"/split");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->SendRequest());
    std::wstring text;
    ASSERT_EQ(classlib::ReadBodyText(*file, text), classlib::BodyResult::Ok);
    EXPECT_EQ(text, std::wstring(1022, L'a') + L"\u00E9z");

    auto second = Get(L"/broken");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->SendRequest());
    EXPECT_EQ(classlib::ReadBodyText(*second, text), classlib::BodyResult::NotUtf8);
    EXPECT_TRUE(text.empty());
}

TEST_F(HttpTest, StatusCallbackSeesTheRequestWithItsContext)
{
    // Handles take the callback their parent has when they are opened.
    ASSERT_TRUE(session.EnableStatusCallback());
    connection = session.GetHttpConnection(L"127.0.0.1", server.Port());
    ASSERT_NE(connection, nullptr);
    auto file = Get(L"/any");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->SendRequest());
    ASSERT_FALSE(session.statuses.empty());
    for (DWORD_PTR context : session.contexts) EXPECT_EQ(context, 1u);
}

// A read that WinInet leaves pending: what it would write belongs to the request, so once the
// wait is given up no further call may start on it (a new read would reuse that memory).
std::atomic<int> gPendingReads{0};

BOOL WINAPI ReadThatPends(HINTERNET, void*, DWORD, DWORD*)
{
    ++gPendingReads;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

TEST(HttpAsyncTest, NoCallStartsOnARequestWhoseReadWasGivenUp)
{
    HttpTestServer server;
    ASSERT_TRUE(server.Listening());
    HttpTestServer::Response response;
    response.body = Pattern(3000);
    server.Route("/body", response);
    std::atomic<bool> cancel{false};
    classlib::InternetSession session(L"Sorvo Test Agent", 1, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr,
                                      INTERNET_FLAG_ASYNC);
    ASSERT_TRUE(session.IsOpen()) << session.LastError();
    ASSERT_TRUE(session.EnableStatusCallback());
    session.SetCancelFlag(&cancel);
    session.SetWaitLimit(3000);
    auto connection = session.GetHttpConnection(L"127.0.0.1", server.Port());
    ASSERT_NE(connection, nullptr) << session.LastError();
    auto file = connection->OpenRequest(L"GET", L"/body", nullptr, 1, nullptr, nullptr, kRequestFlags);
    ASSERT_NE(file, nullptr) << connection->LastError();
    ASSERT_TRUE(file->SendRequest()) << file->LastError();

    gPendingReads = 0;
    classlib::InternetReadFunction const real = classlib::SetInternetReadFunctionForTests(&ReadThatPends);
    char buffer[512];
    DWORD read = 0;
    cancel = true;
    EXPECT_FALSE(file->Read(buffer, sizeof buffer, read));
    EXPECT_EQ(file->LastError(), static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
    cancel = false;
    DWORD available = 0;
    EXPECT_FALSE(file->Read(buffer, sizeof buffer, read));
    EXPECT_EQ(file->LastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
    EXPECT_FALSE(file->QueryDataAvailable(available));
    EXPECT_EQ(file->LastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
    EXPECT_EQ(gPendingReads.load(), 1);  // the given-up read was the only one started
    EXPECT_EQ(read, 0u);
    classlib::SetInternetReadFunctionForTests(real);
    file.reset();
    connection.reset();
}

TEST(HttpFailureTest, ClosedPortFailsTheSendWithAWinInetError)
{
    classlib::InternetSession session(L"Sorvo Test Agent");
    ASSERT_TRUE(session.IsOpen());
    unsigned short const port = classlib_test::ClosedPort();
    ASSERT_NE(port, 0);
    auto connection = session.GetHttpConnection(L"127.0.0.1", port);
    ASSERT_NE(connection, nullptr);
    auto file = connection->OpenRequest(L"GET", L"/", nullptr, 1, nullptr, nullptr, kRequestFlags);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->SendRequest());
    EXPECT_NE(file->LastError(), 0u);
    DWORD status = 0;
    EXPECT_FALSE(file->QueryStatusCode(status)) << status;
}

TEST(ParseUrlTest, Table)
{
    struct Case {
        wchar_t const* url;
        bool ok;
        classlib::ServiceType service;
        wchar_t const* server;
        INTERNET_PORT port;
        wchar_t const* object;
    };
    using S = classlib::ServiceType;
    Case const cases[] = {
        {L"http://updates.example.org/sorvo/windows/version.xml", true, S::Http, L"updates.example.org", 80,
         L"/sorvo/windows/version.xml"},
        {L"http://127.0.0.1:8080/a/b?x=1&y=2#frag", true, S::Http, L"127.0.0.1", 8080, L"/a/b?x=1&y=2"},
        {L"HTTP://Example.org", true, S::Http, L"Example.org", 80, L"/"},
        {L"http://example.org?q=1", true, S::Http, L"example.org", 80, L"/?q=1"},
        {L"https://example.org/s", true, S::Https, L"example.org", 443, L"/s"},
        {L"ftp://files.example.org/x.qwd", true, S::Ftp, L"files.example.org", 21, L"/x.qwd"},
        {L"http://user:pw@host:81/p", true, S::Http, L"host", 81, L"/p"},
        {L"http://[::1]:8081/v6", true, S::Http, L"::1", 8081, L"/v6"},
        {L"gopher://host/x", true, S::Unknown, L"host", 0, L"/x"},
        {L"http://host:/p", true, S::Http, L"host", 80, L"/p"},
        {L"example.org/no-scheme", false, S::Unknown, L"", 0, L""},
        {L"http:///path-only", false, S::Unknown, L"", 0, L""},
        {L"http://host:0/p", false, S::Unknown, L"", 0, L""},
        {L"http://host:65536/p", false, S::Unknown, L"", 0, L""},
        {L"http://host:8a/p", false, S::Unknown, L"", 0, L""},
        {L"", false, S::Unknown, L"", 0, L""},
    };
    for (Case const& c : cases) {
        classlib::ParsedUrl url;
        url.server = L"stale";
        EXPECT_EQ(classlib::ParseUrl(c.url, url), c.ok) << c.url;
        EXPECT_EQ(url.service, c.service) << c.url;
        EXPECT_EQ(url.server, c.server) << c.url;
        EXPECT_EQ(url.port, c.port) << c.url;
        EXPECT_EQ(url.object, c.object) << c.url;
    }
    classlib::ParsedUrl url;
    ASSERT_TRUE(classlib::ParseUrl(L"http://user:pw@host/p", url));
    EXPECT_EQ(url.user, L"user");
    EXPECT_EQ(url.password, L"pw");
}

}  // namespace
