// The word-capture server under Wine, through COM as its callers use it: registration, the
// capture table against the target program's window (another process) and against the same
// window in this process, the rules of the request, the capture context, the mouse trigger with
// injected clicks, and the balance of live objects.
#include "target_modes.h"
#include "target_painted.h"
#include "target_window.h"
#include "wordcapture/wordcapture.h"
#include "handoff.h"
#include "helperlink.h"
#include "hooksend.h"
#include "modifiers.h"
#include "targetread.h"
#include "wordfind.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>
#include <olectl.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace wordcapture_test;

// An owning COM pointer with an out-parameter form.
template <class T>
class Com {
public:
    Com() = default;
    ~Com() { Reset(); }
    Com(Com const&) = delete;
    Com& operator=(Com const&) = delete;
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T** Put()
    {
        Reset();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    void Reset()
    {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

std::string Narrow(std::wstring const& text)
{
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Runs the thread's messages for `ms` milliseconds, or until `done` says so.
template <class Done>
void Pump(DWORD ms, Done done)
{
    DWORD const start = GetTickCount();
    while (!done() && GetTickCount() - start < ms) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Pump(DWORD ms)
{
    Pump(ms, [] { return false; });
}

// Moves the pointer (waiting out the desktop's stale move back) and waits until the system
// reports it there, and still there a moment later: Wine moves it through the X server, and for a
// while may still answer the old position once its cached one is older than 100 ms. False when it
// never settles.
bool MoveCursor(POINT at)
{
    auto const there = [&] {
        POINT now{};
        return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
    };
    for (int attempt = 0; attempt < 20; ++attempt) {
        MovePointerTo(at);
        Sleep(120);
        if (!there()) continue;
        Sleep(120);
        if (there()) return true;
    }
    return false;
}

// The sizes of the target programs this tree has: its own, and in the 32-bit tree the x86-64
// tree's target as well, which the server reaches only through the helper of that size.
std::vector<int> TargetSizes()
{
    std::vector<int> sizes{wordcapture::kOwnBits};
#ifdef WORDCAPTURE_TARGET64_W
    if (wordcapture::kOwnBits == 32) sizes.push_back(64);
#endif
    return sizes;
}

wchar_t const* TargetProgram(int bits)
{
#ifdef WORDCAPTURE_TARGET64_W
    if (bits == 64 && wordcapture::kOwnBits == 32) return WORDCAPTURE_TARGET64_W;
#endif
    return bits == wordcapture::kOwnBits ? WORDCAPTURE_TARGET_W : nullptr;
}

// Starts the target program of `bits` at (x, y) in `mode` (target_modes.h), its output into
// `output` when given, and waits for its window; null when it shows none (the process is then
// ended).
HWND LaunchTarget(int x, int y, wchar_t const* mode, HANDLE output, PROCESS_INFORMATION& process,
                  int bits = wordcapture::kOwnBits)
{
    process = PROCESS_INFORMATION{};
    wchar_t const* const program = TargetProgram(bits);
    if (!program) return nullptr;
    std::wstring command = std::wstring(L"\"Z:") + program + L"\" " + std::to_wstring(x) + L" " + std::to_wstring(y) +
                           L" " + mode;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = output;
    }
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, output != nullptr, 0, nullptr, nullptr, &startup,
                        &process)) {
        return nullptr;
    }
    HWND const window = WaitForWindow([&] { return ShownWindowOf(process.dwProcessId, kTargetClass); });
    if (!window) TerminateProcess(process.hProcess, 1);
    return window;
}

// Closes a target program started by LaunchTarget and its handles.
void CloseTarget(HWND window, PROCESS_INFORMATION& process)
{
    if (!process.hProcess) return;
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process = PROCESS_INFORMATION{};
}

// The target program's window in another process and the same window in this one; COM
// initialised apartment-threaded on the test thread. The other program is started at (20, 20) on
// first use and kept for the run; one of the other size takes its place when a test asks for
// that size (a run that reads only programs of one size starts no other).
class Targets : public testing::Environment {
public:
    static HWND Remote(int bits = wordcapture::kOwnBits)
    {
        if (remote_ && remoteBits_ == bits) return remote_;
        CloseTarget(remote_, process_);
        remote_ = LaunchTarget(20, 20, kKeepReaderMode, nullptr, process_, bits);
        remoteBits_ = bits;
        if (!remote_) {
            ADD_FAILURE() << "the target program of " << bits << " bits shows no window";
        } else {
            Pump(200);
        }
        return remote_;
    }
    static HWND Local() { return local_; }

    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        local_ = CreateTargetWindow(20, 360);
        ASSERT_NE(local_, nullptr);
        Pump(200);
    }

    void TearDown() override
    {
        if (local_) DestroyWindow(local_);
        CloseTarget(remote_, process_);
        remote_ = nullptr;
        CoUninitialize();
    }

private:
    static HWND remote_;
    static int remoteBits_;
    static HWND local_;
    static PROCESS_INFORMATION process_;
};

HWND Targets::remote_ = nullptr;
int Targets::remoteBits_ = 0;
HWND Targets::local_ = nullptr;
PROCESS_INFORMATION Targets::process_{};

testing::Environment* const g_targets = testing::AddGlobalTestEnvironment(new Targets);

std::wstring ControlText(int id)
{
    switch (id) {
    case kMultiEdit:
        return kMultiText;
    case kPasswordEdit:
        return kPasswordText;
    case kWrappedStatic:
        return kWrappedText;
    case kButton:
        return kButtonText;
    case kPrefixStatic:
        return kPrefixText;
    case kNoPrefixStatic:
        return kNoPrefixText;
    default:
        return kPlainText;
    }
}

bool IsEditId(int id)
{
    return id == kSingleEdit || id == kMultiEdit || id == kPasswordEdit;
}

// A point on the character text[index] of an edit box, in screen coordinates; `beyond` pixels
// further right.
POINT EditPoint(HWND edit, size_t index, int beyond)
{
    LRESULT const at = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
    POINT point{static_cast<short>(LOWORD(at)) + 2 + beyond, static_cast<short>(HIWORD(at)) + 5};
    ClientToScreen(edit, &point);
    return point;
}

// A point on character `column` of line `lineText`, the `row`th line of a static text drawn in
// the stock GUI font, in screen coordinates.
POINT StaticPoint(HWND label, std::wstring const& lineText, size_t column, int row)
{
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE before{}, whole{};
    GetTextExtentPoint32W(dc, lineText.c_str(), static_cast<int>(column), &before);
    GetTextExtentPoint32W(dc, lineText.c_str(), static_cast<int>(lineText.size()), &whole);
    SelectObject(dc, old);
    DeleteDC(dc);
    RECT area{};
    GetClientRect(label, &area);
    LONG left = 0;
    LONG_PTR const type = GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK;
    if (type == SS_CENTER) left = (area.right - whole.cx) / 2;
    if (type == SS_RIGHT) left = area.right - whole.cx;
    POINT point{left + before.cx + 2, row * metrics.tmHeight + metrics.tmHeight / 2};
    ClientToScreen(label, &point);
    return point;
}

HRESULT MakeRequest(LONG window, POINT at, Com<WordCaptureRequest>& request)
{
    HRESULT hr = CoCreateInstance(CLSID_WordCaptureRequest, nullptr, CLSCTX_ALL, IID_WordCaptureRequest,
                                  request.PutVoid());
    if (FAILED(hr)) return hr;
    // The program's order: the reserved ones, the window, the point, the end, the last reserved.
    for (HRESULT step : {request->put_Mode(0), request->put_Flags(0), request->put_Window(window),
                         request->put_X(at.x), request->put_Y(at.y), request->put_EndX(at.x), request->put_EndY(at.y),
                         request->put_Reserved(0)}) {
        if (FAILED(step)) return step;
    }
    return S_OK;
}

std::wstring TextOf(WordCaptureResult* result)
{
    BSTR text = nullptr;
    EXPECT_EQ(result->get_Text(&text), S_OK);
    EXPECT_NE(text, nullptr);
    std::wstring const word(text ? text : L"", text ? SysStringLen(text) : 0);
    SysFreeString(text);
    return word;
}

HRESULT Capture(WordCaptureEngine* engine, HWND window, POINT at, std::wstring& word)
{
    word.clear();
    Com<WordCaptureRequest> request;
    HRESULT hr = MakeRequest(HandleToLong(window), at, request);
    if (FAILED(hr)) return hr;
    Com<WordCaptureResult> result;
    hr = engine->Capture(request.Get(), result.Put());
    if (FAILED(hr)) {
        EXPECT_EQ(result.Get(), nullptr);
        return hr;
    }
    word = TextOf(result.Get());
    return hr;
}

LONG LiveObjects()
{
    auto const count = reinterpret_cast<WordCaptureLiveObjectsFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(kWordCaptureDllName), "WordCaptureLiveObjects")));
    EXPECT_NE(count, nullptr);
    return count ? count() : -1;
}

class WordCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoCreateInstance(CLSID_WordCaptureEngine, nullptr, CLSCTX_ALL, IID_WordCaptureEngine,
                                   engine_.PutVoid()),
                  S_OK);
    }
    Com<WordCaptureEngine> engine_;
};

// ---------------------------------------------------------------------------------------------
// The word around a character.

TEST(FindWord, TakesLettersDigitsMarksAndInnerJoiners)
{
    struct Case {
        wchar_t const* text;
        size_t index;
        wchar_t const* word;
    };
    Case const cases[] = {
        {L"alpha beta gamma", 7, L"beta"},
        {L"alpha beta gamma", 5, L""},          // the space
        {L"(house).", 0, L""},                  // the bracket
        {L"(house).", 3, L"house"},
        {L"(house).", 7, L""},
        {L"don't", 3, L"don't"},                // the apostrophe itself
        {L"don\u2019t", 0, L"don\u2019t"},
        {L"'quoted'", 3, L"quoted"},            // outer apostrophes are no part
        {L"well-known", 6, L"well-known"},
        {L"a--b", 0, L"a"},                     // two hyphens join nothing
        {L"end-", 0, L"end"},
        {L"3.14", 0, L"3.14"},
        {L"3.14.", 3, L"3.14"},
        {L"1,000,000", 8, L"1,000,000"},
        {L"a.b", 0, L"a"},                      // a point joins digits only
        {L"x 2.b", 2, L"2"},
        {L"cafe\u0301 au lait", 2, L"cafe\u0301"},  // a combining mark
        {L"\u00fcber", 0, L"\u00fcber"},
        {L"\u0434\u043e\u043c!", 1, L"\u0434\u043e\u043c"},
        {L"x \U00010437\U0001042F\U00010428 y", 4, L"\U00010437\U0001042F\U00010428"},  // non-BMP, low half
        {L"a\xD800 b", 0, L"a"},                // half a pair stops a word
        {L"a\xD800 b", 1, L""},
        {L"", 0, L""},
        {L"abc", 3, L""},                       // past the end
    };
    for (Case const& c : cases) {
        std::wstring_view const text(c.text);
        wordcapture::WordSpan const span = wordcapture::FindWord(text, c.index);
        EXPECT_EQ(std::wstring(text.substr(span.begin, span.end - span.begin)), c.word)
            << Narrow(c.text) << " at " << c.index;
    }
}

// ---------------------------------------------------------------------------------------------
// Registration.

bool ClassKeyExists(CLSID const& clsid, std::wstring* server = nullptr, std::wstring* model = nullptr)
{
    wchar_t guid[40] = {};
    StringFromGUID2(clsid, guid, 40);
    std::wstring const path = std::wstring(L"CLSID\\") + guid + L"\\InprocServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    for (auto [name, out] : {std::pair<wchar_t const*, std::wstring*>{nullptr, server}, {L"ThreadingModel", model}}) {
        if (!out) continue;
        wchar_t value[MAX_PATH] = {};
        DWORD bytes = sizeof value - sizeof(wchar_t);
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes);
        *out = value;
    }
    RegCloseKey(key);
    return true;
}

TEST_F(WordCaptureTest, CreatesAfterRegisteringAndNotAfterUnregistering)
{
    HMODULE const module = GetModuleHandleW(kWordCaptureDllName);
    ASSERT_NE(module, nullptr);
    auto const registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    auto const unregisterServer = reinterpret_cast<HRESULT(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllUnregisterServer")));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    wchar_t modulePath[MAX_PATH] = {};
    GetModuleFileNameW(module, modulePath, MAX_PATH);

    struct Class {
        CLSID const* clsid;
        IID const* iid;
    };
    Class const classes[] = {{&CLSID_WordCaptureEngine, &IID_WordCaptureEngine},
                             {&CLSID_WordCaptureMouseTrigger, &IID_WordCaptureMouseTrigger},
                             {&CLSID_WordCaptureRequest, &IID_WordCaptureRequest}};
    ASSERT_EQ(unregisterServer(), S_OK);
    for (Class const& c : classes) {
        Com<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, CLSCTX_ALL, *c.iid, object.PutVoid()), REGDB_E_CLASSNOTREG);
        EXPECT_FALSE(ClassKeyExists(*c.clsid));
    }
    EXPECT_EQ(unregisterServer(), S_OK);  // nothing left to remove is no failure

    ASSERT_EQ(registerServer(), S_OK);
    for (Class const& c : classes) {
        Com<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, CLSCTX_ALL, *c.iid, object.PutVoid()), S_OK);
        std::wstring server, model;
        EXPECT_TRUE(ClassKeyExists(*c.clsid, &server, &model));
        EXPECT_EQ(lstrcmpiW(server.c_str(), modulePath), 0) << Narrow(server);
        EXPECT_EQ(model, L"Apartment");
    }
}

// ---------------------------------------------------------------------------------------------
// Capture.

struct CaptureCase {
    char const* name;
    int control;
    wchar_t const* aim;  // the text the point lies on: its first character, or `column` of it
    size_t column;
    wchar_t const* word;
    int beyond = 0;   // pixels right of the character
    int row = 0;      // static texts: the line `aim` is found on; edits: 3 rows lower per row
    wchar_t const* line = nullptr;  // static texts: that line's text (default: the whole text)
};

CaptureCase const kCaptureCases[] = {
    {"beta in a single-line edit", kSingleEdit, L"beta", 1, L"beta"},
    {"first character", kSingleEdit, L"alpha", 0, L"alpha"},
    {"last character", kSingleEdit, L"gamma", 4, L"gamma"},
    {"between words", kSingleEdit, L" beta", 0, L""},
    {"line 2", kMultiEdit, L"four", 2, L"four"},
    {"line 3, in brackets", kMultiEdit, L"house", 2, L"house"},
    {"bracket itself", kMultiEdit, L"(house", 0, L""},
    {"apostrophe", kMultiEdit, L"don't", 4, L"don't"},
    {"hyphen", kMultiEdit, L"well-known", 6, L"well-known"},
    {"decimal point", kMultiEdit, L"3.14", 2, L"3.14"},
    {"non-BMP word", kMultiEdit, L"\U0001042F", 0, L"\U00010437\U0001042F\U00010428"},
    {"past the line's end", kMultiEdit, L"two", 2, L"", 40},
    {"past the text's end", kSingleEdit, L"gamma", 4, L"", 40},
    {"below the last line", kMultiEdit, L"house", 2, L"", 0, 1},
    {"password", kPasswordEdit, L"word", 1, L""},
    {"left static", kLeftStatic, L"beta", 1, L"beta"},
    {"centred static", kCenterStatic, L"beta", 1, L"beta"},
    {"right static", kRightStatic, L"gamma", 2, L"gamma"},
    {"wrapped static, second line", kWrappedStatic, L"gamma", 1, L"gamma", 0, 1, L"gamma delta"},
    {"wrapped static, first line", kWrappedStatic, L"beta", 3, L"beta", 0, 0, L"alpha beta"},
    {"past a static's text", kLeftStatic, L"gamma", 4, L"", 30},
    {"a prefix character is not drawn", kPrefixStatic, L"As", 0, L"As", 0, 0, L"Save As draft"},
    {"SS_NOPREFIX draws it", kNoPrefixStatic, L"lab", 0, L"lab"},
    {"button, at its middle", kButton, L"beta", 1, L"button"},
};

