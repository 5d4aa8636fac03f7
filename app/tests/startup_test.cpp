// Start-up and shutdown in the test process: the program folder, the module scan, the engine's
// assertion box, the credits command, and whole start-ups with a recording toolkit table.
#include "startup_test_support.h"

#include "capture_test_support.h"
#include "qwapp.h"
#include "qwdoc.h"
#include "qwhelp.h"
#include "qwhotkeycapture.h"
#include "qwlocalized.h"
#include "qwstartup.h"
#include "vlistbox.h"

#include "classlib/strings.h"
#include "qwassert.h"
#include "qwdatamanager.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <functional>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

using frame_test::FrameTest;
using frame_test::SkinCalls;
using startup_test::ModuleNames;
using startup_test::PutFile;
using startup_test::RefusedText;
using startup_test::TempFolder;

namespace {

constexpr char kAnswerYesArgument[] = "--assertion-answered-yes";

template <typename Messages>
std::vector<std::wstring> Texts(Messages const& messages)
{
    std::vector<std::wstring> texts;
    for (auto const& message : messages) texts.push_back(message.text);
    return texts;
}

bool Exists(std::wstring const& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ---- The program folder ----

TEST(ProgramFolder, IsThePathUpToItsLastBackslash)
{
    struct Case {
        wchar_t const* path;
        wchar_t const* folder;
    } const cases[] = {
        {L"C:\\Program Files\\Sorvo\\Sorvo.exe", L"C:\\Program Files\\Sorvo"},
        {L"C:\\Sorvo.exe", L"C:"},
        {L"Sorvo.exe", L""},
        {L"C:\\a\\\\\\b.exe", L"C:\\a"},
        {L"C:\\a/\\b.exe", L"C:\\a"},
        {L"\\\\server\\share\\Sorvo.exe", L"\\\\server\\share"},
        {L"  C:\\Sorvo\\Sorvo.exe", L"C:\\Sorvo"},
        {L"", L""},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(ProgramFolderFromModulePath(c.path), c.folder) << std::string(c.path, c.path + wcslen(c.path));
    }
}

// A reader that behaves as GetModuleFileNameW does on older systems: a path that does not fit
// is cut to the buffer, unterminated, and the buffer's size is answered.
struct OldSystemReader {
    std::wstring path;
    std::vector<DWORD> sizes;
    DWORD operator()(wchar_t* buffer, DWORD size)
    {
        sizes.push_back(size);
        DWORD const copied = std::min<DWORD>(size, static_cast<DWORD>(path.size()));
        std::copy(path.begin(), path.begin() + copied, buffer);
        if (copied < size) buffer[copied] = L'\0';
        return copied;
    }
};

TEST(ProgramFolder, ALongPathIsReadWholeByGrowingTheBuffer)
{
    OldSystemReader reader;
    reader.path = L"C:\\" + std::wstring(280, L'd') + L"\\Sorvo.exe";
    ASSERT_EQ(reader.path.size(), 293u);
    std::wstring const read = ReadModulePath(std::ref(reader), 4);
    EXPECT_EQ(read, reader.path);
    EXPECT_EQ(reader.sizes, (std::vector<DWORD>{4, 8, 16, 32, 64, 128, 256, 512}));
    EXPECT_EQ(ProgramFolderFromModulePath(read), L"C:\\" + std::wstring(280, L'd'));

    OldSystemReader exact;  // exactly as long as the buffer: cut, as far as the reader can tell
    exact.path = L"C:\\abc.exe";
    EXPECT_EQ(ReadModulePath(std::ref(exact), 10), exact.path);
    EXPECT_EQ(exact.sizes, (std::vector<DWORD>{10, 20}));
}

TEST(ProgramFolder, AFailedOrEndlessReadGivesNothing)
{
    EXPECT_EQ(ReadModulePath([](wchar_t*, DWORD) -> DWORD { return 0; }), L"");
    int calls = 0;
    EXPECT_EQ(ReadModulePath([&calls](wchar_t*, DWORD size) {
                  ++calls;
                  return size;
              }),
              L"");
    EXPECT_LE(calls, 8);  // 260 doubled up to 32,767, then given up
}

// ---- The module scan ----

class ScanTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        user_ = startup_test::ClearUserModules();
        program_ = root_.Path() + L"\\program";
        CreateDirectoryW(program_.c_str(), nullptr);
        theApp.SetProgramFolder(program_);
        data_ = QWDataManager::create();
        ASSERT_NE(data_, nullptr);
        theApp.SetDataManager(data_);
    }
    void TearDown() override
    {
        theApp.SetDataManager(nullptr);
        delete data_;
        theApp.SetProgramFolder(L"");
        startup_test::ClearUserModules();
        FrameTest::TearDown();
    }
    std::vector<std::wstring> Scan()
    {
        QWDoc document;
        EXPECT_TRUE(document.OnOpenDocument(L"nothing.qwd"));
        EXPECT_FALSE(document.OnNewDocument());
        return ModuleNames(program_);
    }

    TempFolder root_{L"scan"};
    std::wstring program_;
    std::wstring user_;
    QWDataManager* data_ = nullptr;
};

