#include "drawntext.h"

#include "dcrun.h"
#include "plantedfault.h"
#include "reader/faultguard.h"
#include "redirect/inlineredirect.h"
#include "wordfind.h"

#include <atomic>
#include <new>
#include <type_traits>

namespace wordcapture {
namespace {

// ---- What one recording shares with the redirected calls ---------------------------------------
// Only the recording thread's calls are recorded; every other thread's pass straight through.
std::atomic<DWORD> g_recordingThread{0};
RunRecorder* g_recorder = nullptr;  // read only on the recording thread
LONG g_busy = 0;
bool g_recordingLost = false;  // a fault stopped the recording: what it holds is incomplete

bool Recording() { return g_recordingThread.load(std::memory_order_acquire) == GetCurrentThreadId(); }

// Runs a piece of the recording inside the text call that the program made, guarded so that a
// fault in it resumes right here, in the replacement's own frame: the recording stops for this
// capture and the program's call goes on to the real function as if nothing had been redirected.
template <class Work>
void Record(Work&& work)
{
    using Held = std::remove_reference_t<Work>;
    bool const done = RunGuardedRegion([](void* context) { (*static_cast<Held*>(context))(); }, &work);
    if (!done) {
        g_recordingLost = true;
        g_recordingThread.store(0, std::memory_order_release);
    }
}

enum Function {
    kExtTextOutW,
    kExtTextOutA,
    kTextOutW,
    kTextOutA,
    kPolyTextOutW,
    kPolyTextOutA,
    kDrawTextW,
    kDrawTextA,
    kDrawTextExW,
    kDrawTextExA,
    kBitBlt,
    kFunctionCount
};

// Kept for the life of the process: a call that arrives after the redirection is removed still
// goes through its trampoline, and a later recording reuses it.
SkinInlineRedirect g_redirects[kFunctionCount];

template <class F>
F Real(Function f)
{
    return reinterpret_cast<F>(const_cast<void*>(g_redirects[f].Trampoline()));
}

// One recorded text call: its own runs are laid out before the call (it moves the current
// position) and kept after it unless a call inside recorded instead. Recording never throws into
// the program's drawing: a run that cannot be stored is dropped.
class TextCallScope {
public:
    TextCallScope()
    {
        Record([this] { mMark = g_recorder->Enter(); });
    }
    ~TextCallScope()
    {
        // Not when the recording stopped meanwhile (in this call or one made inside it).
        if (!Recording()) return;
        Record([this] {
            try {
                g_recorder->Leave(mMark, std::move(mOwn));
            } catch (...) {
            }
        });
    }
    TextCallScope(TextCallScope const&) = delete;
    TextCallScope& operator=(TextCallScope const&) = delete;

