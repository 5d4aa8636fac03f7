// The network routines against an in-process server on 127.0.0.1 that misbehaves on purpose.
#include "http_test_server.h"

#include "update_test_support.h"

#include "update_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using classlib_test::HttpTestServer;
using update::DownloadOptions;
using update_test::Bytes;
using update_test::ListFolder;
using update_test::ReadBytes;
using update_test::ScopedFolder;
using update_test::ScopedLimits;
using update_test::WriteBytes;

HttpTestServer::Response Ok(std::string body)
{
    HttpTestServer::Response response;
    response.body = std::move(body);
    return response;
}

HttpTestServer::Response Status(int status, std::string reason, std::vector<std::pair<std::string, std::string>> headers = {})
{
    HttpTestServer::Response response;
    response.status = status;
    response.reason = std::move(reason);
    response.headers = std::move(headers);
    response.body = "status page";
    return response;
}

std::string Pattern(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7) % 26);
    return body;
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        update::NetworkLimits limits;
        limits.receiveTimeoutMs = 1500;
        limits.fetchDeadlineMs = 4000;
        limits.versionFileCap = 64 * 1024;
        limits.downloadCap = 256 * 1024;
        limits_.Set(limits);
        std::string const page = Pattern(5000);
        std::string utf8 = std::string(1022, 'x') + "\xC3\xA9" + "end";  // split across the first read
        server.Route("/ok", Ok(page));
        server.Route("/utf8", Ok(utf8));
        server.Route("/bad-utf8", Ok("ab\xC3(cd"));
        server.Route("/401", Status(401, "Unauthorized"));
        server.Route("/301", Status(301, "Moved", {{"Location", Url("/ok")}}));
        server.Route("/lower", Status(302, "Found", {{"location", Url("/ok")}}));
        server.Route("/relative", Status(303, "See Other", {{"Location", "../ok"}}));
        server.Route("/none", Status(302, "Found"));
        server.Route("/ftp", Status(302, "Found", {{"Location", "ftp://127.0.0.1/ok"}}));
        server.Route("/to-404", Status(301, "Moved", {{"Location", "/missing"}}));
        server.Route("/loop", Status(301, "Moved", {{"Location", "/loop2"}}));
        server.Route("/loop2", Status(301, "Moved", {{"Location", "/loop"}}));
        HttpTestServer::Response shorter = Ok(page);
        shorter.contentLength = 6000;
        shorter.cutAfter = 5000;
        server.Route("/short", shorter);
        HttpTestServer::Response longer = Ok(page);
        longer.contentLength = 4000;
        server.Route("/long", longer);
        HttpTestServer::Response unstated = Ok(Pattern(300 * 1024));
        unstated.contentLength = HttpTestServer::kNoContentLength;
        server.Route("/over-cap", unstated);
        HttpTestServer::Response silent = Ok(page);
        silent.silenceMs = 4000;
        server.Route("/silent", silent);
        HttpTestServer::Response drip = Ok(Pattern(60));
        drip.dripIntervalMs = 100;
        server.Route("/drip", drip);
        HttpTestServer::Response stall = Ok(Pattern(3000));
        stall.dripIntervalMs = 2500;
        stall.dripBytes = 1024;
        server.Route("/stall", stall);
    }

    std::string Url(std::string const& path) const
    {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }
    std::wstring WideUrl(std::string const& path) const
    {
        std::string const url = Url(path);
        return std::wstring(url.begin(), url.end());
    }

    HttpTestServer server;
    ScopedLimits limits_;
};