TEST_F(ScanTest, GoodModulesOfBothFoldersAreRegisteredSilently)
{
    PutFile(program_, L"en-fr.qwd", startup_test::EnglishFrenchModule());
    PutFile(user_, L"de-en.qwd", startup_test::GermanEnglishModule());
    std::vector<std::wstring> const modules = Scan();
    EXPECT_EQ(modules, (std::vector<std::wstring>{L"en-fr.qwd 1-2 program", L"de-en.qwd 1-4 user"}));
    EXPECT_EQ(data_->getPlatform(), 3u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScanTest, RefusedFilesAreNamedInOneMessageAndTheScanGoesOn)
{
    std::vector<unsigned char> const& good = startup_test::EnglishFrenchModule();
    std::vector<unsigned char> noise(4096);
    uint32_t seed = 12345;
    for (unsigned char& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    struct Bad {
        wchar_t const* name;
        std::vector<unsigned char> bytes;
    } const bad[] = {
        {L"empty.qwd", {}},
        {L"cut.qwd", std::vector<unsigned char>(good.begin(), good.begin() + 40)},
        {L"noise.qwd", noise},
        {L"old.qwd", {0xC0, 0xC0, 0xFF, 0xEE, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {L"bad.qwc", noise},
    };
    for (Bad const& file : bad) PutFile(program_, file.name, file.bytes);
    PutFile(program_, L"good.qwd", good);
    PutFile(program_, L"fr.qwc", startup_test::FrenchConjugationModule());

    std::vector<std::wstring> const modules = Scan();
    EXPECT_EQ(modules, (std::vector<std::wstring>{L"good.qwd 1-2 program"}));
    QWList<QWModuleType> conjugation;
    data_->getConjugationModuleList(conjugation);
    EXPECT_EQ(conjugation.size(), 1u);

    // One message names every refused file, in the order the scan met them.
    ASSERT_EQ(messages.size(), 1u);
    std::wstring const text = messages[0].text;
    EXPECT_EQ(text.rfind(L"5 files could not be opened", 0), 0u) << std::string(text.begin(), text.end());
    for (Bad const& file : bad)
        EXPECT_NE(text.find(std::wstring(L"\n") + file.name), std::wstring::npos) << file.name;
    EXPECT_EQ(RefusedText(L"a.qwd"),
              L"The file \"a.qwd\" could not be opened, either because it is an invalid dictionary file, or "
              L"because of a Windows system error.");
}

TEST_F(ScanTest, FoldersAndLongerExtensionsAreNotModules)
{
    CreateDirectoryW((program_ + L"\\dictionaries").c_str(), nullptr);
    CreateDirectoryW((program_ + L"\\dictionaries\\dir.qwd").c_str(), nullptr);
    CreateDirectoryW((program_ + L"\\dictionaries\\dir.qwc").c_str(), nullptr);
    PutFile(program_, L"x.qwdx", startup_test::EnglishFrenchModule());
    PutFile(program_, L"y.qwcc", {1, 2, 3});
    PutFile(program_, L"UPPER.QWD", startup_test::GermanEnglishModule());
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"UPPER.QWD 1-4 program"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScanTest, AModuleInstalledInBothFoldersIsTakenOnceFromTheProgramFolder)
{
    PutFile(program_, L"en-fr.qwd", startup_test::EnglishFrenchModule());
    PutFile(user_, L"EN-FR.qwd", startup_test::EnglishFrenchModule());
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"en-fr.qwd 1-2 program"}));

    // Another file of the same name (a newer download) is offered too, after the program's.
    PutFile(user_, L"en-fr.qwd", startup_test::GermanEnglishModule());
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"en-fr.qwd 1-2 program", L"EN-FR.qwd 1-4 user"}));
}

TEST_F(ScanTest, APerUserFolderThatIsTheProgramFolderIsScannedOnce)
{
    theApp.SetProgramFolder(user_);
    PutFile(user_, L"broken.qwd", {1, 2, 3, 4});
    PutFile(user_, L"en-fr.qwd", startup_test::EnglishFrenchModule());
    QWDoc document;
    document.ResetAndScanModules();
    EXPECT_EQ(data_->getNModules(), 1u);
    // The scan itself shows nothing; the message comes when the caller asks for it, once.
    EXPECT_TRUE(messages.empty());
    document.ShowRefusedModules();
    document.ShowRefusedModules();
    EXPECT_EQ(Texts(messages), (std::vector<std::wstring>{RefusedText(L"broken.qwd")}));
}

TEST_F(ScanTest, NothingAnywhereIsASilentEmptyEngine)
{
    EXPECT_TRUE(Scan().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScanTest, EveryScanStartsFromAnEmptyEngine)
{
    PutFile(program_, L"en-fr.qwd", startup_test::EnglishFrenchModule());
    PutFile(program_, L"de-en.qwd", startup_test::GermanEnglishModule());
    EXPECT_EQ(Scan().size(), 2u);
    ASSERT_TRUE(DeleteFileW((program_ + L"\\dictionaries\\de-en.qwd").c_str()));
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"en-fr.qwd 1-2 program"}));
}

TEST_F(ScanTest, TheSpeechCacheOfTheProgramFolderGoesWithTheDocument)
{
    std::wstring const tts = program_ + L"\\tts";
    CreateDirectoryW(tts.c_str(), nullptr);
    PutFile(tts, L"word.mp3", {1, 2, 3});
    ASSERT_TRUE(Exists(tts + L"\\dictionaries\\word.mp3"));
    { QWDoc document; }
    EXPECT_FALSE(Exists(tts));
    { QWDoc document; }  // a missing folder is fine, and silent
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScanTest, AnEmptyProgramFolderDeletesAndScansNothing)
{
    // The current drive's root is the temporary folder's drive for this test.
    wchar_t previous[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(root_.Path().c_str()));
    std::wstring const rootTts = root_.Path().substr(0, 2) + L"\\tts";
    bool const made = CreateDirectoryW(rootTts.c_str(), nullptr) != 0;
    PutFile(root_.Path().substr(0, 2), L"root.qwd", {1, 2, 3});  // a refused file at the root
    theApp.SetProgramFolder(L"");
    std::vector<std::wstring> modules;
    {
        QWDoc document;
        document.ResetAndScanModules();
        modules = ModuleNames(L"-");
    }
    EXPECT_TRUE(Exists(rootTts));
    EXPECT_TRUE(modules.empty());
    EXPECT_TRUE(messages.empty());
    if (made) RemoveDirectoryW(rootTts.c_str());
    DeleteFileOrRecycle(root_.Path().substr(0, 2) + L"\\dictionaries", true);
    SetCurrentDirectoryW(previous);
}

// ---- The engine's assertion box ----

struct BoxRecord {
    std::wstring text;
    std::wstring caption;
    UINT style = 0;
    HWND owner = nullptr;
};