// The distance between an edit box's first two lines.
LONG RowHeight(HWND edit)
{
    LRESULT const first = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    LRESULT const second = SendMessageW(edit, EM_POSFROMCHAR, SendMessageW(edit, EM_LINEINDEX, 1, 0), 0);
    return static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
}

POINT AimAt(HWND control, CaptureCase const& c)
{
    std::wstring const text = ControlText(c.control);
    if (IsEditId(c.control) || c.control == kButton) {
        size_t const index = text.find(c.aim) + c.column;
        if (c.control == kButton) {
            RECT area{};
            GetWindowRect(control, &area);
            return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        }
        POINT point = EditPoint(control, index, c.beyond);
        point.y += c.row * 3 * RowHeight(control);
        return point;
    }
    std::wstring const line = c.line ? c.line : text;
    POINT point = StaticPoint(control, line, line.find(c.aim) + c.column, c.row);
    point.x += c.beyond;
    return point;
}

// The three ways a word is read: in this process on the window's own thread, inside the other
// program by the reader the server's hook brings in, and from outside with messages (the way a
// capture falls back to where the reader cannot enter).
enum class Way { kThisProcess, kOtherProcess, kFromOutside };

class CaptureTable : public WordCaptureTest, public testing::WithParamInterface<Way> {
protected:
    HWND Window() const { return GetParam() == Way::kThisProcess ? Targets::Local() : Targets::Remote(); }
    HRESULT Read(HWND control, POINT at, std::wstring& word)
    {
        if (GetParam() != Way::kFromOutside) return Capture(engine_.Get(), control, at, word);
        return wordcapture::ReadWordAt(control, at, word);
    }
};

TEST_P(CaptureTable, ReadsTheWordAtThePoint)
{
    LRESULT const lineRequests = SendMessageW(Window(), kQueryLineRequests, 0, 0);
    LRESULT const reads = SendMessageW(Window(), kQueryReaderReads, 0, 0);
    LRESULT const editTextReads = SendMessageW(Window(), kQueryEditTextReads, 0, 0);
    for (CaptureCase const& c : kCaptureCases) {
        SCOPED_TRACE(c.name);
        HWND const control = GetDlgItem(Window(), c.control);
        ASSERT_NE(control, nullptr);
        std::wstring word = L"unset";
        EXPECT_EQ(Read(control, AimAt(control, c), word), S_OK);
        // From outside only edit boxes and static texts are read.
        std::wstring const expected = GetParam() == Way::kFromOutside && c.control == kButton ? L"" : c.word;
        EXPECT_EQ(word, expected) << Narrow(word);
    }
    if (GetParam() == Way::kFromOutside) {
        // Under Wine an EM_GETLINE from another process reaches the edit with an uninitialised
        // size word: the edit writes past its buffer and the reply can take the program's thread
        // down.
        EXPECT_EQ(SendMessageW(Window(), kQueryLineRequests, 0, 0), lineRequests);
        EXPECT_EQ(SendMessageW(Window(), kQueryReaderReads, 0, 0), reads);
        EXPECT_GT(SendMessageW(Window(), kQueryEditTextReads, 0, 0), editTextReads);  // read with WM_GETTEXT
    }
    if (GetParam() == Way::kOtherProcess) {
        // Every capture was read inside the target, by the reader its hook brought in, and the
        // server took the reader's answers (it read no edit from outside); and no hook stayed: a
        // message after the captures reaches no hook procedure.
        EXPECT_EQ(SendMessageW(Window(), kQueryReaderReads, 0, 0),
                  reads + static_cast<LRESULT>(std::size(kCaptureCases)));
        EXPECT_EQ(SendMessageW(Window(), kQueryEditTextReads, 0, 0), editTextReads);
        LRESULT const hookCalls = SendMessageW(Window(), kQueryReaderHookCalls, 0, 0);
        EXPECT_GT(hookCalls, 0);
        SendMessageW(Window(), WM_NULL, 0, 0);
        EXPECT_EQ(SendMessageW(Window(), kQueryReaderHookCalls, 0, 0), hookCalls);
    }
}

