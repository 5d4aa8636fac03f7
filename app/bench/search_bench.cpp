// The search box's costs under Wine, in the main window as Sorvo makes it (full edition: Browse
// and typing search on), on the English-German modules:
//   keystroke  300 headwords typed letter by letter with one backspace each (WM_CHAR to the
//              box's edit, then UpdateWindow of the main list): p50 and p99 (goals 16 and 50 ms),
//              against a floor measured in the same run: the engine's browse look-up of the same
//              prefix (find and fillScreenBuffer) plus one repaint of the unchanged list
//              (goal: within 2x);
//   history    the first 100 keystrokes against 100 after 2,000 look-ups in the history
//              (goal: late/early within 1.2; the history's cap keeps it flat);
//   advanced   "^ver.*ung$" on the German side: the longest WM_APP+0xC9 slice (goal: 30 ms) and
//              the sliced total against continueRegexSearch in a tight loop (goal: within 2x).
// Run it through the harness (scripts/wine-harness.sh run DIR search_bench.exe); it needs the
// converted FreeDict modules (scripts/dictionaries.sh). Not a test: it prints and exits 0.
#include "classlib/app.h"
#include "classlib/docview.h"
#include "classlib/window.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwframe.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwview.h"
#include "qwwinlistbox.h"

#include "benchtiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

QWApp theApp;

namespace {

using bench::Clock;
using bench::Milliseconds;
using bench::Percentile;

// The engine's own look-up and screen filling, without a window.
class FloorListBox : public QWWinListBox {
public:
    using QWWinListBox::QWWinListBox;
    using QWListBox::fillScreenBuffer;
};

// Times every advanced-search slice the view handles: the hooks run on the view's thread just
// before and just after its window procedure.
Clock::time_point gSliceStart;
std::vector<double> gSlices;
HHOOK gBefore = nullptr;
HHOOK gAfter = nullptr;

LRESULT CALLBACK BeforeSlice(int code, WPARAM wParam, LPARAM lParam)
{
    auto const* m = reinterpret_cast<CWPSTRUCT const*>(lParam);
    if (code == HC_ACTION && m->message == VListBox::kSearchSliceMessage) gSliceStart = Clock::now();
    return CallNextHookEx(gBefore, code, wParam, lParam);
}

LRESULT CALLBACK AfterSlice(int code, WPARAM wParam, LPARAM lParam)
{
    auto const* m = reinterpret_cast<CWPRETSTRUCT const*>(lParam);
    if (code == HC_ACTION && m->message == VListBox::kSearchSliceMessage)
        gSlices.push_back(Milliseconds(Clock::now() - gSliceStart));
    return CallNextHookEx(gAfter, code, wParam, lParam);
}

void Pump()
{
    classlib::PumpPendingMessages();
}

struct Typing {
    std::vector<double> keystrokes;
    std::vector<double> floors;
};

// Types each word letter by letter and one backspace, timing every keystroke and its floor.
Typing TypeWords(QWView& view, FloorListBox* floor, std::vector<std::wstring> const& words, size_t limit)
{
    Typing t;
    HWND const edit = view.SearchBox().EditWindow();
    HWND const list = view.MainList()->Handle();
    for (std::wstring const& word : words) {
        SetWindowTextW(view.Item(kQWIdSearchBox), L"");
        Pump();
        std::wstring typed;
        for (size_t i = 0; i <= word.size() && t.keystrokes.size() < limit; ++i) {
            bool const back = i == word.size();
            wchar_t const key = back ? L'\b' : word[i];
            if (back) typed.pop_back();
            else typed += key;
            Clock::time_point start = Clock::now();
            SendMessageW(edit, WM_CHAR, key, 1);
            UpdateWindow(list);
            t.keystrokes.push_back(Milliseconds(Clock::now() - start));
            Pump();
            if (floor) {
                qwstring query;
                ToQWString(typed, query);
                start = Clock::now();
                floor->find(query, kQWEnglish);
                floor->fillScreenBuffer();
                InvalidateRect(list, nullptr, FALSE);
                UpdateWindow(list);
                t.floors.push_back(Milliseconds(Clock::now() - start));
            }
        }
        if (t.keystrokes.size() >= limit) break;
    }
    return t;
}

}  // namespace