TEST(AssertionBox, AsksWhetherToQuitAndNoGoesOn)
{
    ForgetShownAssertions();
    std::vector<BoxRecord> boxes;
    classlib::ScopedMessageSink sink([&boxes](classlib::ModalMessage const& m) {
        boxes.push_back({m.text, m.caption, m.style, m.owner});
        return IDNO;
    });
    QWAssertionBox("index < size", "qwlist.cpp", 42);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Assertion (qwlist.cpp, line 42): index < size\r\nDo you want to quit Sorvo now?");
    EXPECT_EQ(boxes[0].caption, L"Sorvo");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_YESNO));
    QWAssertionBox("a", "b", 1);  // the box is free again
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(AssertionBox, AReportWhileTheBoxIsUpShowsNoSecondBox)
{
    ForgetShownAssertions();
    int boxes = 0;
    classlib::ScopedMessageSink sink([&boxes](classlib::ModalMessage const&) {
        ++boxes;
        QWAssertionBox("again", "paint.cpp", 7);  // a paint under the box meets the same fault
        std::thread other([] { QWAssertionBox("other", "thread.cpp", 8); });
        other.join();
        return IDNO;
    });
    QWAssertionBox("first", "paint.cpp", 6);
    EXPECT_EQ(boxes, 1);
}

TEST(AssertionBox, AWorkerThreadsReportHasNoOwner)
{
    ForgetShownAssertions();
    std::vector<BoxRecord> boxes;
    std::mutex lock;
    classlib::ScopedMessageSink sink([&](classlib::ModalMessage const& m) {
        std::lock_guard<std::mutex> guard(lock);
        boxes.push_back({m.text, m.caption, m.style, m.owner});
        return IDNO;
    });
    std::thread worker([] { QWAssertionBox("worker", "download.cpp", 3); });
    worker.join();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, L"Assertion (download.cpp, line 3): worker\r\nDo you want to quit Sorvo now?");
}

TEST(AssertionBox, AReportIsShownOncePerRun)
{
    ForgetShownAssertions();
    std::vector<std::wstring> shown;
    classlib::ScopedMessageSink sink([&shown](classlib::ModalMessage const& m) {
        shown.push_back(m.text);
        return IDNO;
    });
    // The same check met again and again, as on every row of a damaged module, asks once; the
    // file and line name the report, whatever the expression says.
    for (int i = 0; i < 5; ++i) QWAssertionBox("nBytes == uncompressedBlockSize", "qwsegment.cpp", 271);
    QWAssertionBox("another text", "qwsegment.cpp", 271);
    QWAssertionBox("nBytes == uncompressedBlockSize", "qwsegment.cpp", 272);
    QWAssertionBox("nBytes == uncompressedBlockSize", "qwd.cpp", 271);
    std::thread other([] { QWAssertionBox("nBytes == uncompressedBlockSize", "qwsegment.cpp", 271); });
    other.join();
    EXPECT_EQ(shown, (std::vector<std::wstring>{
                         L"Assertion (qwsegment.cpp, line 271): nBytes == uncompressedBlockSize\r\nDo you want to quit Sorvo now?",
                         L"Assertion (qwsegment.cpp, line 272): nBytes == uncompressedBlockSize\r\nDo you want to quit Sorvo now?",
                         L"Assertion (qwd.cpp, line 271): nBytes == uncompressedBlockSize\r\nDo you want to quit Sorvo now?"}));
    // A report met while another's box was up was not shown: it asks the next time.
    shown.clear();
    classlib::ScopedMessageSink nested([&shown](classlib::ModalMessage const& m) {
        shown.push_back(m.text);
        if (shown.size() == 1) QWAssertionBox("under", "paint.cpp", 9);
        return IDNO;
    });
    QWAssertionBox("over", "paint.cpp", 8);
    QWAssertionBox("under", "paint.cpp", 9);
    EXPECT_EQ(shown.size(), 2u);
}

