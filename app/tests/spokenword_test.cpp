// Spoken words: the cache under the program folder, downloads from a server this test starts on
// 127.0.0.1, hostile answers and paths, and the media-window player.
#include "http_test_server.h"  // Winsock before windows.h

#include "listbox_fixture.h"
#include "qwlocalized.h"
#include "resultlist_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace resultlist_test;
using classlib_test::HttpTestServer;

// A short but well-formed WAV file: RIFF header, format chunk, a few silent samples.
std::string WaveBytes()
{
    std::string data(16, '\0');
    std::string fmt;
    auto put32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [](std::string& s, std::uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    fmt += "fmt ";
    put32(fmt, 16);
    put16(fmt, 1);      // PCM
    put16(fmt, 1);      // mono
    put32(fmt, 8000);   // samples a second
    put32(fmt, 16000);  // bytes a second
    put16(fmt, 2);
    put16(fmt, 16);
    std::string body = "WAVE" + fmt + "data";
    put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

HttpTestServer::Response Answer(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {})
{
    HttpTestServer::Response response;
    response.status = status;
    response.reason = status == 200 ? "OK" : "Status";
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

// A listener that answers every connection with fixed bytes (or, with `silent`, never answers
// and keeps the connection open until it is destroyed).
class RawServer {
public:
    RawServer(std::string reply, bool silent) : mReply(std::move(reply)), mSilent(silent)
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        mListener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int length = sizeof address;
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        listen(mListener, 8);
        mThread = std::thread([this] { Serve(); });
    }
    ~RawServer()
    {
        mStop = true;
        closesocket(mListener);
        mThread.join();
        for (SOCKET s : mHeld) closesocket(s);
        WSACleanup();
    }
    unsigned short Port() const { return mPort; }
    int Connections() const { return mConnections; }

private:
    void Serve()
    {
        while (!mStop) {
            SOCKET const client = accept(mListener, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            ++mConnections;
            if (mSilent) {
                mHeld.push_back(client);
                continue;
            }
            char buffer[2048];
            recv(client, buffer, sizeof buffer, 0);
            send(client, mReply.data(), static_cast<int>(mReply.size()), 0);
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }

    std::string mReply;
    bool mSilent;
    SOCKET mListener = INVALID_SOCKET;
    unsigned short mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::vector<SOCKET> mHeld;
    std::thread mThread;
};

class SpokenWordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mServer.Listening());
        mList = std::make_unique<VListBox>(mOwner.Handle(), kListId, mModules.manager(), false, &mOwner, mFolder.Path());
        ASSERT_TRUE(mList->ListBox());
        mList->ListBox()->SetPlayer(std::make_unique<RecordingPlayer>(mPlayed));
        SetBase(L"http://127.0.0.1:" + std::to_wstring(mServer.Port()) + L"/tts/");
    }
    void TearDown() override
    {
        mList.reset();
        QWSpokenWordCache::SetTimeout(30000);
    }
    void SetBase(std::wstring const& base)
    {
        qwstring url;
        ToQWString(base, url);
        mList->ListBox()->setTTSURL(url);
    }
    void Play(char const* path) { mList->ListBox()->playTTS(qwstring("unused"), qwstring(path)); }
    bool WaitForAnswer(unsigned timeoutMs = 10000)
    {
        return classlib_test::PumpUntil([&] { return !mList->ListBox()->SpokenWords().Pending(); }, timeoutMs);
    }
    std::wstring Cached(std::wstring const& relative) { return mFolder.Path() + L"\\tts\\" + relative; }
    void Store(std::wstring const& relative, std::string const& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(Cached(relative)).parent_path());
        std::ofstream(std::filesystem::path(Cached(relative)), std::ios::binary) << bytes;
    }
    // The files (not folders) under the program folder.
    std::vector<std::wstring> Files()
    {
        std::vector<std::wstring> files;
        for (std::wstring const& name : FolderTree(mFolder.Path()))
            if (!std::filesystem::is_directory(std::filesystem::path(mFolder.Path() + L"/" + name))) files.push_back(name);
        return files;
    }

    ListBoxModules mModules;
    RecordingOwner& mOwner = SharedOwner();
    TempFolder mFolder;
    HttpTestServer mServer;
    std::shared_ptr<RecordingPlayer::Log> mPlayed = std::make_shared<RecordingPlayer::Log>();
    std::unique_ptr<VListBox> mList;
};

