// The result list's costs under Wine, as ratios against floors measured in the same run:
//   paint      draw(true) of a full 800 x 600 list of English-German results against the same
//              text runs and fills replayed straight through ExtTextOutW and FillRect, fonts made
//              once (goal: under 3 ms, within 2x of the floor);
//   look-up    VListBox::Search plus the paint it causes, for 200 headwords, by stem and by
//              browsing: p50 and p99 (goal: p50 under 20 ms);
//   advanced   word-list positions a second through the slice protocol (worker, sent message,
//              RunAdvancedSearchSlice) against continueRegexSearch in a loop on one thread
//              (goal: within 2x).
// Run it through the harness (scripts/wine-harness.sh run DIR resultlist_bench.exe); it needs the
// converted FreeDict modules (scripts/dictionaries.sh). Not a test: it prints and exits 0.
#include "classlib/app.h"
#include "classlib/window.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwlocalized.h"
#include "qwwinlistbox.h"
#include "vlistbox.h"

#include "benchtiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

QWApp theApp;

namespace {

using bench::Clock;
using bench::Milliseconds;
using bench::Percentile;

// A list that notes every run and fill it draws (while recording) and draws them too.
class RecordingWinListBox : public QWWinListBox {
public:
    struct Run {
        std::wstring text;
        long x, y;
        unsigned long style;
        QWLColor color;
        QWLColor background;
    };
    struct Fill {
        QWLRectangle rect;
        QWLColor color;
    };
    using QWWinListBox::QWWinListBox;

    void drawString(qwstring const& text, long x, long y, QWLColor background) override
    {
        if (recording) runs.push_back({FromQWString(text), x, y, getFont(), getColor(), background});
        QWWinListBox::drawString(text, x, y, background);
    }
    void fillRect(QWLRectangle const& rect, QWLColor color) override
    {
        if (recording) fills.push_back({rect, color});
        QWWinListBox::fillRect(rect, color);
    }
    void eraseBackground() override
    {
        if (recording) fills.push_back({getRect(), kQWLBackgroundColor});
        QWWinListBox::eraseBackground();
    }

    bool recording = false;
    std::vector<Run> runs;
    std::vector<Fill> fills;
};

// A window that runs the advanced search's slices and notes its end.
class SliceOwner : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

public:
    VListBox* list = nullptr;
    bool done = false;

private:
    LRESULT OnSlice(WPARAM, LPARAM) { return list && list->RunAdvancedSearchSlice(10) ? 1 : 0; }
    LRESULT OnDone(WPARAM, LPARAM)
    {
        done = true;
        return 0;
    }
};

classlib::MessageMap const& SliceOwner::ClassMap()
{
    using On = classlib::Handlers<SliceOwner>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(VListBox::kSearchSliceMessage, &SliceOwner::OnSlice),
        On::Message(VListBox::kSearchDoneMessage, &SliceOwner::OnDone),
    });
    return map;
}

void PumpUntilDone(bool const& done)
{
    while (!done) {
        classlib::PumpPendingMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

qwstring ToEngine(std::wstring const& text)
{
    qwstring q;
    ToQWString(text, q);
    return q;
}

// Paint: the list's drawing against the same runs replayed with fonts made once.
void BenchPaint(HWND host, QWDataManager* manager, wchar_t const* word, QWSearchType type)
{
    classlib::Window window;
    window.CreateEx(0, classlib::PlainWindowClass(CS_OWNDC).c_str(), L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 800, 600},
                    host, 1);
    RecordingWinListBox box(&window, manager, QWLRectangle(0, 0, 800, 600));
    box.setLanguages(kQWEnglish, kQWGerman, 0, false);
    box.setMaxLinesPerTerm(3);
    box.Relayout(90, L"DejaVu Sans");
    box.setSearchType(type);
    box.find(ToEngine(word), kQWEnglish);

    HDC const dc = GetDC(window.Handle());
    box.recording = true;
    box.draw(true);
    box.recording = false;
    int const rounds = 200;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        box.draw(true);
        GdiFlush();
    }
    double const listMs = Milliseconds(Clock::now() - start) / rounds;

    // The floor: fonts made once, every run one ExtTextOutW, every fill one FillRect.
    std::map<unsigned long, std::pair<HFONT, long>> fonts;
    for (auto const& run : box.runs) {
        if (fonts.count(run.style)) continue;
        box.setFont(run.style);
        LOGFONTW logFont{};
        GetObjectW(box.CurrentFont(), sizeof logFont, &logFont);
        HFONT const font = CreateFontIndirectW(&logFont);
        HGDIOBJ const old = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        fonts[run.style] = {font, metrics.tmAscent};
    }
    std::map<int, HBRUSH> brushes;
    for (auto const& fill : box.fills) {
        if (!brushes.count(fill.color))
            brushes[fill.color] = CreateSolidBrush(QWWinListBox::ColorOf(fill.color, dc));
    }
    long const baseline = box.Baseline();
    start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        for (auto const& fill : box.fills) {
            RECT const r{fill.rect.left, fill.rect.top, fill.rect.left + fill.rect.width, fill.rect.top + fill.rect.height};
            FillRect(dc, &r, brushes[fill.color]);
        }
        for (auto const& run : box.runs) {
            auto const& font = fonts[run.style];
            HGDIOBJ const old = SelectObject(dc, font.first);
            SetTextColor(dc, QWWinListBox::ColorOf(run.color, dc));
            COLORREF const background = GetBkColor(dc);
            if (run.background != kQWLBackgroundColor) SetBkColor(dc, QWWinListBox::ColorOf(run.background, dc));
            ExtTextOutW(dc, static_cast<int>(run.x), static_cast<int>(run.y + baseline - font.second), 0, nullptr,
                        run.text.c_str(), static_cast<UINT>(run.text.size()), nullptr);
            SetBkColor(dc, background);
            SelectObject(dc, old);
        }
        GdiFlush();
    }
    double const floorMs = Milliseconds(Clock::now() - start) / rounds;
    for (auto& font : fonts) DeleteObject(font.second.first);
    for (auto& brush : brushes) DeleteObject(brush.second);
    ReleaseDC(window.Handle(), dc);
    std::printf("paint %-9s %3zu runs %3zu fills: draw(true) %.3f ms, floor %.3f ms, ratio %.2f (goal < 3 ms, < 2x)\n",
                type == kQWStemmedSearch ? "stemming" : "browsing", box.runs.size(), box.fills.size(), listMs, floorMs,
                listMs / floorMs);
}