// What the program's windows get while the box is up, from a stand-in for the box's message loop:
// a window of the program records every message it is handed.
std::vector<UINT> gHandled;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
    }
    if (message == WM_PAINT || message == WM_TIMER || message == WM_HOTKEY || message == WM_KEYDOWN ||
        message == WM_MOUSELEAVE || message == WM_NCMOUSELEAVE || message >= WM_APP)
        gHandled.push_back(message);
    if (message == VListBox::kSearchSliceMessage) return 7;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeRecordingWindow(wchar_t const* className, HWND parent, bool visible = true)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &RecordingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    DWORD const style = (parent ? WS_CHILD : WS_POPUP) | (visible ? WS_VISIBLE : 0);
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, L"", style, parent ? 0 : -2000,
                           parent ? 0 : -2000, 60, 40, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void PumpFor(DWORD milliseconds)
{
    DWORD const start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

// Serves the thread's messages until done is set. A worker blocked in SendMessage to this thread
// is answered only while it pumps: joining it after a pump of fixed length would hang whenever
// the worker had not sent yet.
void PumpUntil(std::atomic<bool> const& done)
{
    while (!done.load()) PumpFor(5);
}

TEST(AssertionBox, TheProgramsWindowsWaitWhileTheBoxIsUp)
{
    ForgetShownAssertions();
    HWND const frame = MakeRecordingWindow(L"SorvoBoxGuardFrame", nullptr);
    HWND const view = MakeRecordingWindow(L"SorvoBoxGuardView", frame);
    ASSERT_TRUE(frame && view);
    PumpFor(20);
    gHandled.clear();

    std::vector<UINT> underTheBox;
    LRESULT sliceAnswer = 0;
    classlib::ScopedMessageSink sink([&](classlib::ModalMessage const&) {
        // The box's own window, made while it is up, is served as usual.
        HWND const box = MakeRecordingWindow(L"SorvoBoxGuardBox", nullptr, false);
        PostMessageW(box, WM_APP + 2, 0, 0);
        // What would start engine work in the program's windows.
        PostMessageW(view, WM_APP + 1, 11, 0);
        // The pointer moved onto the box: the system says so once to what was hovered.
        PostMessageW(view, WM_MOUSELEAVE, 0, 0);
        PostMessageW(frame, WM_NCMOUSELEAVE, 0, 0);
        PostMessageW(frame, WM_KEYDOWN, 'A', 0);
        PostMessageW(frame, WM_HOTKEY, 1, 0);
        SetTimer(view, 5, 1, nullptr);
        InvalidateRect(view, nullptr, TRUE);
        std::atomic<bool> held{false};
        std::thread worker([&] {
            sliceAnswer = SendMessageW(view, VListBox::kSearchSliceMessage, 0, 0);
            held = true;
        });
        PumpUntil(held);
        worker.join();
        PumpFor(20);  // the timer comes due meanwhile: its messages go nowhere
        underTheBox = gHandled;
        gHandled.clear();
        DestroyWindow(box);
        // Posted after the box's loop took its last message, while the box goes away.
        PostMessageW(view, WM_APP + 3, 0, 0);
        return IDNO;
    });
    QWAssertionBox("index < size", "qwlistbox.cpp", 77);

    // Under the box only the box's window got its message; the slice was answered "held"
    // without the view's procedure.
    EXPECT_EQ(underTheBox, (std::vector<UINT>{WM_APP + 2}));
    EXPECT_EQ(sliceAnswer, VListBox::kSearchSliceHeld);
    // After it: the posted message again, the paint, the timer; input was dropped.
    PumpFor(60);
    KillTimer(view, 5);
    auto const got = [](UINT message) { return std::count(gHandled.begin(), gHandled.end(), message); };
    EXPECT_EQ(got(WM_APP + 1), 1);
    // In the order they were posted: the later message does not overtake the ones held back, the
    // pointer's leave messages among them.
    std::vector<UINT> posted;
    std::copy_if(gHandled.begin(), gHandled.end(), std::back_inserter(posted), [](UINT message) {
        return message == WM_APP + 1 || message == WM_APP + 3 || message == WM_MOUSELEAVE ||
               message == WM_NCMOUSELEAVE;
    });
    EXPECT_EQ(posted, (std::vector<UINT>{WM_APP + 1, WM_MOUSELEAVE, WM_NCMOUSELEAVE, WM_APP + 3}));
    EXPECT_GE(got(WM_PAINT), 1);
    EXPECT_GE(got(WM_TIMER), 1);
    EXPECT_EQ(got(WM_KEYDOWN), 0);
    EXPECT_EQ(got(WM_HOTKEY), 0);
    // A slice sent now runs again.
    gHandled.clear();
    std::atomic<bool> answered{false};
    std::thread worker([&] {
        sliceAnswer = SendMessageW(view, VListBox::kSearchSliceMessage, 0, 0);
        answered = true;
    });
    PumpUntil(answered);
    worker.join();
    EXPECT_EQ(sliceAnswer, 7);
    DestroyWindow(frame);
    for (wchar_t const* name : {L"SorvoBoxGuardFrame", L"SorvoBoxGuardView", L"SorvoBoxGuardBox"})
        UnregisterClassW(name, GetModuleHandleW(nullptr));
}

TEST_F(FrameTest, AToolbarButtonHoveredWhenTheBoxComesUpIsNotHotAfterIt)
{
    ForgetShownAssertions();
    QWFrame* frame = MakeFrame();
    HWND const toolbar = frame->GetToolBar().Handle();
    ASSERT_NE(toolbar, nullptr);
    RECT button{};
    ASSERT_TRUE(SendMessageW(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button)));
    SendMessageW(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    ASSERT_EQ(SendMessageW(toolbar, TB_GETHOTITEM, 0, 0), 0);
    // The pointer is not really there: the system's own tracking is ended, so that the only
    // leave is the one below, which the system posts as the pointer moves onto the box.
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_CANCEL | TME_LEAVE, toolbar, 0};
    TrackMouseEvent(&cancel);

    LRESULT hotUnderTheBox = -2;
    classlib::ScopedMessageSink sink([&](classlib::ModalMessage const&) {
        PostMessageW(toolbar, WM_MOUSELEAVE, 0, 0);
        PumpFor(20);
        hotUnderTheBox = SendMessageW(toolbar, TB_GETHOTITEM, 0, 0);
        return IDNO;
    });
    QWAssertionBox("hovered", "toolbar.cpp", 5);
    PumpFor(20);
    EXPECT_EQ(hotUnderTheBox, 0);  // nothing reached the toolbar under the box
    EXPECT_EQ(SendMessageW(toolbar, TB_GETHOTITEM, 0, 0), -1);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST(AssertionBox, YesEndsTheProcessWithCodeOne)
{
    wchar_t self[MAX_PATH + 1] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " +
                           std::wstring(kAnswerYesArgument, kAnswerYesArgument + sizeof kAnswerYesArgument - 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    DWORD const waited = WaitForSingleObject(process.hProcess, 60000);  // a hang guard
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(code, 1u);
}

// ---- The credits command ----

TEST_F(FrameTest, CreditsShowForTheAccessPhraseOnly)
{
    std::wstring const phrase = classlib::LoadResourceString(kQWStrAccessPhrase);
    ASSERT_FALSE(phrase.empty());
    QWFrame* frame = MakeFrame();
    ASSERT_NE(View(frame), nullptr);
    std::wstring upper = phrase;
    CharUpperW(&upper[0]);
    for (std::wstring const& other : {std::wstring(), phrase.substr(1), phrase + L" ", upper}) {
        View(frame)->searchText = other;
        SendMessageW(frame->Handle(), WM_COMMAND, kQWCmdCredits, 0);
    }
    EXPECT_TRUE(messages.empty());
    View(frame)->searchText = phrase;
    SendMessageW(frame->Handle(), WM_COMMAND, kQWCmdCredits, 0);
    EXPECT_EQ(Texts(messages), (std::vector<std::wstring>{classlib::LoadResourceString(kQWStrCreditsName),
                                                          classlib::LoadResourceString(kQWStrCredits)}));
    EXPECT_TRUE(DestroyFrame(frame));
}

// ---- Whole start-ups ----

class StartupTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        startup_test::ClearUserModules();
        program_ = root_.Path() + L"\\program";
        PutFile(program_, L"en-fr.qwd", startup_test::EnglishFrenchModule());
        PutFile(program_, L"de-en.qwd", startup_test::GermanEnglishModule());
        std::wstring const help = program_ + L"\\sorvohelp.chm";
        CloseHandle(CreateFileW(help.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        SetStartupProgramFolder(program_);
        SetStartupViewFactory([] { return std::make_unique<frame_test::FakeView>(); });
        SetHelpViewer([this](std::wstring const& address) {
            helpShown.push_back(address);
            return static_cast<HWND>(nullptr);
        });
        GetCurrentDirectoryW(MAX_PATH, previousFolder_);
        SetCurrentDirectoryW(root_.Path().c_str());  // no skin.smf here
    }
    void TearDown() override
    {
        SetCurrentDirectoryW(previousFolder_);
        SetHelpViewer(nullptr);
        SetStartupViewFactory(nullptr);
        SetStartupServices(QWStartupServices());
        SetStartupProgramFolder(L"");
        theApp.SetProgramFolder(L"");
        startup_test::ClearUserModules();
        FrameTest::TearDown();
    }
    // The program's shutdown: the frame goes first (and with it its workers), then ExitInstance.
    int Shutdown()
    {
        if (classlib::Window* const main = theApp.MainWindow()) DestroyWindow(main->Handle());
        Pump();
        TakeQuits();
        return theApp.ExitInstance();
    }
    void SetSetting(UINT id, int value) { ASSERT_TRUE(theApp.SetSettingInt(id, value)); }

    TempFolder root_{L"startup"};
    std::wstring program_;
    std::vector<std::wstring> helpShown;
    wchar_t previousFolder_[MAX_PATH + 1] = {};
};

TEST_F(StartupTest, TheFullEditionStartsSkinnedWithItsModulesAndShutsDownInOrder)
{
    ASSERT_TRUE(theApp.InitInstance());
    QWFrame* const frame = QWFrame::Current();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(theApp.MainWindow(), frame);
    EXPECT_TRUE(IsWindowVisible(frame->Handle()));
    wchar_t title[64] = {};
    GetWindowTextW(frame->Handle(), title, 64);
    EXPECT_STREQ(title, L"Sorvo");
    EXPECT_EQ(theApp.ProgramFolder(), program_);
    ASSERT_NE(theApp.DataManager(), nullptr);
    EXPECT_EQ(theApp.DataManager()->getNModules(), 2u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(FindRunningFrame(), frame->Handle());
    EXPECT_GT(theApp.GetSettingInt(kQWSettingWindowWidth), 0) << "the placement is restored and kept";

    // Engine reports reach the box now.
    ::ReportAssertion("inside", "engine.cpp", 9);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_YESNO));

    std::vector<std::wstring> const before = SkinCalls();
    ASSERT_GE(before.size(), 4u);
    EXPECT_EQ(before[0], L"SkinLibInit");
    EXPECT_EQ(before[1], L"SkinLoadFromResource SKIN VELLUMKIT");
    auto const attach = std::find(before.begin(), before.end(), L"SkinAttachFrame MainFrame");
    ASSERT_NE(attach, before.end());
    EXPECT_NE(std::find(attach, before.end(), L"SkinSetDefaultDialogSkin Dialog"), before.end());

    EXPECT_EQ(Shutdown(), 0);
    EXPECT_EQ(QWFrame::Current(), nullptr);
    EXPECT_EQ(theApp.DataManager(), nullptr);
    ASSERT_FALSE(SkinCalls().empty());
    EXPECT_EQ(SkinCalls().back(), L"SkinLibExit");
    EXPECT_EQ(std::count(SkinCalls().begin(), SkinCalls().end(), L"SkinLibExit"), 1);
    ::ReportAssertion("after", "engine.cpp", 10);  // the previous handler is back
    EXPECT_EQ(messages.size(), 1u);
}

// The update controller as start-up and shutdown see it.
class RecordingController : public QWUpdateController {
public:
    explicit RecordingController(std::vector<std::wstring>& calls) : calls_(calls) {}
    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void DownloadModules() override {}
    void CheckForUpdates() override {}
    void AutoCheckForUpdate() override
    {
        QWFrame* const frame = QWFrame::Current();
        calls_.push_back(frame && frame->PlacementRestored() && IsWindowVisible(frame->Handle())
                             ? L"check after the placement"
                             : L"check before the placement");
    }
    void CancelAndWait() override
    {
        calls_.push_back(theApp.DataManager() ? L"workers end, engine alive" : L"workers end, engine gone");
    }

private:
    std::vector<std::wstring>& calls_;
};

TEST_F(StartupTest, TheUpdateCheckRunsOnTheShownFrameAndItsWorkersEndBeforeTheEngine)
{
    std::vector<std::wstring> calls;
    QWFrameServices services;
    services.makeUpdateController = [&calls](QWFrame&) { return std::make_unique<RecordingController>(calls); };
    SetFrameServices(std::move(services));
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"check after the placement"}));
    EXPECT_EQ(Shutdown(), 0);
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"check after the placement", L"workers end, engine alive"}));
}