TEST_P(CaptureTable, NeverReadsAPasswordEdit)
{
    HWND const edit = GetDlgItem(Window(), kPasswordEdit);
    for (size_t index = 0; index < std::wstring(kPasswordText).size(); ++index) {
        std::wstring word;
        EXPECT_EQ(Read(edit, EditPoint(edit, index, 0), word), S_OK);
        EXPECT_EQ(word, L"");
    }
    EXPECT_EQ(SendMessageW(Window(), kQueryPasswordReads, 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, CaptureTable,
                         testing::Values(Way::kThisProcess, Way::kOtherProcess, Way::kFromOutside),
                         [](testing::TestParamInfo<Way> const& instance) {
                             switch (instance.param) {
                             case Way::kThisProcess:
                                 return std::string("ThisProcess");
                             case Way::kOtherProcess:
                                 return std::string("OtherProcess");
                             default:
                                 return std::string("FromOutside");
                             }
                         });

// Captures every row through the engine and checks the word.
void CaptureRows(WordCaptureEngine* engine, std::vector<wordcapture_test::CaptureCase> const& rows)
{
    for (wordcapture_test::CaptureCase const& c : rows) {
        SCOPED_TRACE(Narrow(c.what));
        ASSERT_GE(c.screen.x, 0) << "the target program found no place for the row";
        std::wstring word = L"unset";
        EXPECT_EQ(Capture(engine, c.window, c.screen, word), S_OK);
        EXPECT_EQ(word, c.word) << Narrow(word);
    }
}

// Captures from another program, of each size this tree has a target program of: one of the
// server's own size is entered by the server's hook, one of the other size through the helper of
// that size.
class AnotherProgram : public WordCaptureTest, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(TargetSizes, AnotherProgram, testing::ValuesIn(TargetSizes()),
                         [](testing::TestParamInfo<int> const& instance) {
                             return "Bits" + std::to_string(instance.param);
                         });

// The target program's window of kinds, its open pop-up menu and its painted window, read inside
// that program by the reader the server's hook (or the helper's) brings in: by each window's
// kind, and by the text it draws where the kind cannot tell. The rows are the target's own, its
// points computed there.
TEST_P(AnotherProgram, ReadsEveryKindAndPaintedText)
{
    HWND const target = Targets::Remote(GetParam());
    ASSERT_NE(target, nullptr);
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    HWND const kinds = ShownWindowOf(process, kKindsClass);
    HWND const painted = ShownWindowOf(process, kPaintedClass);
    ASSERT_NE(kinds, nullptr);
    ASSERT_NE(painted, nullptr);
    LONG const objects = LiveObjects();
    DWORD const gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    LRESULT const reads = SendMessageW(target, kQueryReaderReads, 0, 0);
    ASSERT_EQ(SendMessageW(target, kQueryTextCallsChanged, 0, 0), 0);

    std::vector<wordcapture_test::CaptureCase> const kindRows = KindCases(kinds);
    std::vector<wordcapture_test::CaptureCase> const paintedRows = PaintedCases(painted);
    ASSERT_FALSE(kindRows.empty());
    ASSERT_FALSE(paintedRows.empty());
    {
        SCOPED_TRACE("window of kinds");
        CaptureRows(engine_.Get(), kindRows);
    }
    {
        SCOPED_TRACE("painted window");
        CaptureRows(engine_.Get(), paintedRows);
    }
    size_t menuRows = 0;
    {
        SCOPED_TRACE("open pop-up menu");
        PostMessageW(kinds, kOpenPopupMenu, 0, 0);
        HWND menu = nullptr;
        Pump(20000, [&] { return (menu = ShownWindowOf(process, MAKEINTATOM(0x8000))) != nullptr; });
        EXPECT_NE(menu, nullptr) << "the pop-up menu did not open";
        if (menu) {
            std::vector<wordcapture_test::CaptureCase> const rows = PopupMenuCases(kinds);
            EXPECT_FALSE(rows.empty());
            for (wordcapture_test::CaptureCase const& c : rows) EXPECT_EQ(c.window, menu) << Narrow(c.what);
            CaptureRows(engine_.Get(), rows);
            menuRows = rows.size();
            SendMessageW(kinds, WM_CANCELMODE, 0, 0);
            Pump(20000, [&] { return ShownWindowOf(process, MAKEINTATOM(0x8000)) == nullptr; });
            EXPECT_EQ(ShownWindowOf(process, MAKEINTATOM(0x8000)), nullptr) << "the pop-up menu did not close";
        }
    }

    // Every row was read inside the target; its text calls begin as they did before any capture
    // redirected them, and no hook stayed on its thread.
    LRESULT const rowCount = static_cast<LRESULT>(kindRows.size() + paintedRows.size() + menuRows);
    EXPECT_EQ(SendMessageW(target, kQueryReaderReads, 0, 0), reads + rowCount);
    EXPECT_EQ(SendMessageW(target, kQueryTextCallsChanged, 0, 0), 0);
    LRESULT const hookCalls = SendMessageW(target, kQueryReaderHookCalls, 0, 0);
    SendMessageW(kinds, WM_NULL, 0, 0);
    SendMessageW(painted, WM_NULL, 0, 0);
    EXPECT_EQ(SendMessageW(target, kQueryReaderHookCalls, 0, 0), hookCalls);

    // A second capture after the table still enters the target, by kind and by drawn text.
    {
        SCOPED_TRACE("again");
        CaptureRows(engine_.Get(), {kindRows.front(), paintedRows.front()});
    }
    EXPECT_EQ(SendMessageW(target, kQueryReaderReads, 0, 0), reads + rowCount + 2);
    EXPECT_EQ(SendMessageW(target, kQueryTextCallsChanged, 0, 0), 0);
    EXPECT_EQ(LiveObjects(), objects);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
}

#ifdef WORDCAPTURE_TARGET64_W
// Without the helper of the other size beside the server, a program of that size is read from
// outside (its edits still give their words), and the server counts each such capture.
TEST_F(WordCaptureTest, AMissingHelperIsCountedAndItsProgramReadFromOutside)
{
    HWND const target = Targets::Remote(64);
    ASSERT_NE(target, nullptr);
    auto const withoutHelper = reinterpret_cast<WordCaptureWithoutHelperFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(kWordCaptureDllName), "WordCaptureWithoutHelper")));
    ASSERT_NE(withoutHelper, nullptr);
    wchar_t path[MAX_PATH] = {};
    std::wstring helper(path, GetModuleFileNameW(GetModuleHandleW(kWordCaptureDllName), path, MAX_PATH));
    helper.erase(helper.find_last_of(L"\\/") + 1);
    helper += wordcapture::HelperFileName(64);
    std::wstring const aside = helper + L".aside";
    HWND const edit = GetDlgItem(target, kSingleEdit);
    POINT const at = EditPoint(edit, 7, 0);
    struct Case {
        char const* name;
        bool helperThere;
    };
    for (Case const c : {Case{"helper missing", false}, Case{"helper back", true}}) {
        SCOPED_TRACE(c.name);
        if (!c.helperThere) {
            ASSERT_TRUE(MoveFileW(helper.c_str(), aside.c_str()));
        }
        LONG const before = withoutHelper();
        LRESULT const reads = SendMessageW(target, kQueryReaderReads, 0, 0);
        LRESULT const textReads = SendMessageW(target, kQueryEditTextReads, 0, 0);
        std::wstring word;
        HRESULT const hr = Capture(engine_.Get(), edit, at, word);
        if (!c.helperThere) MoveFileW(aside.c_str(), helper.c_str());
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(word, L"beta");
        EXPECT_EQ(withoutHelper(), before + (c.helperThere ? 0 : 1));
        // Read inside the program by the reader, or from outside with WM_GETTEXT.
        EXPECT_EQ(SendMessageW(target, kQueryReaderReads, 0, 0), reads + (c.helperThere ? 1 : 0));
        EXPECT_EQ(SendMessageW(target, kQueryEditTextReads, 0, 0) > textReads, !c.helperThere);
    }
    EXPECT_EQ(GetFileAttributesW(aside.c_str()), INVALID_FILE_ATTRIBUTES);
}
#endif

TEST_F(WordCaptureTest, ContextNamesTheDeepestControlOfAnyKind)
{
    struct Case {
        int control;
        HRESULT expected;
    };
    for (HWND const window : {Targets::Local(), Targets::Remote()}) {
        SCOPED_TRACE(window == Targets::Remote() ? "other process" : "this process");
        for (Case const c : {Case{kSingleEdit, S_OK}, Case{kMultiEdit, S_OK}, Case{kLeftStatic, S_OK},
                             Case{kWrappedStatic, S_OK}, Case{kButton, S_OK}}) {
            SCOPED_TRACE(c.control);
            HWND const control = GetDlgItem(window, c.control);
            RECT area{};
            GetWindowRect(control, &area);
            POINT const at{area.left + 6, area.top + 6};
            ASSERT_TRUE(MoveCursor(at));
            LONG found = 0, x = 0, y = 0;
            EXPECT_EQ(engine_->GetContext(&found, &x, &y), c.expected);
            EXPECT_EQ(found, HandleToLong(control));
            EXPECT_EQ(x, at.x);
            EXPECT_EQ(y, at.y);
        }
    }
}

// A named event of a target program, opened for waiting and setting.
class TargetEvent {
public:
    TargetEvent(wchar_t const* what, DWORD process)
        : event_(OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, TargetEventName(what, process).c_str()))
    {
    }
    ~TargetEvent()
    {
        if (event_) CloseHandle(event_);
    }
    TargetEvent(TargetEvent const&) = delete;
    TargetEvent& operator=(TargetEvent const&) = delete;
    bool Open() const { return event_ != nullptr; }
    bool IsSet(DWORD waitMs = 0) const { return WaitForSingleObject(event_, waitMs) == WAIT_OBJECT_0; }
    void Set() const { SetEvent(event_); }

private:
    HANDLE event_;
};