int main()
{
    OleInitialize(nullptr);
    std::wstring const folder = L"Z:" SORVO_DICTIONARIES_DIR_W;
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    int modules = 0;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(folder), error)) {
        std::wstring const name = entry.path().filename().wstring();
        std::string const path = classlib::WideToUtf8(entry.path().generic_wstring());
        if (name.rfind(L"freedict-eng-deu", 0) == 0 && entry.path().extension() == L".qwd")
            modules += manager->addDictionaryModule(qwstring(path.c_str())) == 0;
        else if (name.rfind(L"conjugation-", 0) == 0)
            manager->addStemmingModule(qwstring(path.c_str()));
    }
    if (modules == 0) {
        std::printf("no English-German modules in %ls: run scripts/dictionaries.sh first\n", folder.c_str());
        return 0;
    }
    theApp.SetDataManager(manager.get());
    ScopedProductFlags flags(kQWFullEditionFlags | kQWFlagSkinningOff);
    theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
    theApp.SetSettingString(kQWSettingTranslationLanguage, L"German");
    theApp.SetSettingInt(kQWSettingProduct, 0);
    theApp.SetSettingInt(kQWSettingDisplayMode, 2);

    auto* frame = new QWFrame();
    classlib::CreateContext context;
    context.makeView = []() -> std::unique_ptr<classlib::View> { return std::make_unique<QWView>(); };
    if (!frame->LoadFrame(kQWFrameResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        std::printf("no main window\n");
        return 1;
    }
    frame->InitialUpdateFrame(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<QWView*>(frame->GetView());
    if (!view || !view->MainList() || !view->SearchBox().EditWindow()) {
        std::printf("no view\n");
        return 1;
    }

    // 300 headwords spread over the word list.
    std::vector<std::wstring> all;
    QWDMIterator it;
    manager->begin(kQWEnglish, kQWGerman, 0, it);
    for (; !it.isAtEnd(); ++it) all.push_back(FromQWString((*it).mHeadword));
    std::vector<std::wstring> words;
    for (size_t i = 0; i < 300 && !all.empty(); ++i) words.push_back(all[i * all.size() / 300]);
    std::printf("word list: %zu terms\n", all.size());

    RECT client{};
    GetClientRect(view->MainList()->Handle(), &client);
    FloorListBox floor(view->MainList(), manager.get(), QWLRectangle(0, 0, client.right, client.bottom));
    floor.setLanguages(kQWEnglish, kQWGerman, 0, false);
    floor.setSearchType(kQWBrowsingSearch);

    view->clearHistory();
    Typing const all300 = TypeWords(*view, &floor, words, static_cast<size_t>(-1));
    double const p50 = Percentile(all300.keystrokes, 0.5);
    double const p99 = Percentile(all300.keystrokes, 0.99);
    double const floor50 = Percentile(all300.floors, 0.5);
    std::printf("keystroke: %zu keys, p50 %.2f ms (goal 16), p99 %.2f ms (goal 50); floor p50 %.2f ms, ratio %.2f "
                "(goal 2)\n",
                all300.keystrokes.size(), p50, p99, floor50, floor50 > 0 ? p50 / floor50 : 0.0);

    // The first 100 keystrokes into an empty history, then again after 2,000 look-ups.
    view->clearHistory();
    Typing const fresh = TypeWords(*view, nullptr, words, 100);
    for (int i = 0; i < 2000; ++i) {
        SetWindowTextW(view->Item(kQWIdSearchBox), (L"h" + std::to_wstring(i)).c_str());
        SendMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchButton, BN_CLICKED), 0);
    }
    Typing const late = TypeWords(*view, nullptr, words, 100);
    double const earlyMs = Percentile(fresh.keystrokes, 0.5);
    double const lateMs = Percentile(late.keystrokes, 0.5);
    std::printf("history: first 100 keys p50 %.2f ms, after 2,000 look-ups %.2f ms, late/early %.2f (goal 1.2)\n",
                earlyMs, lateMs, earlyMs > 0 ? lateMs / earlyMs : 0.0);

    // Advanced search on the German side: sliced through the view, then in a tight loop.
    view->SetLanguagePair(kQWGerman, kQWEnglish, 0, false);
    view->SetSearchMode(3);
    SetWindowTextW(view->Item(kQWIdSearchBox), L"^ver.*ung$");
    gBefore = SetWindowsHookExW(WH_CALLWNDPROC, BeforeSlice, nullptr, GetCurrentThreadId());
    gAfter = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterSlice, nullptr, GetCurrentThreadId());
    Clock::time_point start = Clock::now();
    view->Search();
    while (VListBox::AdvancedSearchRunning()) {
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    double const sliced = Milliseconds(Clock::now() - start);
    UnhookWindowsHookEx(gBefore);
    UnhookWindowsHookEx(gAfter);
    size_t const found = view->MainList()->ListBox()->getSearchResults().size();

    QWWinListBox* const box = view->MainList()->ListBox();
    qwstring pattern;
    ToQWString(L"^ver.*ung$", pattern);
    start = Clock::now();
    box->find(pattern, kQWGerman);
    while (box->continueRegexSearch()) {
    }
    double const tight = Milliseconds(Clock::now() - start);
    double const longest = gSlices.empty() ? 0 : *std::max_element(gSlices.begin(), gSlices.end());
    std::printf("advanced: %zu results, %zu slices, longest %.2f ms (goal 30); sliced %.1f ms, tight %.1f ms, "
                "ratio %.2f (goal 2)\n",
                found, gSlices.size(), longest, sliced, tight, tight > 0 ? sliced / tight : 0.0);

    DestroyWindow(frame->Handle());
    Pump();
    theApp.SetDataManager(nullptr);
    return 0;
}