// A tray icon that is shown from its creation until the object goes.
class IconTray : public QWTrayInterface {
public:
    explicit IconTray(bool& shown) : shown_(shown) {}
    ~IconTray() override { shown_ = false; }
    bool Create(UINT, std::wstring const&, HICON, UINT) override { return shown_ = true; }
    bool IsIconShown() const override { return shown_; }
    bool SetMenuDefaultItem(UINT, bool) override { return true; }
    void MinimizeToTray(HWND, bool) override {}
    void RestoreFromTray(HWND, bool) override {}

private:
    bool& shown_;
};

// A controller whose workers take a while to end: `waiting` runs in their place.
class SlowController : public QWUpdateController {
public:
    explicit SlowController(std::function<void()> waiting) : waiting_(std::move(waiting)) {}
    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void DownloadModules() override {}
    void CheckForUpdates() override {}
    void CancelAndWait() override { waiting_(); }

private:
    std::function<void()> waiting_;
};

// What the user and a copy of the program started now find while this copy waits for its
// workers to end.
struct EndingSeen {
    bool waited = false;
    bool frameVisible = true;
    bool iconShown = true;
    bool nameTaken = true;  // a new copy would take this one for the running copy
    HWND runningFrame = nullptr;
    LRESULT conflictAnswer = -1;
};

void LookWhileEnding(EndingSeen& seen, HWND frame, bool iconShown)
{
    seen.waited = true;
    seen.frameVisible = IsWindowVisible(frame) != FALSE;
    seen.iconShown = iconShown;
    HANDLE const mutex = CreateMutexW(nullptr, TRUE, kQWMutexName);
    seen.nameTaken = !mutex || GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    seen.runningFrame = FindRunningFrame();
    seen.conflictAnswer = SendMessageW(frame, theApp.GetHotKeyConflictMessage(), 0, 0);
}