    // Lays out the call made by `make` (which fills a TextCall and says whether there is one) of
    // at most `length` characters, unless the recording could not keep it.
    template <class Make>
    void Add(HDC dc, std::size_t length, Make make)
    {
        if (!Recording()) return;
        Record([&] {
            if (!g_recorder->Fits(mOwn.size() + 1, mOwnCharacters + length)) return;
            try {
                TextCall call;
                std::vector<int> advances;
                TextRun run;
                if (!make(call, advances)) return;
                WORDCAPTURE_PLANTED_FAULT(call.text);
                if (LayOutTextCall(dc, call, run)) {
                    mOwnCharacters += run.text.size();
                    mOwn.push_back(std::move(run));
                }
            } catch (...) {
            }
        });
    }

private:
    std::size_t mMark = 0;
    std::vector<TextRun> mOwn;
    std::size_t mOwnCharacters = 0;
};

// The call's advances, copied (one per character, pairs with ETO_PDY); null without.
std::vector<int> const* Advances(int const* dx, UINT count, UINT options, std::vector<int>& into)
{
    if (!dx) return nullptr;
    into.assign(dx, dx + static_cast<std::size_t>(count) * ((options & ETO_PDY) ? 2 : 1));
    return &into;
}

BOOL WINAPI OurExtTextOutW(HDC dc, int x, int y, UINT options, RECT const* rect, LPCWSTR text, UINT count, INT const* dx)
{
    using Fn = BOOL(WINAPI*)(HDC, int, int, UINT, RECT const*, LPCWSTR, UINT, INT const*);
    if (!Recording()) return Real<Fn>(kExtTextOutW)(dc, x, y, options, rect, text, count, dx);
    TextCallScope scope;
    scope.Add(dc, count, [&](TextCall& call, std::vector<int>& advances) {
        if (!text || !count) return false;
        call = TextCall{x, y, options, rect, std::wstring(text, count), Advances(dx, count, options, advances), true};
        return true;
    });
    return Real<Fn>(kExtTextOutW)(dc, x, y, options, rect, text, count, dx);
}

BOOL WINAPI OurExtTextOutA(HDC dc, int x, int y, UINT options, RECT const* rect, LPCSTR text, UINT count, INT const* dx)
{
    using Fn = BOOL(WINAPI*)(HDC, int, int, UINT, RECT const*, LPCSTR, UINT, INT const*);
    if (!Recording()) return Real<Fn>(kExtTextOutA)(dc, x, y, options, rect, text, count, dx);
    TextCallScope scope;
    scope.Add(dc, count, [&](TextCall& call, std::vector<int>& advances) {
        if (!text || !count || (options & ETO_GLYPH_INDEX)) return false;
        std::wstring wide = WidenForDc(dc, text, static_cast<int>(count), dx, options, advances);
        call = TextCall{x, y, options, rect, std::move(wide), dx ? &advances : nullptr, true};
        return true;
    });
    return Real<Fn>(kExtTextOutA)(dc, x, y, options, rect, text, count, dx);
}

BOOL WINAPI OurTextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    using Fn = BOOL(WINAPI*)(HDC, int, int, LPCWSTR, int);
    if (!Recording()) return Real<Fn>(kTextOutW)(dc, x, y, text, count);
    TextCallScope scope;
    scope.Add(dc, static_cast<std::size_t>(count > 0 ? count : 0), [&](TextCall& call, std::vector<int>&) {
        if (!text || count <= 0) return false;
        call = TextCall{x, y, 0, nullptr, std::wstring(text, count), nullptr, true};
        return true;
    });
    return Real<Fn>(kTextOutW)(dc, x, y, text, count);
}

BOOL WINAPI OurTextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    using Fn = BOOL(WINAPI*)(HDC, int, int, LPCSTR, int);
    if (!Recording()) return Real<Fn>(kTextOutA)(dc, x, y, text, count);
    TextCallScope scope;
    scope.Add(dc, static_cast<std::size_t>(count > 0 ? count : 0), [&](TextCall& call, std::vector<int>& unused) {
        if (!text || count <= 0) return false;
        call = TextCall{x, y, 0, nullptr, WidenForDc(dc, text, count, nullptr, 0, unused), nullptr, true};
        return true;
    });
    return Real<Fn>(kTextOutA)(dc, x, y, text, count);
}

BOOL WINAPI OurPolyTextOutW(HDC dc, POLYTEXTW const* texts, int count)
{
    using Fn = BOOL(WINAPI*)(HDC, POLYTEXTW const*, int);
    if (!Recording()) return Real<Fn>(kPolyTextOutW)(dc, texts, count);
    TextCallScope scope;
    for (int i = 0; texts && i < count; ++i) {
        POLYTEXTW const& t = texts[i];
        scope.Add(dc, t.n, [&](TextCall& call, std::vector<int>& advances) {
            if (!t.lpstr || !t.n) return false;
            call = TextCall{t.x, t.y, t.uiFlags, &t.rcl, std::wstring(t.lpstr, t.n), Advances(t.pdx, t.n, t.uiFlags, advances),
                            false};
            return true;
        });
    }
    return Real<Fn>(kPolyTextOutW)(dc, texts, count);
}

BOOL WINAPI OurPolyTextOutA(HDC dc, POLYTEXTA const* texts, int count)
{
    using Fn = BOOL(WINAPI*)(HDC, POLYTEXTA const*, int);
    if (!Recording()) return Real<Fn>(kPolyTextOutA)(dc, texts, count);
    TextCallScope scope;
    for (int i = 0; texts && i < count; ++i) {
        POLYTEXTA const& t = texts[i];
        scope.Add(dc, t.n, [&](TextCall& call, std::vector<int>& advances) {
            if (!t.lpstr || !t.n || (t.uiFlags & ETO_GLYPH_INDEX)) return false;
            std::wstring wide = WidenForDc(dc, t.lpstr, static_cast<int>(t.n), t.pdx, t.uiFlags, advances);
            call = TextCall{t.x, t.y, t.uiFlags, &t.rcl, std::move(wide), t.pdx ? &advances : nullptr, false};
            return true;
        });
    }
    return Real<Fn>(kPolyTextOutA)(dc, texts, count);
}