TEST_F(SpokenWordTest, ACachedWordPlaysWithoutARequest)
{
    Store(L"en\\house.wav", WaveBytes());
    Play("en/house");
    ASSERT_EQ(mPlayed->played.size(), 1u);
    EXPECT_EQ(mPlayed->played[0], Cached(L"en\\house.wav"));
    EXPECT_FALSE(mList->ListBox()->SpokenWords().Pending());
    EXPECT_TRUE(mServer.Requests().empty());
}

TEST_F(SpokenWordTest, AMissingWordIsFetchedOnceStoredAndPlayed)
{
    mServer.Route("/tts/en/house", Answer(200, WaveBytes()));
    Play("en/house");
    EXPECT_TRUE(mList->ListBox()->SpokenWords().Pending());
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_EQ(mServer.Requests().size(), 1u);
    EXPECT_EQ(mServer.Requests()[0].rfind("GET /tts/en/house HTTP/1.1", 0), 0u) << mServer.Requests()[0];
    ASSERT_EQ(mPlayed->played.size(), 1u);
    EXPECT_EQ(mPlayed->played[0], Cached(L"en\\house.wav"));
    EXPECT_EQ(Files(), (std::vector<std::wstring>{L"tts/en/house.wav"}));
    std::ifstream stored(std::filesystem::path(Cached(L"en\\house.wav")), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), WaveBytes());

    Play("en/house");
    EXPECT_EQ(mServer.Requests().size(), 1u);
    EXPECT_EQ(mPlayed->played.size(), 2u);
    EXPECT_GE(mPlayed->closes, 2);  // every click stops what played
}

TEST_F(SpokenWordTest, AWordWithoutAFolderLiesInTheCacheItself)
{
    mServer.Route("/tts//word", Answer(200, WaveBytes()));
    Play("word");
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_EQ(mServer.Requests().size(), 1u);
    EXPECT_EQ(Files(), (std::vector<std::wstring>{L"tts/word.wav"}));
}

TEST_F(SpokenWordTest, HostileAnswersAreNeitherPlayedNorStored)
{
    std::string const wave = WaveBytes();
    struct Case {
        char const* name;
        HttpTestServer::Response response;
    } const cases[] = {
        {"not found", Answer(404, "missing")},
        {"server error", Answer(500, wave)},
        {"an HTML page with 200", Answer(200, "<html><body>Not here</body></html>")},
        {"a redirect loop", Answer(302, "", {{"Location", "/tts/en/hostile"}})},
        {"a WAV head alone", Answer(200, wave.substr(0, 8))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        mServer.Route("/tts/en/hostile", c.response);
        classlib_test::RecordingSink sink;
        Play("en/hostile");
        ASSERT_TRUE(WaitForAnswer());
        EXPECT_TRUE(mPlayed->played.empty());
        EXPECT_TRUE(Files().empty());
        EXPECT_TRUE(sink.Messages().empty());
    }
    EXPECT_EQ(mServer.Requests().size(), std::size(cases));
}

TEST_F(SpokenWordTest, ABodyShortOfItsLengthIsThrownAway)
{
    std::string const wave = WaveBytes();
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(wave.size() + 100) +
                         "\r\nConnection: close\r\n\r\n" + wave,
                     false);
    SetBase(L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/");
    Play("en/short");
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_TRUE(mPlayed->played.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(SpokenWordTest, ASilentServerNeitherHangsTheListNorStoresAnything)
{
    QWSpokenWordCache::SetTimeout(1500);
    RawServer server("", true);
    SetBase(L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/");
    DWORD const start = GetTickCount();
    Play("en/silent");
    EXPECT_LT(GetTickCount() - start, 500u) << "the click waited for the server";
    EXPECT_TRUE(mList->ListBox()->SpokenWords().Pending());
    // The list answers at once meanwhile, and shows the wait cursor.
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(mList->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(mList->Handle()),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), SMTO_NORMAL, 500, &answer),
              0);
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
    // The bound ends the download.
    ASSERT_TRUE(WaitForAnswer(15000));
    EXPECT_TRUE(mPlayed->played.empty());
    EXPECT_TRUE(Files().empty());
    answer = 0;
    SendMessageTimeoutW(mList->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(mList->Handle()),
                        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), SMTO_NORMAL, 500, &answer);
    EXPECT_EQ(answer, 0u);
}

TEST_F(SpokenWordTest, OfTwoQuickClicksOnlyTheNewerPlays)
{
    mServer.Route("/tts/en/first", Answer(200, WaveBytes()));
    mServer.Route("/tts/en/second", Answer(200, WaveBytes()));
    Play("en/first");
    Play("en/second");
    ASSERT_TRUE(WaitForAnswer());
    // The first answer may come later than the second: wait for both files.
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return Files().size() == 2; }));
    Pump(100);
    ASSERT_EQ(mPlayed->played.size(), 1u);
    EXPECT_EQ(mPlayed->played[0], Cached(L"en\\second.wav"));
}