TEST_F(StartupTest, WhileTheWorkersEndTheProgramIsGoneForTheUserAndForANewCopy)
{
    EndingSeen seen;
    bool iconShown = false;
    HWND frame = nullptr;
    QWFrameServices services;
    services.makeTray = [&iconShown] { return std::make_unique<IconTray>(iconShown); };
    services.makeUpdateController = [&](QWFrame&) {
        return std::make_unique<SlowController>([&] { LookWhileEnding(seen, frame, iconShown); });
    };
    SetFrameServices(std::move(services));
    ASSERT_TRUE(theApp.InitInstance());
    frame = QWFrame::Current()->Handle();
    ASSERT_TRUE(IsWindowVisible(frame));
    ASSERT_TRUE(iconShown);
    ASSERT_EQ(FindRunningFrame(), frame);

    SendMessageW(frame, WM_COMMAND, 11080, 0);  // File > Exit
    EXPECT_TRUE(seen.waited);
    EXPECT_FALSE(seen.frameVisible);
    EXPECT_FALSE(seen.iconShown);
    EXPECT_FALSE(seen.nameTaken);
    EXPECT_EQ(seen.runningFrame, nullptr);  // nothing to bring forward instead of starting
    EXPECT_EQ(seen.conflictAnswer, 0);      // and no hot key to quarrel over
    EXPECT_EQ(Shutdown(), 0);
}

// A controller that installs modules on the user-interface thread, as the program's does: the
// frame's command waits inside `installing`, which stands in for the installer.
class InstallingController : public QWUpdateController {
public:
    explicit InstallingController(std::function<void()> installing) : installing_(std::move(installing)) {}
    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void DownloadModules() override
    {
        busy_ = true;
        installing_();
        busy_ = false;
    }
    void CheckForUpdates() override {}
    void CancelAndWait() override {}
    bool Installing() const override { return busy_; }

private:
    std::function<void()> installing_;
    bool busy_ = false;
};

// File > Exit while the program still waits, for its workers or for a module installer that runs
// on the user-interface thread: from the first moment of the wait the program is gone for the
// user, a new copy would start as the only one, and the hot key or capture trigger is free for it.
TEST_F(StartupTest, ExitLetsGoOfTheCopyAndItsHotKeyBeforeWaitingForWorkersOrAnInstaller)
{
    capture_test::ServerScript script;
    capture_test::gScript = &script;
    capture_test::gLiveObjects = 0;
    struct FakeServer {
        QWCaptureCreate previous = SetCaptureCreate(&capture_test::FakeCreate);
        ~FakeServer()
        {
            SetCaptureCreate(std::move(previous));
            capture_test::gScript = nullptr;
        }
    } server;
    SetStartupViewFactory(nullptr);  // the program's own view, which holds the pop-up
    struct Case {
        char const* name;
        bool installing;
        wchar_t const* trigger;
    } const cases[] = {
        {"waiting for the workers, hot key", false, L"F12"},
        {"waiting for the workers, mouse trigger", false, L"Ctrl + right-click"},
        {"installing a module, hot key", true, L"F12"},
        {"installing a module, mouse trigger", true, L"Ctrl + right-click"},
    };
    // F12 registers F2: a registration of our own tells whether another one holds it.
    auto const hotKeyFree = [] {
        constexpr int kProbe = 0x5A5A;
        if (!RegisterHotKey(nullptr, kProbe, 0, VK_F2)) return false;
        UnregisterHotKey(nullptr, kProbe);
        return true;
    };
    auto const triggerStopped = [&script] {
        return std::find(script.calls.begin(), script.calls.end(), L"stop") != script.calls.end();
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        bool const keyboard = c.trigger == std::wstring(L"F12");
        theApp.SetSettingString(kQWSettingHotkey, c.trigger);
        struct Seen : EndingSeen {
            bool popupExists = true;
            bool hotKeyFree = false;
            bool triggerStopped = false;
        } seen;
        bool iconShown = false;
        HWND frame = nullptr;
        auto const look = [&] {
            LookWhileEnding(seen, frame, iconShown);
            seen.popupExists = FindWindowW(nullptr, kQWHotKeyWindowTitle) != nullptr;
            seen.hotKeyFree = hotKeyFree();
            seen.triggerStopped = triggerStopped();
        };
        QWFrameServices services;
        services.makeTray = [&iconShown] { return std::make_unique<IconTray>(iconShown); };
        services.makeUpdateController = [&](QWFrame&) -> std::unique_ptr<QWUpdateController> {
            if (!c.installing) return std::make_unique<SlowController>(look);
            return std::make_unique<InstallingController>([&] {
                SendMessageW(frame, WM_COMMAND, 11080, 0);  // File > Exit
                look();
            });
        };
        SetFrameServices(std::move(services));
        script.calls.clear();
        ASSERT_TRUE(theApp.InitInstance());
        frame = QWFrame::Current()->Handle();
        ASSERT_NE(FindWindowW(nullptr, kQWHotKeyWindowTitle), nullptr);
        if (keyboard)
            ASSERT_FALSE(hotKeyFree());
        else
            ASSERT_FALSE(triggerStopped());

        SendMessageW(frame, WM_COMMAND, c.installing ? 11300 : 11080, 0);
        EXPECT_TRUE(seen.waited);
        EXPECT_FALSE(seen.frameVisible);
        EXPECT_FALSE(seen.iconShown);
        EXPECT_FALSE(seen.nameTaken);
        EXPECT_EQ(seen.runningFrame, nullptr);
        EXPECT_EQ(seen.conflictAnswer, 0);
        EXPECT_FALSE(seen.popupExists);  // a new copy makes its own at once
        if (keyboard)
            EXPECT_TRUE(seen.hotKeyFree);
        else
            EXPECT_TRUE(seen.triggerStopped);
        if (c.installing) {
            // The install step ended; the frame goes with the program's loop, which the quit ends.
            EXPECT_TRUE(IsWindow(frame));
            EXPECT_EQ(TakeQuits(), 1);
        }
        EXPECT_EQ(Shutdown(), 0);
        EXPECT_EQ(capture_test::gLiveObjects, 0);
    }
}

