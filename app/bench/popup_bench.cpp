// The hot-key pop-up's cost under Wine, with the real word-capture server (registered in the
// prefix) and the capture tests' target window in a second process: for each kind of window in
// kKinds and 50 English headwords of the English-German module, each put alone into that window,
// Ctrl + right-click is injected on the word and the time runs until the pop-up is shown and
// painted with the word's entries: p50 and p99 (goal: p50 under 100 ms), against a floor measured
// in the same run: the same look-up and paint through ShowCapturedWord, without capture (goal:
// within 2x). A window that paints its own text takes no words: its own drawn words are pointed
// at in turn, 50 times in all.
// Moving the pointer onto the word is outside both timings: Wine confirms a move only after a
// few X round trips.
// Run it through the harness in a prefix started as the tests start theirs, with unmanaged
// windows (SORVO_WINE_UNMANAGED=1 scripts/wine-harness.sh start DIR; on an X server without a
// window manager each hide of the pop-up otherwise waits two seconds, outside the timings), the
// server registered ("register DIR wordcapture.dll"), then "run DIR popup_bench.exe"; it needs
// the converted FreeDict modules (scripts/dictionaries.sh). Not a test: it prints and exits 0.
#include "classlib/strings.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwhotkeywnd.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "support/testpointer.h"
#include "target_painted.h"
#include "target_window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <richedit.h>
#include <string>
#include <thread>
#include <vector>

QWApp theApp;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t const index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[index];
}

// Runs this thread's messages until `done` or `ms` passed; returns `done()`.
template <typename Done>
bool PumpUntil(Done done, DWORD ms)
{
    DWORD const start = GetTickCount();
    while (!done() && GetTickCount() - start < ms) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    return done();
}

// Moves the real pointer through the test programs' helper, which waits out Wine's stale moves;
// true once the pointer is reported at the point (or one pixel beside it, as Wine may).
bool MoveCursor(POINT at)
{
    MovePointerTo(at);
    POINT now{};
    return GetCursorPos(&now) && now.y == at.y && now.x >= at.x - 1 && now.x <= at.x + 1;
}

class NoHistory : public QWHistoryOwner {
public:
    ~NoHistory() { clearHistory(); }
    void clearHistory() override
    {
        for (QWLookupRecord* record : records_) delete record;
        records_.clear();
    }
    void addHistoryRecord(QWLookupRecord* record) override { records_.push_back(record); }
    void getHistory(QWList<QWLookupRecord*>&) override {}

private:
    std::vector<QWLookupRecord*> records_;
};

bool PlainWord(std::wstring const& word)
{
    return word.size() >= 3 && word.size() <= 12 &&
           std::all_of(word.begin(), word.end(), [](wchar_t c) { return c >= L'a' && c <= L'z'; });
}

// Paints whatever the pop-up and its children still have to paint.
void PaintPopup(HWND popup)
{
    RedrawWindow(popup, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Where a word put alone into the window (WM_SETTEXT) is pointed at: on its second character, in
// screen coordinates. Asked for a character by its index, a rich edit answers as an edit does,
// which works from another process too (the pointer form does not).
POINT AimEdit(HWND edit)
{
    LRESULT const at = SendMessageW(edit, EM_POSFROMCHAR, 1, 0);
    POINT point{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 5};
    ClientToScreen(edit, &point);
    return point;
}

// One timed capture: where the pointer goes, and the word the pop-up must then show.
struct Sample {
    POINT point;
    std::wstring word;
};

// The word `headword` put alone into an edit or a rich edit, and where it lies.
Sample PutIntoEdit(HWND edit, std::wstring const& headword, size_t)
{
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(headword.c_str()));
    return Sample{AimEdit(edit), headword};
}

// The `index`th (in turn) of the words a self-painted window draws where its kind cannot tell.
Sample OwnPaintedWord(HWND painted, std::wstring const&, size_t index)
{
    std::vector<wordcapture_test::CaptureCase> rows = wordcapture_test::PaintedCases(painted);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](wordcapture_test::CaptureCase const& c) { return c.byKind || !*c.word; }),
               rows.end());
    if (rows.empty()) return Sample{POINT{-1, -1}, L""};
    wordcapture_test::CaptureCase const& row = rows[index % rows.size()];
    return Sample{row.screen, row.word};
}

HWND SingleEditOf(HWND target)
{
    return GetDlgItem(target, wordcapture_test::kSingleEdit);
}

HWND RichEditOf(HWND)
{
    HWND const kinds = wordcapture_test::FindShownKindsWindow();
    return kinds ? FindWindowExW(kinds, nullptr, RICHEDIT_CLASSW, nullptr) : nullptr;
}

HWND PaintedWindowOf(HWND)
{
    return wordcapture_test::FindPaintedWindow(nullptr);
}

// The target program's windows the capture is timed over: one row a kind (how the window is found
// from the target window, and how the `index`th sample is set up in it).
struct Kind {
    char const* name;
    HWND (*find)(HWND target);
    Sample (*sample)(HWND window, std::wstring const& headword, size_t index);
};
Kind const kKinds[] = {
    {"plain edit", &SingleEditOf, &PutIntoEdit},
    {"rich edit", &RichEditOf, &PutIntoEdit},
    {"self-painted window", &PaintedWindowOf, &OwnPaintedWord},
};

struct Timings {
    std::vector<double> captured;
    std::vector<double> floors;
    int missed = 0;
};