// The formatted text calls lay out lines, tabs, prefixes and ellipses themselves and draw each
// piece through the plain text calls, which record it; they only count as a level.
int WINAPI OurDrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    using Fn = int(WINAPI*)(HDC, LPCWSTR, int, RECT*, UINT);
    if (!Recording()) return Real<Fn>(kDrawTextW)(dc, text, count, rect, format);
    TextCallScope scope;
    return Real<Fn>(kDrawTextW)(dc, text, count, rect, format);
}

int WINAPI OurDrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format)
{
    using Fn = int(WINAPI*)(HDC, LPCSTR, int, RECT*, UINT);
    if (!Recording()) return Real<Fn>(kDrawTextA)(dc, text, count, rect, format);
    TextCallScope scope;
    return Real<Fn>(kDrawTextA)(dc, text, count, rect, format);
}

int WINAPI OurDrawTextExW(HDC dc, LPWSTR text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params)
{
    using Fn = int(WINAPI*)(HDC, LPWSTR, int, RECT*, UINT, DRAWTEXTPARAMS*);
    if (!Recording()) return Real<Fn>(kDrawTextExW)(dc, text, count, rect, format, params);
    TextCallScope scope;
    return Real<Fn>(kDrawTextExW)(dc, text, count, rect, format, params);
}

int WINAPI OurDrawTextExA(HDC dc, LPSTR text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params)
{
    using Fn = int(WINAPI*)(HDC, LPSTR, int, RECT*, UINT, DRAWTEXTPARAMS*);
    if (!Recording()) return Real<Fn>(kDrawTextExA)(dc, text, count, rect, format, params);
    TextCallScope scope;
    return Real<Fn>(kDrawTextExA)(dc, text, count, rect, format, params);
}

// A copy out of an off-screen bitmap brings the text drawn there to where it is copied.
BOOL WINAPI OurBitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    using Fn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, DWORD);
    BOOL const done = Real<Fn>(kBitBlt)(target, x, y, width, height, source, sourceX, sourceY, rop);
    // An operation that does not read the source (a fill, an inversion) brings no text.
    bool const readsSource = (((rop << 2) ^ rop) & 0xCC0000) != 0;
    if (!done || !source || !readsSource || !Recording()) return done;
    Record([&] {
        std::uintptr_t from = 0, to = 0;
        POINT fromOrigin{}, toOrigin{};
        if (GetObjectType(source) != OBJ_MEMDC || !SurfaceOf(source, from, fromOrigin) || !SurfaceOf(target, to, toOrigin))
            return;
        POINT corners[2] = {{sourceX, sourceY}, {sourceX + width, sourceY + height}};
        POINT at{x, y};
        if (!LPtoDP(source, corners, 2) || !LPtoDP(target, &at, 1)) return;
        CellRect const area{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
        try {
            g_recorder->Copy(from, area, to, at.x + toOrigin.x - area.left, at.y + toOrigin.y - area.top);
        } catch (...) {
        }
    });
    return done;
}

struct Target {
    wchar_t const* module;
    char const* name;
    void const* replacement;
};

Target const kTargets[kFunctionCount] = {
    {L"gdi32.dll", "ExtTextOutW", reinterpret_cast<void const*>(&OurExtTextOutW)},
    {L"gdi32.dll", "ExtTextOutA", reinterpret_cast<void const*>(&OurExtTextOutA)},
    {L"gdi32.dll", "TextOutW", reinterpret_cast<void const*>(&OurTextOutW)},
    {L"gdi32.dll", "TextOutA", reinterpret_cast<void const*>(&OurTextOutA)},
    {L"gdi32.dll", "PolyTextOutW", reinterpret_cast<void const*>(&OurPolyTextOutW)},
    {L"gdi32.dll", "PolyTextOutA", reinterpret_cast<void const*>(&OurPolyTextOutA)},
    {L"user32.dll", "DrawTextW", reinterpret_cast<void const*>(&OurDrawTextW)},
    {L"user32.dll", "DrawTextA", reinterpret_cast<void const*>(&OurDrawTextA)},
    {L"user32.dll", "DrawTextExW", reinterpret_cast<void const*>(&OurDrawTextExW)},
    {L"user32.dll", "DrawTextExA", reinterpret_cast<void const*>(&OurDrawTextExA)},
    {L"gdi32.dll", "BitBlt", reinterpret_cast<void const*>(&OurBitBlt)},
};