TEST_F(StartupTest, ASkinFileInTheCurrentFolderIsLoadedInstead)
{
    CloseHandle(CreateFileW(L"skin.smf", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_GE(SkinCalls().size(), 2u);
    EXPECT_EQ(SkinCalls()[1], L"SkinLoadFromFile skin.smf");
    EXPECT_EQ(Shutdown(), 0);
    DeleteFileW(L"skin.smf");
}

TEST_F(StartupTest, SkinningAndTheHotKeyFollowTheirSettingsWhereTheEditionLetsThem)
{
    struct Case {
        uint32_t flags;
        int skinningDisabled;
        int showHotkey;
        bool skinningOff;
        bool hotKeyShown;
    } const cases[] = {
        {kQWFullEditionFlags, 1, 0, true, false},
        {kQWFullEditionFlags | kQWFlagSkinningOff, 0, 1, false, true},
        {kQWFullEditionFlags & ~kQWFlagHotKeyShown, 0, 1, false, true},
        {kQWBasicEditionFlags, 1, 0, false, true},  // neither bit 1 nor bit 21
        {kQWBasicEditionFlags | kQWFlagSkinningOff, 0, 1, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.skinningDisabled << " " << c.showHotkey);
        ScopedProductFlags flags(c.flags);
        SetSetting(kQWSettingSkinningDisabled, c.skinningDisabled);
        SetSetting(kQWSettingShowHotkey, c.showHotkey);
        SkinCalls().clear();
        ASSERT_TRUE(theApp.InitInstance());
        EXPECT_EQ(QWProductFlags::Has(kQWFlagSkinningOff), c.skinningOff);
        EXPECT_EQ(QWProductFlags::Has(kQWFlagHotKeyShown), c.hotKeyShown);
        EXPECT_EQ(Shutdown(), 0);
        if (c.skinningOff)
            EXPECT_TRUE(SkinCalls().empty()) << std::string(SkinCalls()[0].begin(), SkinCalls()[0].end());
        else
            EXPECT_EQ(SkinCalls().back(), L"SkinLibExit");
    }
}

TEST_F(StartupTest, ResultListsUseTheToolkitExactlyWhenSkinningIsOn)
{
    std::wstring const notify = L"SkinAddNotifyWindow " + std::to_wstring(VListBox::kSkinChangedMessage);
    std::vector<std::wstring> const skinned = {L"SkinSystemColor " + std::to_wstring(COLOR_WINDOWFRAME), notify,
                                               L"SkinAttachScrollBars " + std::to_wstring(SB_VERT),
                                               L"SkinDetachScrollBars", L"SkinRemoveNotifyWindow"};
    struct Case {
        uint32_t flags;
        int skinningDisabled;
        bool skinned;
    } const cases[] = {
        {kQWFullEditionFlags, 0, true},
        {kQWFullEditionFlags, 1, false},  // the edition lets the setting turn skinning off
        {kQWBasicEditionFlags | kQWFlagSkinningOff, 0, false},
        {kQWBasicEditionFlags, 1, true},  // again, and the setting has no say here
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.skinningDisabled);
        ScopedProductFlags flags(c.flags);
        SetSetting(kQWSettingSkinningDisabled, c.skinningDisabled);
        ASSERT_TRUE(theApp.InitInstance());
        QWFrame* const frame = QWFrame::Current();
        ASSERT_NE(frame, nullptr);
        SkinCalls().clear();
        {
            VListBox list(frame->Handle(), 0x7F00, theApp.DataManager(), false, nullptr);
            ASSERT_NE(list.Handle(), nullptr);
        }
        EXPECT_EQ(SkinCalls(), c.skinned ? skinned : std::vector<std::wstring>());
        EXPECT_EQ(Shutdown(), 0);
        // After shutdown the toolkit is gone: a list made now calls none of it.
        SkinCalls().clear();
        HWND const parent =
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        {
            VListBox list(parent, 0x7F00, nullptr, false, nullptr);
            EXPECT_NE(list.Handle(), nullptr);
        }
        EXPECT_TRUE(SkinCalls().empty());
        DestroyWindow(parent);
    }
}

TEST_F(StartupTest, TheUpgradePageOpensOnceInTheInterfaceLanguage)
{
    struct Case {
        wchar_t const* language;
        UINT topic;
    } const cases[] = {{L"English", 9501}, {L"French", 9502}, {L"German", 9501}};
    for (Case const& c : cases) {
        ASSERT_TRUE(theApp.SetSettingString(kQWSettingInterfaceLanguage, c.language));
        SetSetting(kQWSettingShowUpgradePage, 1);
        helpShown.clear();
        ASSERT_TRUE(theApp.InitInstance());
        EXPECT_EQ(helpShown, (std::vector<std::wstring>{HelpTopicAddress(c.topic)})) << c.topic;
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingShowUpgradePage), 0);
        EXPECT_EQ(Shutdown(), 0);
        helpShown.clear();
        ASSERT_TRUE(theApp.InitInstance());  // once only
        EXPECT_TRUE(helpShown.empty());
        EXPECT_EQ(Shutdown(), 0);
    }
}

TEST_F(StartupTest, StartUpsFollowEachOtherWithoutLeftovers)
{
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(Shutdown(), 0);
    frame_test::ObjectCounts const after = frame_test::CountObjects();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(theApp.InitInstance()) << round;
        EXPECT_EQ(theApp.DataManager()->getNModules(), 2u);
        EXPECT_EQ(Shutdown(), 0);
        EXPECT_EQ(frame_test::CountObjects(), after) << round;
    }
    // The mutex is free: another holder gets it first.
    HANDLE const mutex = CreateMutexW(nullptr, TRUE, kQWMutexName);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(mutex);
}

TEST_F(StartupTest, WhileAnotherCopyRunsNoFrameAndNoEngineAreMade)
{
    HANDLE const other = CreateMutexW(nullptr, TRUE, kQWMutexName);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(QWFrame::Current(), nullptr);
    EXPECT_EQ(theApp.DataManager(), nullptr);
    EXPECT_EQ(SkinCalls(), (std::vector<std::wstring>{L"SkinLibInit", L"SkinLoadFromResource SKIN VELLUMKIT"}));
    EXPECT_EQ(Shutdown(), 0);
    EXPECT_EQ(SkinCalls().back(), L"SkinLibExit");
    ReleaseMutex(other);
    CloseHandle(other);
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(Shutdown(), 0);
}