// Ctrl + right-click on each word in `window` to the painted pop-up, and the floor beside it.
Timings Measure(QWHotKeyWnd& popup, HWND window, Kind const& kind, std::vector<std::wstring> const& words)
{
    Timings timings;
    for (size_t index = 0; index < words.size(); ++index) {
        Sample const sample = kind.sample(window, words[index], index);
        std::wstring const& word = sample.word;
        POINT const point = sample.point;
        ShowWindow(popup.Handle(), SW_HIDE);
        if (!MoveCursor(point)) {
            ++timings.missed;
            continue;
        }

        // Ctrl + right-click, all four inputs at once from a thread that waits for the start.
        HANDLE const go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread injector([go] {
            WaitForSingleObject(go, INFINITE);
            INPUT inputs[4] = {};
            inputs[0].type = inputs[3].type = INPUT_KEYBOARD;
            inputs[0].ki.wVk = inputs[3].ki.wVk = VK_CONTROL;
            inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
            inputs[1].type = inputs[2].type = INPUT_MOUSE;
            inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
            inputs[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
            SendInput(4, inputs, sizeof inputs[0]);
        });
        Clock::time_point start = Clock::now();
        SetEvent(go);
        bool const shown =
            PumpUntil([&] { return IsWindowVisible(popup.Handle()) && popup.SearchText() == word; }, 5000);
        PaintPopup(popup.Handle());
        double const took = Milliseconds(Clock::now() - start);
        injector.join();
        CloseHandle(go);
        PumpUntil([] { return false; }, 50);
        if (!shown) {
            ++timings.missed;
            continue;
        }
        timings.captured.push_back(took);

        ShowWindow(popup.Handle(), SW_HIDE);
        PumpUntil([] { return false; }, 20);
        start = Clock::now();
        popup.ShowCapturedWord(word);
        PaintPopup(popup.Handle());
        timings.floors.push_back(Milliseconds(Clock::now() - start));
        PumpUntil([] { return false; }, 20);
    }
    return timings;
}

}  // namespace

int main()
{
    OleInitialize(nullptr);
    std::wstring const folder = L"Z:" SORVO_DICTIONARIES_DIR_W;
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    bool englishGerman = false;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(folder), error)) {
        std::wstring const name = entry.path().filename().wstring();
        std::string const path = classlib::WideToUtf8(entry.path().generic_wstring());
        if (name.rfind(L"freedict-eng-deu", 0) == 0 && entry.path().extension() == L".qwd")
            englishGerman = englishGerman || manager->addDictionaryModule(qwstring(path.c_str())) == 0;
        else if (name == L"conjugation-en.qwc")
            manager->addStemmingModule(qwstring(path.c_str()));
    }
    if (!englishGerman) {
        std::printf("no English-German module in %ls: run scripts/dictionaries.sh first\n", folder.c_str());
        return 0;
    }
    theApp.SetDataManager(manager.get());
    theApp.SetRegistryKey(L"Sorvo");
    ScopedProductFlags flags(kQWFullEditionFlags | kQWFlagSkinningOff);
    theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
    theApp.SetSettingString(kQWSettingTranslationLanguage, L"German");
    theApp.SetSettingInt(kQWSettingProduct, 0);
    theApp.SetSettingString(kQWSettingHotkey, L"Ctrl + right-click");
    theApp.SetSettingInt(kQWSettingHotkeyDisabled, 0);

    // 50 plain headwords spread over the word list.
    std::vector<std::wstring> plain;
    QWDMIterator it;
    manager->begin(kQWEnglish, kQWGerman, 0, it);
    for (; !it.isAtEnd(); ++it) {
        std::wstring const word = FromQWString((*it).mHeadword);
        if (PlainWord(word) && (plain.empty() || plain.back() != word)) plain.push_back(word);
    }
    std::vector<std::wstring> words;
    for (size_t i = 0; i < 50 && !plain.empty(); ++i) words.push_back(plain[i * plain.size() / 50]);

    // The target window in a second process.
    std::wstring command = L"\"Z:" WORDCAPTURE_TARGET_W L"\" 20 20";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("the target program did not start\n");
        return 1;
    }
    HWND target = nullptr;
    PumpUntil([&] { return (target = wordcapture_test::FindShownTargetWindow()) != nullptr; }, 20000);

    NoHistory history;
    auto popup = std::make_unique<QWHotKeyWnd>(&history, nullptr, nullptr, nullptr);
    if (!target || !popup->Handle() || !popup->Capture().Available() || !popup->Capture().TriggerActive()) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        std::printf("target window %d (exit %lu), pop-up %d, server %d, trigger %d (register "
                    "wordcapture.dll in the prefix)\n",
                    target != nullptr, static_cast<unsigned long>(code), popup->Handle() != nullptr,
                    popup->Capture().Available(), popup->Capture().TriggerActive());
        if (code == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
        if (target) PostMessageW(target, WM_CLOSE, 0, 0);
        return 1;
    }

    for (Kind const& kind : kKinds) {
        HWND const window = kind.find(target);
        if (!window) {
            std::printf("%s: the target shows no such window\n", kind.name);
            continue;
        }
        Timings const timings = Measure(*popup, window, kind, words);
        double const p50 = Percentile(timings.captured, 0.5);
        double const floor50 = Percentile(timings.floors, 0.5);
        std::printf("%s: capture to painted pop-up: %zu words (%d missed), p50 %.2f ms (goal 100), p99 %.2f ms\n",
                    kind.name, timings.captured.size(), timings.missed, p50, Percentile(timings.captured, 0.99));
        std::printf("%s: floor (look-up and paint without capture): p50 %.2f ms, p99 %.2f ms; "
                    "ratio p50 %.2f (goal 2)\n",
                    kind.name, floor50, Percentile(timings.floors, 0.99), floor50 > 0 ? p50 / floor50 : 0.0);
    }

    popup.reset();
    PostMessageW(target, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    theApp.SetDataManager(nullptr);
    return 0;
}