TEST_F(WordCaptureTest, ABlockedTargetFailsWithinTheTimeout)
{
    HWND const edit = GetDlgItem(Targets::Remote(), kSingleEdit);
    POINT const at = EditPoint(edit, 7, 0);
    DWORD process = 0;
    GetWindowThreadProcessId(Targets::Remote(), &process);
    TargetEvent const asleep(kBlockBegun, process);
    ASSERT_TRUE(asleep.Open());
    ASSERT_TRUE(PostMessageW(Targets::Remote(), kBlock, 2500, 0));
    // Asleep once it says so: a target that has not yet taken the posted message when the
    // capture's own arrives answers that first.
    ASSERT_TRUE(asleep.IsSet(10000)) << "the target never began to sleep";
    DWORD const start = GetTickCount();
    std::wstring word;
    HRESULT const hr = Capture(engine_.Get(), edit, at, word);
    DWORD const took = GetTickCount() - start;
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_LT(took, 1500u);
    // Awake again, it answers as before.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(Targets::Remote(), WM_NULL, 0, 0, SMTO_BLOCK, 10000, &answer));
    EXPECT_EQ(Capture(engine_.Get(), edit, at, word), S_OK);
    EXPECT_EQ(word, L"beta");
}

TEST_F(WordCaptureTest, ASlowTargetCannotStretchACapturePastItsDeadline)
{
    // Each answer comes within the per-message limit; the read needs many of them.
    HWND const edit = GetDlgItem(Targets::Remote(), kMultiEdit);
    POINT const at = EditPoint(edit, std::wstring(kMultiText).find(L"house") + 1, 0);
    ASSERT_EQ(SendMessageW(Targets::Remote(), kSlowEdits, 300, 0), 0);
    DWORD const start = GetTickCount();
    std::wstring word;
    HRESULT const hr = Capture(engine_.Get(), edit, at, word);
    DWORD const took = GetTickCount() - start;
    SendMessageW(Targets::Remote(), kSlowEdits, 0, 0);
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    EXPECT_TRUE(word.empty());
    EXPECT_LT(took, 1500u);
    // Quick again, the same read succeeds.
    EXPECT_EQ(Capture(engine_.Get(), edit, at, word), S_OK);
    EXPECT_EQ(word, L"house");
}

TEST_P(AnotherProgram, ATargetHangingInTheReadFailsTheCaptureAndRecovers)
{
    HWND const healthyTarget = Targets::Remote(GetParam());
    ASSERT_NE(healthyTarget, nullptr);
    PROCESS_INFORMATION process{};
    HWND const target = LaunchTarget(600, 20, kHangMode, nullptr, process, GetParam());
    ASSERT_NE(target, nullptr);
    Pump(200);
    TargetEvent const entered(kHangEntered, process.dwProcessId);
    TargetEvent const release(kHangRelease, process.dwProcessId);
    TargetEvent const left(kHangLeft, process.dwProcessId);
    ASSERT_TRUE(entered.Open() && release.Open() && left.Open());
    HWND const edit = GetDlgItem(target, kSingleEdit);
    POINT const at = EditPoint(edit, 7, 0);
    ASSERT_EQ(SendMessageW(target, kArmFault, 0, 0), 0);

    // A target that runs only after the capture's deadline is not entered at all: the hook is gone
    // by the time it takes the read message, so it never reads, and its fault stays armed. Such a
    // capture fails as well, and the next one enters it.
    std::wstring word = L"unset";
    for (int attempt = 0; attempt < 5 && !entered.IsSet(); ++attempt) {
        EXPECT_EQ(Capture(engine_.Get(), edit, at, word), HRESULT_FROM_WIN32(ERROR_TIMEOUT));
        EXPECT_EQ(word, L"");
    }
    // The capture gave up while the target still hung in it (its hang ends only when released).
    EXPECT_TRUE(entered.IsSet());
    EXPECT_FALSE(left.IsSet());
    // Meanwhile this program captures from another target as before.
    HWND const healthy = GetDlgItem(healthyTarget, kSingleEdit);
    EXPECT_EQ(Capture(engine_.Get(), healthy, EditPoint(healthy, 7, 0), word), S_OK);
    EXPECT_EQ(word, L"beta");

    release.Set();
    EXPECT_TRUE(left.IsSet(10000));
    // Recovered, the target is read again (its hang came once).
    EXPECT_EQ(Capture(engine_.Get(), edit, at, word), S_OK);
    EXPECT_EQ(word, L"beta");
    CloseTarget(target, process);
}

TEST_P(AnotherProgram, ATargetCrashingInTheReadFailsTheCapture)
{
    HWND const healthyTarget = Targets::Remote(GetParam());
    ASSERT_NE(healthyTarget, nullptr);
    PROCESS_INFORMATION process{};
    HWND const target = LaunchTarget(600, 20, kCrashMode, nullptr, process, GetParam());
    ASSERT_NE(target, nullptr);
    Pump(200);
    HWND const edit = GetDlgItem(target, kSingleEdit);
    POINT const at = EditPoint(edit, 7, 0);
    ASSERT_EQ(SendMessageW(target, kArmFault, 0, 0), 0);

    // A capture fails; one that entered the target ends it. (A target that runs only after the
    // capture's deadline never read and is still armed, as in the hanging target's test: the
    // capture goes again.)
    std::wstring word = L"unset";
    for (int attempt = 0; attempt < 5; ++attempt) {
        HRESULT const hr = Capture(engine_.Get(), edit, at, word);
        EXPECT_TRUE(hr == HRESULT_FROM_WIN32(ERROR_TIMEOUT) || hr == HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE))
            << std::hex << hr;
        EXPECT_EQ(word, L"");
        if (WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0) break;
    }
    // The target died of its fault; this program goes on capturing.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_NE(code, 0u);
    HWND const healthy = GetDlgItem(healthyTarget, kSingleEdit);
    EXPECT_EQ(Capture(engine_.Get(), healthy, EditPoint(healthy, 7, 0), word), S_OK);
    EXPECT_EQ(word, L"beta");
    CloseTarget(nullptr, process);
}

// One capture's hand-off as the server makes it, for the helper's test.
class TestHandOff {
public:
    TestHandOff(DWORD cookie, HWND window, POINT at)
        : cookie_(cookie),
          section_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(wordcapture::HandOff),
                                      wordcapture::HandOffName(GetCurrentProcessId(), cookie).c_str())),
          view_(section_ ? static_cast<wordcapture::HandOff*>(MapViewOfFile(
                               section_, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(wordcapture::HandOff)))
                         : nullptr)
    {
        if (!view_) return;
        view_->magic = wordcapture::kHandOffMagic;
        view_->cookie = cookie;
        view_->window = HandleToLong(window);
        view_->x = at.x;
        view_->y = at.y;
    }
    ~TestHandOff()
    {
        if (view_) UnmapViewOfFile(view_);
        if (section_) CloseHandle(section_);
    }
    TestHandOff(TestHandOff const&) = delete;
    TestHandOff& operator=(TestHandOff const&) = delete;
    bool Ready() const { return view_ != nullptr; }
    // The word answered, or "(none)" when there is no answer.
    std::wstring Word() const
    {
        std::wstring word;
        return wordcapture::ReadAnswer(*view_, cookie_, word) == wordcapture::Answer::kWord ? word : L"(none)";
    }

private:
    DWORD cookie_;
    HANDLE section_;
    wordcapture::HandOff* view_;
};