TEST_F(StartupTest, AMainWindowThatCannotBeMadeEndsTheStartAndLeavesNothing)
{
    SetStartupViewFactory([]() -> std::unique_ptr<classlib::View> { return nullptr; });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(QWFrame::Current(), nullptr);
    EXPECT_EQ(theApp.MainWindow(), nullptr);
    EXPECT_EQ(Shutdown(), 0);
    EXPECT_EQ(theApp.DataManager(), nullptr);  // the engine went with ExitInstance
    // The copy's mutex went too: the next start is not taken for a second copy.
    SetStartupViewFactory([] { return std::make_unique<frame_test::FakeView>(); });
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_NE(QWFrame::Current(), nullptr);
    EXPECT_EQ(Shutdown(), 0);
}

TEST_F(StartupTest, AFailedOleOrEngineEndsTheStartSilentlyAndLeavesNothing)
{
    // One whole start first, so that what a first start loads for good is counted in.
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(Shutdown(), 0);
    frame_test::ObjectCounts const balanced = frame_test::CountObjects();

    struct Case {
        char const* road;
        bool oleUp;
        std::vector<std::wstring> calls;  // what start-up asked for before it gave up
        bool handlerInstalled;            // the assertion box was in place before the failure
    } const cases[] = {
        {"OLE", false, {L"OLE"}, false},
        {"engine", true, {L"OLE", L"engine"}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.road);
        std::vector<std::wstring> calls;
        QWStartupServices services;
        services.initOle = [&calls, &c] {
            calls.push_back(L"OLE");
            return c.oleUp && theApp.InitOle();
        };
        services.makeDataManager = [&calls]() -> QWDataManager* {
            calls.push_back(L"engine");
            return nullptr;
        };
        SetStartupServices(std::move(services));
        SkinCalls().clear();
        messages.clear();

        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(QWFrame::Current(), nullptr);
        EXPECT_EQ(theApp.MainWindow(), nullptr);
        EXPECT_EQ(theApp.DataManager(), nullptr);
        EXPECT_TRUE(messages.empty()) << "a failed start says nothing";
        ::ReportAssertion("before", "engine.cpp", 11);
        EXPECT_EQ(messages.size(), c.handlerInstalled ? 1u : 0u);

        EXPECT_EQ(Shutdown(), 0);
        ASSERT_FALSE(SkinCalls().empty());
        EXPECT_EQ(SkinCalls().back(), L"SkinLibExit");
        EXPECT_EQ(std::count(SkinCalls().begin(), SkinCalls().end(), L"SkinLibExit"), 1);
        size_t const reported = messages.size();
        ::ReportAssertion("after", "engine.cpp", 12);  // the previous handler is back
        EXPECT_EQ(messages.size(), reported);
        EXPECT_EQ(frame_test::CountObjects(), balanced) << "the mutex and everything else went";
        {
            HANDLE const mutex = CreateMutexW(nullptr, TRUE, kQWMutexName);
            EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "the mutex is free";
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }

        // The real services are back, and the next start is a whole one.
        SetStartupServices(QWStartupServices());
        ASSERT_TRUE(theApp.InitInstance());
        ASSERT_NE(theApp.DataManager(), nullptr);
        EXPECT_EQ(theApp.DataManager()->getNModules(), 2u);
        EXPECT_NE(QWFrame::Current(), nullptr);
        EXPECT_EQ(Shutdown(), 0);
        EXPECT_EQ(frame_test::CountObjects(), balanced);
    }
}

// A window of the class library's kind titled "Sorvo" that is not a running copy's frame: it
// answers the identification with 0, or (on a thread that never pumps) not at all.
TEST(RunningCopy, WindowsThatDoNotIdentifyThemselvesAreNotTaken)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SorvoWnd:startup-test";
    ATOM const atom = RegisterClassW(&windowClass);
    ASSERT_NE(atom, 0);
    HWND const silent = CreateWindowExW(0, windowClass.lpszClassName, L"Sorvo", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                        nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(silent, nullptr);

    HANDLE const release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE const made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread hung([&] {
        HWND const window = CreateWindowExW(0, windowClass.lpszClassName, L"Sorvo", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                            100, nullptr, nullptr, windowClass.hInstance, nullptr);
        SetEvent(made);
        WaitForSingleObject(release, INFINITE);  // hung: no message is answered meanwhile
        DestroyWindow(window);
    });
    WaitForSingleObject(made, INFINITE);
    EXPECT_EQ(FindRunningFrame(), nullptr);
    SetEvent(release);
    hung.join();
    DestroyWindow(silent);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    CloseHandle(release);
    CloseHandle(made);
}

TEST_F(StartupTest, OnlyTheRunningCopysFrameIsBroughtForward)
{
    // A window of another program titled with the product name (a folder "Sorvo", say).
    HWND const foreign = CreateWindowExW(0, L"STATIC", L"Sorvo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    ShowWindow(foreign, SW_MINIMIZE);
    EXPECT_EQ(FindRunningFrame(), nullptr);
    BringRunningCopyForward();
    EXPECT_TRUE(IsIconic(foreign));

    ASSERT_TRUE(theApp.InitInstance());
    HWND const frame = QWFrame::Current()->Handle();
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame));
    EXPECT_EQ(FindRunningFrame(), frame);
    BringRunningCopyForward();
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_TRUE(IsIconic(foreign));
    EXPECT_EQ(Shutdown(), 0);
    DestroyWindow(foreign);
}

}  // namespace

int main(int argc, char** argv)
{
    // The child of YesEndsTheProcessWithCodeOne: answers its box with Yes.
    if (argc > 1 && std::string(argv[1]) == kAnswerYesArgument) {
        classlib::ScopedMessageSink sink([](classlib::ModalMessage const&) { return IDYES; });
        QWAssertionBox("child", "child.cpp", 1);
        return 0;  // not reached
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