TEST_F(ClientTest, FetchAnswersEachServerBehaviourWithItsCode)
{
    struct Case {
        char const* path;
        int code;
    } const cases[] = {
        {"/ok", update::kUpdateOk},
        {"/utf8", update::kUpdateOk},
        {"/bad-utf8", update::kUpdateNotUtf8},
        {"/401", update::kUpdateUnauthorized},
        {"/missing", update::kUpdateNotOk},
        {"/301", update::kUpdateOk},
        {"/lower", update::kUpdateOk},
        {"/relative", update::kUpdateOk},
        {"/none", update::kUpdateNoLocation},
        {"/ftp", update::kUpdateBadRedirectUrl},
        {"/to-404", update::kUpdateRedirectNotOk},
        {"/loop", update::kUpdateRedirectNotOk},
        {"/short", update::kUpdateWrongLength},
        {"/long", update::kUpdateWrongLength},
        {"/over-cap", update::kUpdateWrongLength},
        {"/silent", update::kUpdateTimedOut},
        {"/stall", update::kUpdateTimedOut},
    };
    for (Case const& c : cases) {
        std::wstring text = L"stale";
        DWORD const start = GetTickCount();
        EXPECT_EQ(update::FetchUrlToString(WideUrl(c.path), text, update::Limits().versionFileCap), c.code) << c.path;
        EXPECT_LT(GetTickCount() - start, 5000u) << c.path;
        if (c.code != update::kUpdateOk) {
            EXPECT_EQ(text, L"") << c.path;
        }
    }
    std::wstring text;
    ASSERT_EQ(update::FetchUrlToString(WideUrl("/utf8"), text, 64 * 1024), update::kUpdateOk);
    EXPECT_EQ(text, std::wstring(1022, L'x') + L"\u00e9end");
    ASSERT_EQ(update::FetchUrlToString(WideUrl("/lower"), text, 64 * 1024), update::kUpdateOk);
    EXPECT_EQ(text.size(), 5000u);
}

TEST_F(ClientTest, RequestsCarryOurHeadersAndFlags)
{
    std::wstring text;
    ASSERT_EQ(update::FetchUrlToString(WideUrl("/ok"), text, 64 * 1024), update::kUpdateOk);
    ASSERT_EQ(server.RequestCount(), 1u);
    std::string const head = server.Requests()[0];
    EXPECT_EQ(head.rfind("GET /ok HTTP/1.1", 0), 0u) << head;
    EXPECT_NE(head.find("Accept: text/*"), std::string::npos) << head;
    EXPECT_NE(head.find("User-Agent: Sorvo Updater"), std::string::npos) << head;
    // The redirect is followed by the client itself, once: a loop costs two requests.
    EXPECT_EQ(update::FetchUrlToString(WideUrl("/loop"), text, 64 * 1024), update::kUpdateRedirectNotOk);
    EXPECT_EQ(server.RequestCount(), 3u);
}

TEST_F(ClientTest, NothingIsLeftInTheInternetCache)
{
    // A downloaded installer or a fetched document must not wait in the cache for anyone.
    std::wstring text;
    ASSERT_EQ(update::FetchUrlToString(WideUrl("/ok"), text, 64 * 1024), update::kUpdateOk);
    ScopedFolder folder;
    DownloadOptions options;
    ASSERT_EQ(update::DownloadFile(WideUrl("/utf8"), folder.Path() + L"\\file.exe", options), update::kUpdateOk);
    for (char const* path : {"/ok", "/utf8"}) {
        DWORD size = 0;
        EXPECT_FALSE(GetUrlCacheEntryInfoW(WideUrl(path).c_str(), nullptr, &size)) << path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << path;
    }
}

TEST_F(ClientTest, AddressesThatReachNoServer)
{
    std::wstring text;
    std::wstring const closed = L"http://127.0.0.1:" + std::to_wstring(classlib_test::ClosedPort()) + L"/x";
    EXPECT_EQ(update::FetchUrlToString(closed, text, 1024), update::kUpdateFailed);
    for (wchar_t const* bad : {L"", L"not an address", L"ftp://127.0.0.1/x", L"https://127.0.0.1/x", L"http://"})
        EXPECT_EQ(update::FetchUrlToString(bad, text, 1024), update::kUpdateBadUrl) << bad;
}