// Look-up to painted, for `words` by stem and by browsing.
void BenchLookUp(HWND host, QWDataManager* manager, std::vector<std::wstring> const& words)
{
    for (QWSearchType type : {kQWStemmedSearch, kQWBrowsingSearch}) {
        VListBox list(host, 1012, manager, false, nullptr);
        MoveWindow(list.Handle(), 0, 0, 800, 600, TRUE);
        list.SetCaptions(true);
        list.SetLanguages(kQWEnglish, kQWGerman, 0, false);
        list.Relayout(90, L"DejaVu Sans");
        std::vector<double> times;
        for (std::wstring const& word : words) {
            Clock::time_point const start = Clock::now();
            list.Search(word, type);
            RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            GdiFlush();
            times.push_back(Milliseconds(Clock::now() - start));
        }
        std::printf("look-up %-9s %zu words: p50 %.2f ms, p99 %.2f ms (goal: p50 < 20 ms)\n",
                    type == kQWStemmedSearch ? "stemming" : "browsing", words.size(), Percentile(times, 0.5),
                    Percentile(times, 0.99));
    }
}

// Advanced search: positions a second through the slices against a plain loop.
void BenchAdvanced(HWND host, QWDataManager* manager, wchar_t const* pattern)
{
    SliceOwner owner;
    owner.CreateEx(0, classlib::PlainWindowClass(0).c_str(), L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 800, 600}, host, 2);
    VListBox list(owner.Handle(), 1012, manager, false, nullptr);
    MoveWindow(list.Handle(), 0, 0, 800, 600, TRUE);
    list.SetCaptions(true);
    list.SetLanguages(kQWEnglish, kQWGerman, 0, false);
    list.Relayout(90, L"DejaVu Sans");
    owner.list = &list;
    Clock::time_point start = Clock::now();
    list.Search(pattern, kQWRegexSearch);
    PumpUntilDone(owner.done);
    double const sliceSeconds = Milliseconds(Clock::now() - start) / 1000;
    unsigned long min = 0, max = 0, position = 0;
    list.ListBox()->getRegexSearchPosition(min, max, position);
    unsigned long const positions = max - min;

    QWWinListBox& box = *list.ListBox();
    start = Clock::now();
    box.setSearchType(kQWRegexSearch);
    box.find(ToEngine(pattern), kQWEnglish);
    unsigned long steps = 0;
    while (box.continueRegexSearch()) ++steps;
    double const loopSeconds = Milliseconds(Clock::now() - start) / 1000;
    std::printf("advanced \"%ls\" over %lu positions (%lu steps): slices %.0f positions/s, loop %.0f positions/s, "
                "ratio %.2f (goal < 2x)\n",
                pattern, positions, steps, positions / sliceSeconds, positions / loopSeconds,
                sliceSeconds / loopSeconds);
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

    classlib::Window host;
    RECT frame{0, 0, 820, 620};
    host.CreateEx(0, classlib::PlainWindowClass(0).c_str(), L"result list benchmark", WS_POPUP | WS_VISIBLE, frame,
                  nullptr, 0);

    BenchPaint(host.Handle(), manager.get(), L"house", kQWStemmedSearch);
    BenchPaint(host.Handle(), manager.get(), L"house", kQWBrowsingSearch);

    // 200 headwords spread over the word list.
    std::vector<std::wstring> all;
    QWDMIterator it;
    manager->begin(kQWEnglish, kQWGerman, 0, it);
    for (; !it.isAtEnd(); ++it) all.push_back(FromQWString((*it).mHeadword));
    std::vector<std::wstring> words;
    for (size_t i = 0; i < 200 && !all.empty(); ++i) words.push_back(all[i * all.size() / 200]);
    std::printf("word list: %zu terms\n", all.size());
    BenchLookUp(host.Handle(), manager.get(), words);

    BenchAdvanced(host.Handle(), manager.get(), L".*qu.*z.*");
    return 0;
}