TEST_F(SpokenWordTest, ADestroyedListDropsItsAnswer)
{
    QWSpokenWordCache::SetTimeout(1000);
    RawServer server("", true);
    SetBase(L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/");
    Play("en/late");
    mList.reset();
    Pump(1500);
    EXPECT_TRUE(mPlayed->played.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(SpokenWordTest, UnsafePathsAskNothingAndMakeNoFolder)
{
    for (char const* path : {"a/../x", "a\\..\\x", "C:x", "x?y", "", "../x", "a/", "en/x*", "en/<x>", "a//x",
                             "en/x\x01y"}) {
        SCOPED_TRACE(path);
        Play(path);
        EXPECT_FALSE(mList->ListBox()->SpokenWords().Pending());
        EXPECT_TRUE(FolderTree(mFolder.Path()).empty());
    }
    Pump(100);
    EXPECT_TRUE(mServer.Requests().empty());
    EXPECT_TRUE(mPlayed->played.empty());
}

TEST_F(SpokenWordTest, WithoutABaseAddressNothingIsAsked)
{
    SetBase(L"");
    Play("en/house");
    Pump(100);
    EXPECT_FALSE(mList->ListBox()->SpokenWords().Pending());
    EXPECT_TRUE(mServer.Requests().empty());
    EXPECT_TRUE(FolderTree(mFolder.Path()).empty());
}

TEST(SpokenWordPlaces, PathsBecomeAddressAndCacheFile)
{
    QWSpokenWordPlaces places;
    ASSERT_TRUE(QWSpokenWordPlacesFor(L"en/us/house", L"http://h/base/", L"C:/Program/Sorvo", L"tts", places));
    EXPECT_EQ(places.url, L"http://h/base/en/us/house");
    EXPECT_EQ(places.folder, L"tts\\en\\us");
    EXPECT_EQ(places.localFile, L"C:\\Program\\Sorvo\\tts\\en\\us\\house.wav");
    ASSERT_TRUE(QWSpokenWordPlacesFor(L"house", L"", L"C:\\P", L"tts", places));
    EXPECT_EQ(places.url, L"");
    EXPECT_EQ(places.localFile, L"C:\\P\\tts\\house.wav");
    EXPECT_FALSE(QWSpokenWordPlacesFor(L"house", L"http://h/", L"C:\\P", L"", places));
}

TEST(SpokenWordPlaces, DeviceNamesAndFragmentsAreRefusedInEveryComponent)
{
    struct Case {
        wchar_t const* path;
        wchar_t const* cacheName;
        bool accepted;
    };
    Case const cases[] = {
        {L"COM1", L"tts", false},       {L"en/nul", L"tts", false},       {L"en/CON.wav", L"tts", false},
        {L"lpt1.txt", L"tts", false},   {L"aux/house", L"tts", false},    {L"en/Prn /house", L"tts", false},
        {L"en/us/com9", L"tts", false}, {L"house", L"NUL", false},        {L"en/ho#use", L"tts", false},
        {L"#/house", L"tts", false},    {L"house", L"t#s", false},        {L"en/conch", L"tts", true},
        {L"en/com10", L"tts", true},    {L"nullify/house", L"tts", true}, {L"lpt/com", L"tts", true},
        {L"en/us/console.x", L"tts", true},
        // Superscript one to three are port numbers as well; other superscripts are not.
        {L"COM\u00B9", L"tts", false},  {L"en/lpt\u00B2.wav", L"tts", false}, {L"Com\u00B3 /house", L"tts", false},
        {L"house", L"LPT\u00B9", false}, {L"en/com\u2074", L"tts", true},      {L"en/com\u00B9\u00B2", L"tts", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.path, c.path + std::wcslen(c.path)));
        QWSpokenWordPlaces places;
        EXPECT_EQ(QWSpokenWordPlacesFor(c.path, L"http://h/", L"C:\\P", c.cacheName, places), c.accepted);
        EXPECT_EQ(places.localFile.empty(), !c.accepted);
    }
}

TEST(SpokenWordHead, OnlyRiffWaveCounts)
{
    std::string const wave = WaveBytes();
    EXPECT_TRUE(QWIsWaveHead(wave.data(), wave.size()));
    EXPECT_FALSE(QWIsWaveHead(wave.data(), 11));
    EXPECT_FALSE(QWIsWaveHead("RIFF\0\0\0\0AVI ", 12));
    EXPECT_FALSE(QWIsWaveHead("<html><body>", 12));
}

// The program's player once, for its window: a hidden child of the list, closed by the next play
// and by the list's end, and never a box (Wine may have no sound device here).
TEST(MediaWindowPlayer, PlaysInAHiddenChildThatTheNextPlayAndTheListClose)
{
    RecordingOwner& owner = SharedOwner();
    ListBoxModules modules;
    TempFolder folder;
    std::wstring const file = folder.Path() + L"\\word.wav";
    std::ofstream(std::filesystem::path(file), std::ios::binary) << WaveBytes();
    classlib_test::RecordingSink sink;
    HWND first = nullptr;
    {
        VListBox list(owner.Handle(), kListId, modules.manager(), false, &owner, folder.Path());
        auto player = std::make_unique<QWMediaWindowPlayer>();
        QWMediaWindowPlayer* const raw = player.get();
        list.ListBox()->SetPlayer(std::move(player));
        raw->Play(list.Handle(), file);
        first = raw->Window();
        if (!first) {
            // Wine's media window refused the file (no sound device): nothing is left open.
            EXPECT_EQ(GetWindow(list.Handle(), GW_CHILD), nullptr);
            GTEST_SKIP() << "the media window did not open here; the refusal left nothing behind";
        }
        EXPECT_EQ(GetParent(first), list.Handle());
        EXPECT_FALSE(IsWindowVisible(first));
        raw->Play(list.Handle(), file);
        EXPECT_FALSE(IsWindow(first));
        first = raw->Window();
        EXPECT_TRUE(IsWindow(first));
    }
    EXPECT_FALSE(IsWindow(first));
    Pump(100);
    EXPECT_TRUE(sink.Messages().empty());
}

// A forgotten media window (its parent is going) is never touched again.
TEST(MediaWindowPlayer, AForgottenWindowIsNotClosed)
{
    RecordingOwner& owner = SharedOwner();
    TempFolder folder;
    std::wstring const file = folder.Path() + L"\\word.wav";
    std::ofstream(std::filesystem::path(file), std::ios::binary) << WaveBytes();
    QWMediaWindowPlayer player;
    player.Play(owner.Handle(), file);
    HWND const window = player.Window();
    if (!window) GTEST_SKIP() << "the media window did not open here";
    player.Forget();
    player.Close();
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

}  // namespace