// The recording's lifetime: the redirections installed on construction (Installed() says
// whether the one every text call ends in is among them), all of them removed on destruction.
class Redirection {
public:
    explicit Redirection(RunRecorder& recorder)
    {
        SkinInlineRedirect* redirects[kFunctionCount];
        void const* functions[kFunctionCount];
        void const* replacements[kFunctionCount];
        int count = 0;
        for (int f = 0; f < kFunctionCount; ++f) {
            HMODULE const module = GetModuleHandleW(kTargets[f].module);
            FARPROC const function = module ? GetProcAddress(module, kTargets[f].name) : nullptr;
            if (!function || g_redirects[f].installed) continue;
            redirects[count] = &g_redirects[f];
            functions[count] = reinterpret_cast<void const*>(function);
            replacements[count] = kTargets[f].replacement;
            ++count;
        }
        g_recorder = &recorder;
        g_recordingLost = false;
        g_recordingThread.store(GetCurrentThreadId(), std::memory_order_release);
        SkinInstallInlineBatch(redirects, functions, replacements, count);
        for (int i = 0; i < count; ++i)
            if (redirects[i]->installed) mInstalled[mCount++] = redirects[i];
    }
    ~Redirection()
    {
        SkinRemoveInlineBatch(mInstalled, mCount);
        g_recordingThread.store(0, std::memory_order_release);
        g_recorder = nullptr;
    }
    Redirection(Redirection const&) = delete;
    Redirection& operator=(Redirection const&) = delete;

    bool Installed() const
    {
        for (int i = 0; i < mCount; ++i)
            if (mInstalled[i] == &g_redirects[kExtTextOutW]) return true;
        return false;
    }

private:
    SkinInlineRedirect* mInstalled[kFunctionCount] = {};
    int mCount = 0;
};

// The small area repainted around the point, in client coordinates, and whether it lies in the
// frame (menu bar, caption, scroll bars) rather than the client area.
RECT RepaintArea(HWND window, POINT screen, bool& frame)
{
    POINT client = screen;
    ScreenToClient(window, &client);
    RECT inside{};
    GetClientRect(window, &inside);
    frame = !PtInRect(&inside, client);
    // Wide enough that a program drawing only the words that meet the area still draws the
    // whole word; one row tall, so little else is drawn.
    return RECT{client.x - 64, client.y - 2, client.x + 64, client.y + 3};
}

}  // namespace

HRESULT RecordDrawnText(HWND window, POINT screen, std::vector<TextRun>& runs)
{
    runs.clear();
    if (!IsWindow(window)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return RPC_E_WRONG_THREAD;
    if (InterlockedCompareExchange(&g_busy, 1, 0) != 0) return HRESULT_FROM_WIN32(ERROR_BUSY);
    HRESULT result = S_OK;
    try {
        RunRecorder recorder;
        {
            Redirection redirection(recorder);
            if (redirection.Installed()) {
                bool frame = false;
                RECT const area = RepaintArea(window, screen, frame);
                UINT const flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_NOCHILDREN | (frame ? RDW_FRAME : 0);
                // The program paints now, and its text calls enter our replacements: a fault of
                // ours in there is taken inside the replacement or not at all.
                GuardBarrier const paintingIsTheProgramsOwn;
                RedrawWindow(window, &area, nullptr, flags);
                if (g_recordingLost) result = E_UNEXPECTED;
            } else {
                result = HRESULT_FROM_WIN32(ERROR_CAN_NOT_COMPLETE);
            }
        }
        if (SUCCEEDED(result) && !IsWindow(window)) result = HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
        if (SUCCEEDED(result)) runs = recorder.TakeRuns();
    } catch (std::bad_alloc const&) {
        result = E_OUTOFMEMORY;
    } catch (...) {
        result = E_UNEXPECTED;  // never out into the program, and never busy for good
    }
    InterlockedExchange(&g_busy, 0);
    return result;
}

void EndRecordingAfterFault()
{
    SkinInlineRedirect* installed[kFunctionCount];
    int count = 0;
    for (SkinInlineRedirect& redirect : g_redirects)
        if (redirect.installed) installed[count++] = &redirect;
    SkinRemoveInlineBatch(installed, count);
    g_recordingThread.store(0, std::memory_order_release);
    g_recorder = nullptr;
    InterlockedExchange(&g_busy, 0);
}

HRESULT ReadDrawnText(HWND window, POINT screen, std::wstring& word)
{
    word.clear();
    std::vector<TextRun> runs;
    HRESULT const result = RecordDrawnText(window, screen, runs);
    if (FAILED(result)) return result;
    TextAtPoint const at = FindTextAt(runs, screen.x, screen.y);
    if (!at.found) return S_OK;
    WordSpan const span = FindWord(at.line, at.index);
    word.assign(at.line, span.begin, span.end - span.begin);
    return S_OK;
}

}  // namespace wordcapture
