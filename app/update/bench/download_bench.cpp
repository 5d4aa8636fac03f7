// DownloadFile against its floor, in one run under Wine: 64 MiB from an in-process server on
// 127.0.0.1, once through DownloadFile (reads of what has arrived, at most 1023 bytes, a part
// file, length checks, progress messages) and once read with bare InternetReadFile calls of the
// same 1023 bytes into a preallocated file: the floor, what the reads alone cost. Prints MB/s of
// both, their ratio (goal: at least 0.8) and the progress messages a second (goal: at most 25).
// For scale it also prints the bare reads in 64 KiB pieces, which the client may not use: a read
// of more than has arrived waits for the whole buffer.
#include "http_test_server.h"

#include "qwapp.h"
#include "update_client.h"

#include <cstdio>
#include <string>
#include <vector>

QWApp theApp;

namespace {

constexpr size_t kSize = 64u << 20;

double Seconds(LARGE_INTEGER start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The same request read with bare InternetReadFile calls of `chunk` bytes into a file of the
// right size.
double Floor(std::wstring const& url, std::wstring const& path, DWORD chunk)
{
    classlib::ParsedUrl parsed;
    classlib::ParseUrl(url, parsed);
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = kSize;
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    classlib::InternetSession session(L"Sorvo floor");
    auto connection = session.GetHttpConnection(parsed.server, parsed.port);
    auto request = connection->OpenRequest(L"GET", parsed.object, nullptr, 1, nullptr, nullptr, INTERNET_FLAG_RELOAD);
    request->SendRequest();
    std::vector<char> buffer(chunk);
    size_t done = 0;
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request->Handle(), buffer.data(), static_cast<DWORD>(buffer.size()), &read) || read == 0)
            break;
        DWORD put = 0;
        WriteFile(file, buffer.data(), read, &put, nullptr);
        done += read;
    }
    CloseHandle(file);
    double const seconds = Seconds(start);
    if (done != kSize) std::printf("floor read %zu bytes, not %zu\n", done, kSize);
    return seconds;
}

}  // namespace

int wmain()
{
    classlib_test::HttpTestServer server;
    classlib_test::HttpTestServer::Response response;
    response.body.assign(kSize, 'x');
    for (size_t i = 0; i < kSize; i += 4096) response.body[i] = static_cast<char>(i >> 12);
    server.Route("/big.bin", response);
    std::wstring const url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/big.bin";

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring const floorPath = std::wstring(temp) + L"sorvo-bench-floor.bin";
    std::wstring const path = std::wstring(temp) + L"sorvo-bench-download.bin";
    HWND const notify = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

    double best = 1e9, bestFloor = 1e9, bestLarge = 1e9;
    unsigned posted = 0;
    for (int round = 0; round < 3; ++round) {
        bestFloor = std::min(bestFloor, Floor(url, floorPath, 1023));
        bestLarge = std::min(bestLarge, Floor(url, floorPath, 65536));
        update::DownloadOptions options;
        options.notify = notify;
        unsigned count = 0;
        options.posted = &count;
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        int const result = update::DownloadFile(url, path, options);
        double const seconds = Seconds(start);
        if (result != update::kUpdateOk) {
            std::printf("DownloadFile failed: %d\n", result);
            return 1;
        }
        if (seconds < best) {
            best = seconds;
            posted = count;
        }
        MSG message;
        while (PeekMessageW(&message, notify, 0, 0, PM_REMOVE)) {
        }
    }
    double const mb = static_cast<double>(kSize) / 1e6;
    std::printf("floor (bare InternetReadFile, 1023-byte reads, preallocated file): %.1f MB/s\n", mb / bestFloor);
    std::printf("for scale, bare 64 KiB reads: %.1f MB/s\n", mb / bestLarge);
    std::printf("DownloadFile: %.1f MB/s, ratio %.2f (goal >= 0.80)\n", mb / best, bestFloor / best);
    std::printf("progress messages: %u in %.2f s = %.1f a second (goal <= 25)\n", posted, best, posted / best);
    DeleteFileW(floorPath.c_str());
    DeleteFileW(path.c_str());
    DestroyWindow(notify);
    return 0;
}