// The helper of the other size does for a server what the server does for itself; it is the same
// program at every size, so this one, of the tests' size, shows how it goes: started once, it
// enters the target program with the reader of its size for each request, and the reader writes
// into the hand-off this process made.
TEST_F(WordCaptureTest, TheHelperEntersTheTargetForTheServer)
{
    wchar_t path[MAX_PATH] = {};
    std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    folder.erase(folder.find_last_of(L"\\/") + 1);
    HWND const edit = GetDlgItem(Targets::Remote(), kSingleEdit);
    POINT const at = EditPoint(edit, 7, 0);
    HWND const gone = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    HANDLE helperProcess = nullptr;
    {
        wordcapture::HelperLink link(folder + wordcapture::HelperFileName(wordcapture::kOwnBits),
                                     wordcapture::kOwnBits);
        ASSERT_TRUE(link.Start());
        DWORD const helperId = GetProcessId(link.Process());
        struct Case {
            char const* name;
            HWND window;
            bool endHelperFirst;
            wordcapture::Delivery delivery;
            wchar_t const* word;
        };
        Case const cases[] = {
            {"a word", edit, false, wordcapture::Delivery::kDelivered, L"beta"},
            {"a window gone", gone, false, wordcapture::Delivery::kWindowGone, L"(none)"},
            {"a word again", edit, false, wordcapture::Delivery::kDelivered, L"beta"},
            {"after the helper died", edit, true, wordcapture::Delivery::kDelivered, L"beta"},
        };
        DWORD cookie = 0x5EED0000;
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.endHelperFirst) {
                TerminateProcess(link.Process(), 9);
                WaitForSingleObject(link.Process(), 10000);
            }
            TestHandOff const handOff(++cookie, c.window, at);
            ASSERT_TRUE(handOff.Ready());
            // A deadline far enough off for the helper's start after it died.
            EXPECT_EQ(static_cast<int>(link.Send(c.window, cookie, GetTickCount() + 15000)),
                      static_cast<int>(c.delivery));
            EXPECT_EQ(handOff.Word(), c.word);
            // One helper serves every request until it dies.
            EXPECT_EQ(GetProcessId(link.Process()) == helperId, !c.endHelperFirst);
        }
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), link.Process(), GetCurrentProcess(), &helperProcess, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS));
    }
    // The link gone, its helper ends of itself.
    EXPECT_EQ(WaitForSingleObject(helperProcess, 10000), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(helperProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(helperProcess);
}

TEST_F(WordCaptureTest, AWindowGoneBeforeTheCaptureFails)
{
    HWND const edit = CreateWindowExW(0, L"Edit", L"gone", WS_POPUP | WS_VISIBLE, 700, 700, 100, 24, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    POINT const at = EditPoint(edit, 1, 0);
    DestroyWindow(edit);
    std::wstring word;
    EXPECT_EQ(Capture(engine_.Get(), edit, at, word), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(Capture(engine_.Get(), nullptr, at, word), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WordCaptureTest, ReadsAroundThePointOfAHugeLine)
{
    // 200,000 characters on one line: "word", then a run of 6,000 x, then y to the end.
    std::wstring text(200000, L'y');
    text.replace(0, 6, L"word  ");
    text.replace(6, 6000, std::wstring(6000, L'x'));
    text[6006] = L' ';
    HWND const edit = CreateWindowExW(0, L"Edit", L"", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 700, 700, 300, 24,
                                      nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextW(edit, text.c_str());
    ASSERT_EQ(GetWindowTextLengthW(edit), 200000);
    std::wstring word;
    EXPECT_EQ(Capture(engine_.Get(), edit, EditPoint(edit, 2, 0), word), S_OK);
    EXPECT_EQ(word, L"word");
    // The run is read only as far as 2,048 characters past the point.
    EXPECT_EQ(Capture(engine_.Get(), edit, EditPoint(edit, 8, 0), word), S_OK);
    EXPECT_EQ(word, std::wstring(8 + 2048 + 1 - 6, L'x'));
    DestroyWindow(edit);
}

TEST_F(WordCaptureTest, RefusesRequestsItCannotHonour)
{
    Com<WordCaptureRequest> request;
    ASSERT_EQ(CoCreateInstance(CLSID_WordCaptureRequest, nullptr, CLSCTX_ALL, IID_WordCaptureRequest,
                               request.PutVoid()),
              S_OK);
    // Reserved properties take 0 only; the others take anything and read back.
    EXPECT_EQ(request->put_Mode(1), E_INVALIDARG);
    EXPECT_EQ(request->put_Flags(-1), E_INVALIDARG);
    EXPECT_EQ(request->put_Reserved(7), E_INVALIDARG);
    LONG value = 1;
    EXPECT_EQ(request->get_Mode(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(request->put_Y(-35), S_OK);
    EXPECT_EQ(request->get_Y(&value), S_OK);
    EXPECT_EQ(value, -35);
    EXPECT_EQ(request->get_X(nullptr), E_POINTER);

    HWND const edit = GetDlgItem(Targets::Local(), kSingleEdit);
    POINT const at = EditPoint(edit, 7, 0);
    Com<WordCaptureResult> result;
    EXPECT_EQ(engine_->Capture(nullptr, result.Put()), E_INVALIDARG);
    ASSERT_EQ(MakeRequest(HandleToLong(edit), at, request), S_OK);
    EXPECT_EQ(engine_->Capture(request.Get(), nullptr), E_POINTER);
    // A range (end other than the point) is more than one word.
    request->put_EndX(at.x + 30);
    EXPECT_EQ(engine_->Capture(request.Get(), result.Put()), E_INVALIDARG);
    EXPECT_EQ(result.Get(), nullptr);
    request->put_EndX(at.x);
    ASSERT_EQ(engine_->Capture(request.Get(), result.Put()), S_OK);
    EXPECT_EQ(TextOf(result.Get()), L"beta");
    EXPECT_EQ(result->get_Text(nullptr), E_POINTER);
    LONG w = 0, x = 0;
    EXPECT_EQ(engine_->GetContext(&w, &x, nullptr), E_POINTER);
}

TEST_F(WordCaptureTest, DispatchHasNoTypeInformation)
{
    Com<IDispatch> dispatch;
    ASSERT_EQ(engine_->QueryInterface(IID_IDispatch, dispatch.PutVoid()), S_OK);
    UINT count = 9;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    Com<ITypeInfo> info;
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, info.Put()), E_NOTIMPL);
    LPOLESTR name = const_cast<LPOLESTR>(L"Capture");
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), E_NOTIMPL);
    DISPPARAMS none{};
    EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_NOTIMPL);
}

TEST_F(WordCaptureTest, InterfacesAreFoundOnTheirObjectsOnly)
{
    Com<WordCaptureMouseTrigger> trigger;
    ASSERT_EQ(CoCreateInstance(CLSID_WordCaptureMouseTrigger, nullptr, CLSCTX_ALL, IID_WordCaptureMouseTrigger,
                               trigger.PutVoid()),
              S_OK);
    struct Case {
        IUnknown* object;
        IID const* iid;
        bool found;
    };
    Case const cases[] = {
        {engine_.Get(), &IID_IUnknown, true},
        {engine_.Get(), &IID_IDispatch, true},
        {engine_.Get(), &IID_WordCaptureEngine, true},
        {engine_.Get(), &IID_WordCaptureMouseTrigger, false},
        {engine_.Get(), &IID_IConnectionPointContainer, false},
        {trigger.Get(), &IID_WordCaptureMouseTrigger, true},
        {trigger.Get(), &IID_IConnectionPointContainer, true},
        {trigger.Get(), &IID_WordCaptureEngine, false},
        {trigger.Get(), &DIID_WordCaptureEvents, false},
    };
    for (Case const& c : cases) {
        void* found = reinterpret_cast<void*>(1);
        HRESULT const hr = c.object->QueryInterface(*c.iid, &found);
        EXPECT_EQ(hr, c.found ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(found != nullptr, c.found);
        if (found && c.found) static_cast<IUnknown*>(found)->Release();
    }
}

// ---------------------------------------------------------------------------------------------
// The mouse trigger.

// Records every Invoke: its DISPID and its arguments' types and 32-bit values.
class RecordingSink : public IDispatch {
public:
    struct Event {
        DISPID id;
        std::vector<VARTYPE> types;
        std::vector<LONG> values;  // in declaration order
    };
    explicit RecordingSink(bool answersEvents = true) : answersEvents_(answersEvents) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        bool const known = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
                           (answersEvents_ && IsEqualIID(iid, DIID_WordCaptureEvents));
        if (!known) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; }  // lives on the stack
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override
    {
        Event event{id, {}, {}};
        for (UINT i = parameters ? parameters->cArgs : 0; i-- > 0;) {
            event.types.push_back(parameters->rgvarg[i].vt);
            event.values.push_back(parameters->rgvarg[i].lVal);
        }
        events.push_back(event);
        return S_OK;
    }
    ULONG References() const { return references_; }
    std::vector<Event> events;

private:
    bool answersEvents_;
    ULONG references_ = 0;
};

class MouseTriggerTest : public WordCaptureTest {
protected:
    void SetUp() override
    {
        WordCaptureTest::SetUp();
        ASSERT_EQ(CoCreateInstance(CLSID_WordCaptureMouseTrigger, nullptr, CLSCTX_ALL, IID_WordCaptureMouseTrigger,
                                   trigger_.PutVoid()),
                  S_OK);
        Com<IConnectionPointContainer> container;
        ASSERT_EQ(trigger_->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()), S_OK);
        ASSERT_EQ(container->FindConnectionPoint(DIID_WordCaptureEvents, point_.Put()), S_OK);
    }
    void TearDown() override
    {
        if (cookie_) point_->Unadvise(cookie_);
        point_.Reset();
        trigger_.Reset();
        EXPECT_EQ(sink_.References(), 0u);
    }
    void Advise() { ASSERT_EQ(point_->Advise(&sink_, &cookie_), S_OK); }

    // Presses and releases a mouse button at `at` from a second thread, with the modifier held
    // when one is named, while this thread pumps (the trigger's posted click fires on it); then
    // lets the posted event arrive.
    void Click(POINT at, bool left, WORD modifier)
    {
        std::atomic<bool> done{false};
        std::thread injector([&] {
            moved_ = MoveCursor(at);
            InjectClick(left, modifier);
            done = true;
        });
        Pump(5000, [&] { return done.load(); });
        injector.join();
        Pump(300);
    }
    void RightClick(POINT at, bool withCtrl) { Click(at, false, withCtrl ? VK_CONTROL : 0); }

    bool moved_ = false;
    LONG RightClicksOf(HWND window) { return static_cast<LONG>(SendMessageW(window, kQueryRightClicks, 0, 0)); }
    // The window's right clicks once `expected` of them have reached it (or after 5 s): another
    // program takes its input when it next runs, which on a loaded machine may be after the
    // click's own wait. Input arrives in order, so a click that should have been eaten before
    // these is counted as well.
    LONG RightClicksReaching(HWND window, LONG expected)
    {
        LONG clicks = RightClicksOf(window);
        for (DWORD const start = GetTickCount(); clicks < expected && GetTickCount() - start < 5000;) {
            Pump(20);
            clicks = RightClicksOf(window);
        }
        return clicks;
    }

    Com<WordCaptureMouseTrigger> trigger_;
    Com<IConnectionPoint> point_;
    RecordingSink sink_;
    DWORD cookie_ = 0;
};

TEST_F(MouseTriggerTest, StartTakesTheTwoKnownModes)
{
    struct Case {
        LONG mode1, mode2, reserved;
        HRESULT expected;
    };
    Case const cases[] = {{1, 1, 0, S_OK},         {2, 2, 0, S_OK},         {1, 2, 0, E_INVALIDARG},
                          {2, 1, 0, E_INVALIDARG}, {0, 0, 0, E_INVALIDARG}, {3, 3, 0, E_INVALIDARG},
                          {-1, -1, 0, E_INVALIDARG}, {2, 2, 1, E_INVALIDARG}};
    for (Case const& c : cases) {
        EXPECT_EQ(trigger_->Start(c.mode1, c.mode2, c.reserved), c.expected) << c.mode1 << c.mode2 << c.reserved;
        EXPECT_EQ(trigger_->Stop(), S_OK);
    }
    EXPECT_EQ(trigger_->Stop(), S_OK);  // stopping a stopped trigger
}

TEST_F(MouseTriggerTest, ConnectionPointAdvisesEventSinksOnly)
{
    IID iid{};
    EXPECT_EQ(point_->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(IsEqualIID(iid, DIID_WordCaptureEvents));
    Com<IConnectionPointContainer> container;
    ASSERT_EQ(trigger_->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()), S_OK);
    Com<IConnectionPoint> other;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, other.Put()), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other.Get(), nullptr);
    Com<IConnectionPointContainer> back;
    EXPECT_EQ(point_->GetConnectionPointContainer(back.Put()), S_OK);
    EXPECT_EQ(back.Get(), container.Get());

    RecordingSink stranger(false);
    DWORD cookie = 0;
    EXPECT_EQ(point_->Advise(&stranger, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(stranger.References(), 0u);
    Advise();
    EXPECT_NE(cookie_, 0u);
    EXPECT_EQ(sink_.References(), 1u);
    EXPECT_EQ(point_->Unadvise(cookie_ + 100), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point_->Unadvise(cookie_), S_OK);
    EXPECT_EQ(point_->Unadvise(cookie_), CONNECT_E_NOCONNECTION);
    cookie_ = 0;
    EXPECT_EQ(sink_.References(), 0u);
}

TEST_F(MouseTriggerTest, CtrlRightClickFiresOneEventWhoseContextCapturesTheWord)
{
    for (HWND window : {Targets::Remote(), Targets::Local()}) {
        SCOPED_TRACE(window == Targets::Remote() ? "other process" : "this process");
        sink_.events.clear();
        if (!cookie_) Advise();
        ASSERT_EQ(trigger_->Start(kWordCaptureCtrlRightClick, kWordCaptureCtrlRightClick, 0), S_OK);
        HWND const edit = GetDlgItem(window, kSingleEdit);
        POINT const at = EditPoint(edit, 7, 0);
        LONG const clicksBefore = RightClicksOf(window);
        RightClick(at, true);
        ASSERT_TRUE(moved_);

        EXPECT_EQ(RightClicksOf(window), clicksBefore);  // eaten
        ASSERT_EQ(sink_.events.size(), 1u);
        RecordingSink::Event const& event = sink_.events[0];
        EXPECT_EQ(event.id, kWordCaptureDispidCaptured);
        ASSERT_EQ(event.types.size(), kWordCaptureEventArgs);
        for (VARTYPE type : event.types) EXPECT_EQ(type, VT_I4);
        EXPECT_EQ(event.values[0], HandleToLong(edit));
        EXPECT_EQ(event.values[1], at.x);
        EXPECT_EQ(event.values[2], at.y);
        EXPECT_EQ(event.values[3], kWordCaptureCtrlRightClick);
        EXPECT_EQ(event.values[4], kWordCaptureCtrlRightClick);
        // The context captures the word.
        std::wstring word;
        HWND const context = static_cast<HWND>(LongToHandle(event.values[0]));
        EXPECT_EQ(Capture(engine_.Get(), context, POINT{event.values[1], event.values[2]}, word), S_OK);
        EXPECT_EQ(word, L"beta");

        // Without Ctrl the target gets the click and nothing fires.
        RightClick(at, false);
        EXPECT_EQ(sink_.events.size(), 1u);
        EXPECT_EQ(RightClicksReaching(window, clicksBefore + 1), clicksBefore + 1);

        // Stopped, the trigger neither fires nor eats.
        ASSERT_EQ(trigger_->Stop(), S_OK);
        RightClick(at, true);
        EXPECT_EQ(sink_.events.size(), 1u);
        EXPECT_EQ(RightClicksReaching(window, clicksBefore + 2), clicksBefore + 2);
    }
}

TEST_F(MouseTriggerTest, AltLeftClickFiresInTheAltMode)
{
    Advise();
    ASSERT_EQ(trigger_->Start(kWordCaptureAltLeftClick, kWordCaptureAltLeftClick, 0), S_OK);
    HWND const edit = GetDlgItem(Targets::Local(), kMultiEdit);
    POINT const at = EditPoint(edit, std::wstring(kMultiText).find(L"house") + 1, 0);
    auto const leftClicks = [] { return SendMessageW(Targets::Local(), kQueryLeftClicks, 0, 0); };
    LRESULT const before = leftClicks();
    // Ctrl is not this mode's modifier, nor the right button its button.
    Click(at, true, VK_CONTROL);
    Click(at, false, VK_MENU);
    EXPECT_EQ(sink_.events.size(), 0u);
    EXPECT_EQ(leftClicks(), before + 1);
    Click(at, true, VK_MENU);
    ASSERT_TRUE(moved_);
    EXPECT_EQ(leftClicks(), before + 1);  // eaten
    ASSERT_EQ(sink_.events.size(), 1u);
    std::vector<LONG> const expected{HandleToLong(edit), at.x, at.y, kWordCaptureAltLeftClick,
                                     kWordCaptureAltLeftClick};
    EXPECT_EQ(sink_.events[0].values, expected);
    std::wstring word;
    EXPECT_EQ(Capture(engine_.Get(), edit, at, word), S_OK);
    EXPECT_EQ(word, L"house");
}

TEST_F(MouseTriggerTest, TheHookEatsTheClickWhileTheStartingThreadIsBusy)
{
    // The thread that started the trigger pumps nothing during the click (as while it captures a
    // word): the hook still eats the click, and the event fires once that thread pumps again.
    Advise();
    ASSERT_EQ(trigger_->Start(kWordCaptureCtrlRightClick, kWordCaptureCtrlRightClick, 0), S_OK);
    HWND const edit = GetDlgItem(Targets::Remote(), kSingleEdit);
    POINT const at = EditPoint(edit, 7, 0);
    LONG const clicksBefore = RightClicksOf(Targets::Remote());
    std::thread injector([&] {
        moved_ = MoveCursor(at);
        InjectClick(false, VK_CONTROL);
    });
    injector.join();
    Sleep(300);
    ASSERT_TRUE(moved_);
    EXPECT_EQ(RightClicksOf(Targets::Remote()), clicksBefore);  // eaten, not delayed to the target
    EXPECT_TRUE(sink_.events.empty());
    Pump(300);
    EXPECT_EQ(sink_.events.size(), 1u);
}

TEST(ModifierState, ALostReleaseIsForgottenAfterTheLagOrWithoutConfirmation)
{
    using wordcapture::ModifierState;
    struct Step {
        char what;  // 'd' key down, 'u' key up, 'm' mouse event (ask)
        bool systemDown;
        std::uint32_t at;
        bool expected;  // for 'm'
    };
    struct Case {
        char const* name;
        std::vector<Step> steps;
    };
    std::uint32_t const lag = ModifierState::kSystemLagMs;
    std::uint32_t const quiet = ModifierState::kUnconfirmedMs;
    Case const cases[] = {
        {"the system lags behind an injected key", {{'d', false, 100, false}, {'m', false, 130, true}}},
        {"a release reaches the hook", {{'d', false, 100, false}, {'u', false, 200, false}, {'m', false, 210, false}}},
        {"the system holds the key", {{'m', true, 50, true}, {'m', true, 50 + 10 * quiet, true}}},
        {"a lost release: up longer than the lag",
         {{'d', true, 100, false}, {'m', false, 200, true}, {'m', false, 200 + lag, true},
          {'m', false, 201 + lag, false}, {'m', false, 300 + lag, false}}},
        {"the lag counts from the first contradiction, not the key",
         {{'d', false, 100, false}, {'m', true, 150, true}, {'m', false, 2000, true}, {'m', false, 2000 + lag + 1, false}}},
        {"no key event confirms it for a few seconds",
         {{'d', false, 100, false}, {'m', true, 200, true}, {'m', false, 100 + quiet + 1, false}}},
        {"auto-repeat confirms it",
         {{'d', false, 100, false}, {'m', true, 200, true}, {'d', false, quiet, false}, {'m', false, quiet + 50, true}}},
        {"forgotten stays forgotten until the next key",
         {{'d', false, 100, false}, {'m', false, 100, true}, {'m', false, 102 + lag, false}, {'m', false, 103 + lag, false},
          {'d', false, 200 + lag, false}, {'m', false, 210 + lag, true}}},
        {"across the tick counter's wrap",
         {{'d', false, 0xFFFFFF00u, false}, {'m', false, 0xFFFFFF10u, true}, {'m', false, 0x100u, true},
          {'m', false, 0xFFFFFF10u + lag + 1, false}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierState state;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Step const& step = c.steps[i];
            if (step.what == 'm') {
                EXPECT_EQ(state.IsDown(step.systemDown, step.at), step.expected) << "step " << i;
            } else {
                state.OnKey(step.what == 'd', step.at);
            }
        }
    }
}

TEST_F(MouseTriggerTest, TheLastReleaseUnhooks)
{
    Advise();
    ASSERT_EQ(trigger_->Start(kWordCaptureCtrlRightClick, kWordCaptureCtrlRightClick, 0), S_OK);
    ASSERT_EQ(point_->Unadvise(cookie_), S_OK);
    cookie_ = 0;
    point_.Reset();
    trigger_.Reset();  // started, never stopped
    HWND const edit = GetDlgItem(Targets::Local(), kSingleEdit);
    LONG const clicksBefore = RightClicksOf(Targets::Local());
    RightClick(EditPoint(edit, 7, 0), true);
    EXPECT_EQ(RightClicksOf(Targets::Local()), clicksBefore + 1);
}

// ---------------------------------------------------------------------------------------------
// Balance.

TEST_F(WordCaptureTest, EveryCaptureReleasesItsObjects)
{
    Com<WordCaptureMouseTrigger> trigger;
    ASSERT_EQ(CoCreateInstance(CLSID_WordCaptureMouseTrigger, nullptr, CLSCTX_ALL, IID_WordCaptureMouseTrigger,
                               trigger.PutVoid()),
              S_OK);
    EXPECT_EQ(LiveObjects(), 2);
    HWND const edit = GetDlgItem(Targets::Remote(), kMultiEdit);
    POINT const at = EditPoint(edit, std::wstring(kMultiText).find(L"house"), 0);
    for (int i = 0; i < 200; ++i) {
        std::wstring word;
        ASSERT_EQ(Capture(engine_.Get(), edit, at, word), S_OK);
        ASSERT_EQ(word, L"house");
        ASSERT_EQ(LiveObjects(), 2) << "after capture " << i;
    }
    trigger.Reset();
    engine_.Reset();
    EXPECT_EQ(LiveObjects(), 0);
}

TEST_F(WordCaptureTest, ClassObjectsRefuseAggregationAndKeepTheServerLoaded)
{
    auto const canUnload = reinterpret_cast<HRESULT(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(kWordCaptureDllName), "DllCanUnloadNow")));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);  // the engine lives
    engine_.Reset();
    EXPECT_EQ(canUnload(), S_OK);

    Com<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_WordCaptureRequest, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.PutVoid()),
              S_OK);
    Com<IUnknown> object;
    IUnknown* const outer = factory.Get();
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, object.PutVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_WordCaptureEngine, object.PutVoid()), E_NOINTERFACE);
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_WordCaptureRequest, object.PutVoid()), S_OK);
    EXPECT_EQ(LiveObjects(), 1);
    object.Reset();
    EXPECT_EQ(LiveObjects(), 0);
}

}  // namespace