TEST_F(ClientTest, DownloadWritesTheWholeFileOrLeavesTheOldOneAlone)
{
    ScopedFolder folder;
    std::wstring const target = folder.Path() + L"\\module.exe";
    std::string const page = Pattern(5000);
    update_test::Sha256Hex sha;
    std::wstring const good = sha(page);
    std::wstring const wrong(64, L'0');
    struct Case {
        char const* path;
        std::wstring digest;
        int code;
    } const cases[] = {
        {"/ok", L"", update::kUpdateOk},
        {"/ok", good, update::kUpdateOk},
        {"/301", L"", update::kUpdateOk},
        {"/ok", wrong, update::kUpdateDigestMismatch},
        {"/401", L"", update::kUpdateUnauthorized},
        {"/missing", L"", update::kUpdateNotOk},
        {"/to-404", L"", update::kUpdateRedirectNotOk},
        {"/short", L"", update::kUpdateWrongLength},
        {"/long", L"", update::kUpdateWrongLength},
        {"/over-cap", L"", update::kUpdateWrongLength},
        {"/silent", L"", update::kUpdateTimedOut},
        {"/stall", L"", update::kUpdateTimedOut},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(WriteBytes(target, "earlier good file"));
        std::vector<std::wstring> const before = ListFolder(folder.Path());
        HWND const window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        DownloadOptions options;
        options.notify = window;
        options.sha256 = c.digest;
        unsigned posted = 0;
        options.posted = &posted;
        EXPECT_EQ(update::DownloadFile(WideUrl(c.path), target, options), c.code);
        EXPECT_EQ(ListFolder(folder.Path()), before);  // no part left, nothing else written
        if (c.code == update::kUpdateOk) {
            EXPECT_EQ(ReadBytes(target), page);
            EXPECT_GE(posted, 1u);
            // The last progress message says "all of it".
            MSG message{};
            WPARAM last = 0;
            while (PeekMessageW(&message, window, update::kDownloadProgressMessage, update::kDownloadProgressMessage,
                                PM_REMOVE))
                last = message.wParam;
            EXPECT_EQ(last, 100u);
        } else {
            EXPECT_EQ(ReadBytes(target), "earlier good file");
        }
        DestroyWindow(window);
    }
}

TEST_F(ClientTest, CancelEndsADripWithinOneGap)
{
    ScopedFolder folder;
    std::wstring const target = folder.Path() + L"\\slow.exe";
    std::atomic<bool> cancel{false};
    DownloadOptions options;
    options.cancel = &cancel;
    int result = -1;
    DWORD cancelledAt = 0;
    std::thread worker([&] { result = update::DownloadFile(WideUrl("/drip"), target, options); });
    Sleep(600);  // a few bytes in
    cancelledAt = GetTickCount();
    cancel = true;
    worker.join();
    EXPECT_EQ(result, update::kUpdateCancelled);
    EXPECT_LT(GetTickCount() - cancelledAt, 1000u);
    EXPECT_TRUE(ListFolder(folder.Path()).empty());
}

TEST_F(ClientTest, ProgressIsThrottledAndOnTheModuleScale)
{
    HttpTestServer::Response big = Ok(Pattern(200 * 1024));
    server.Route("/big", big);
    ScopedFolder folder;
    HWND const window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    DownloadOptions options;
    options.notify = window;
    options.progressBase = 300;
    options.progressTotal = 500;
    unsigned posted = 0;
    options.posted = &posted;
    ASSERT_EQ(update::DownloadFile(WideUrl("/big"), folder.Path() + L"\\big.bin", options), update::kUpdateOk);
    // 200 chunks arrive at once: a handful of messages, not one per chunk.
    EXPECT_GE(posted, 1u);
    EXPECT_LE(posted, 10u);
    MSG message{};
    unsigned seen = 0;
    while (PeekMessageW(&message, window, update::kDownloadProgressMessage, update::kDownloadProgressMessage, PM_REMOVE)) {
        ++seen;
        EXPECT_GE(message.wParam, 300u);
        EXPECT_LE(message.wParam, 400u);
        EXPECT_EQ(message.lParam, 500);
    }
    EXPECT_EQ(seen, posted);
    EXPECT_EQ(message.wParam, 400u);
    DestroyWindow(window);
}

}  // namespace
