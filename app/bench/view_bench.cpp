// The main view's costs under Wine, in the main window as Sorvo makes it (full edition, reverse
// list hidden unless said), with every converted FreeDict module registered:
//   enter   200 English headwords spread over the English-German word list: the word in the
//           box, Enter posted to the box's edit and run through the pump (the view's key
//           handling, its look-up, the top result's selection), then the main list painted:
//           p50 and p99 (goal: p50 under 30 ms), against a floor measured in the same run: the
//           same look-up by VListBox::Search on a list of the same size outside the view, plus
//           its paint (goal: within 1.5x);
//   drag    the splitter dragged between a third and two thirds of the list area (press, move,
//           release through the bar's window procedure), until both lists are repainted, with
//           the reverse list shown: p50 and the slowest (goal: under 20 ms); beside it what the two
//           lists alone cost when resized by the same amounts and painted, and apart: on one
//           list the engine's layout for a new height and one paint, and the resize of a plain
//           child window (the platform's share, paid three times a drag).
// Run it through the harness (scripts/wine-harness.sh run DIR view_bench.exe); it needs the
// converted FreeDict modules (scripts/dictionaries.sh). Not a test: it prints and exits 0.
#include "classlib/app.h"
#include "classlib/docview.h"
#include "classlib/strings.h"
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

void Pump()
{
    classlib::PumpPendingMessages();
}

// The floor's list lives in a plain window of the main list's size, told nothing back.
class FloorOwner : public classlib::Window, public VListBoxOwner {
public:
    void OnListSelectionChanged(UINT, std::wstring const&, bool) override {}
    void OnListRightClick(UINT, POINT) override {}
    void OnListStemBrowsed(UINT, std::wstring const&) override {}
    void OnListWordChosen(UINT, WordChoice const&) override {}
};

}  // namespace

int main()
{
    OleInitialize(nullptr);
    std::wstring const folder = L"Z:" SORVO_DICTIONARIES_DIR_W;
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    int modules = 0;
    bool englishGerman = false;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(folder), error)) {
        std::wstring const name = entry.path().filename().wstring();
        std::string const path = classlib::WideToUtf8(entry.path().generic_wstring());
        if (name.rfind(L"freedict-", 0) == 0 && entry.path().extension() == L".qwd") {
            bool const added = manager->addDictionaryModule(qwstring(path.c_str())) == 0;
            modules += added;
            englishGerman = englishGerman || (added && name.rfind(L"freedict-eng-deu", 0) == 0);
        } else if (name.rfind(L"conjugation-", 0) == 0) {
            manager->addStemmingModule(qwstring(path.c_str()));
        }
    }
    if (!englishGerman) {
        std::printf("no English-German module in %ls: run scripts/dictionaries.sh first\n", folder.c_str());
        return 0;
    }
    std::printf("modules: %d\n", modules);
    theApp.SetDataManager(manager.get());
    theApp.SetRegistryKey(L"Sorvo");  // without a key no setting is kept
    ScopedProductFlags flags(kQWFullEditionFlags | kQWFlagSkinningOff);
    theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
    theApp.SetSettingString(kQWSettingTranslationLanguage, L"German");
    theApp.SetSettingInt(kQWSettingProduct, 0);
    theApp.SetSettingInt(kQWSettingDisplayMode, 1);
    theApp.SetSettingInt(kQWSettingShowReverse, 0);
    theApp.SetSettingString(kQWSettingFont, L"DejaVu Sans");
    theApp.SetSettingInt(kQWSettingFontSize, 90);

    auto* frame = new QWFrame();
    classlib::CreateContext context;
    context.makeView = []() -> std::unique_ptr<classlib::View> { return std::make_unique<QWView>(); };
    if (!frame->LoadFrame(kQWFrameResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        std::printf("no main window\n");
        return 1;
    }
    SetWindowPos(frame->Handle(), nullptr, 20, 20, 800, 600, SWP_NOZORDER);
    frame->InitialUpdateFrame(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<QWView*>(frame->GetView());
    if (!view || !view->MainList() || !view->ReverseList() || !view->SearchBox().EditWindow()) {
        std::printf("no view\n");
        return 1;
    }
    if (view->GetTranslationLanguage() != kQWGerman) view->SetLanguagePair(kQWEnglish, kQWGerman, 0, false);

    // 200 headwords spread over the word list.
    std::vector<std::wstring> all;
    QWDMIterator it;
    manager->begin(kQWEnglish, kQWGerman, 0, it);
    for (; !it.isAtEnd(); ++it) all.push_back(FromQWString((*it).mHeadword));
    std::vector<std::wstring> words;
    for (size_t i = 0; i < 200 && !all.empty(); ++i) words.push_back(all[i * all.size() / 200]);
    std::printf("word list: %zu terms\n", all.size());

    // The floor: a list of the main list's size outside the view, same pair, same font.
    RECT listRect{};
    GetClientRect(view->MainList()->Handle(), &listRect);
    FloorOwner owner;
    owner.CreateEx(0, nullptr, L"floor", WS_OVERLAPPED | WS_VISIBLE, RECT{40, 40, 40 + listRect.right, 40 + listRect.bottom + 40},
                   nullptr, 0);
    VListBox floor(owner.Handle(), 1012, manager.get(), false, &owner);
    SetWindowPos(floor.Handle(), nullptr, 0, 0, listRect.right, listRect.bottom, SWP_NOZORDER);
    if (QWWinListBox* const box = floor.ListBox()) box->setMaxLinesPerTerm(1);
    floor.SetLanguages(kQWEnglish, kQWGerman, 0, false);
    floor.Relayout(90, L"DejaVu Sans");
    ShowWindow(floor.Handle(), SW_SHOW);
    Pump();

    HWND const edit = view->SearchBox().EditWindow();
    HWND const list = view->MainList()->Handle();
    std::vector<double> enter;
    std::vector<double> floors;
    for (std::wstring const& word : words) {
        SetWindowTextW(view->Item(kQWIdSearchBox), word.c_str());
        SetFocus(edit);
        Pump();
        Clock::time_point start = Clock::now();
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        UpdateWindow(list);
        enter.push_back(Milliseconds(Clock::now() - start));

        start = Clock::now();
        floor.Search(word, view->GetSearchType());
        floor.Refresh();
        UpdateWindow(floor.Handle());
        floors.push_back(Milliseconds(Clock::now() - start));
        Pump();
    }
    double const p50 = Percentile(enter, 0.5);
    double const floor50 = Percentile(floors, 0.5);
    std::printf("enter: %zu words, p50 %.2f ms (goal 30), p99 %.2f ms; floor p50 %.2f ms, ratio %.2f (goal 1.5)\n",
                enter.size(), p50, Percentile(enter, 0.99), floor50, floor50 > 0 ? p50 / floor50 : 0.0);

    // Splitter drags with both lists shown and a selection looked up in the reverse list.
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    view->RefreshControls();
    SetWindowTextW(view->Item(kQWIdSearchBox), L"house");
    view->Search();
    Pump();
    HWND const bar = view->Splitter().Handle();
    HWND const reverse = view->ReverseList()->Handle();
    std::vector<double> drags;
    int moved = 0;  // drags that changed the split (each one should)
    for (int i = 0; i < 100; ++i) {
        int const before = view->Split();
        QWViewLayout const& layout = view->CurrentLayout();
        int const target = layout.listTop + layout.listArea * (i % 2 == 0 ? 1 : 2) / 3;
        RECT barRect{};
        GetWindowRect(bar, &barRect);
        MapWindowPoints(nullptr, view->Handle(), reinterpret_cast<POINT*>(&barRect), 2);
        LPARAM const end = MAKELPARAM(5, static_cast<WORD>(static_cast<SHORT>(target - barRect.top)));
        Clock::time_point const start = Clock::now();
        SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 1));
        SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, end);
        SendMessageW(bar, WM_LBUTTONUP, 0, end);
        UpdateWindow(list);
        UpdateWindow(reverse);
        drags.push_back(Milliseconds(Clock::now() - start));
        moved += view->Split() != before;
        Pump();
    }
    // What the lists alone cost: both resized by the same amounts, without the bar, then painted.
    std::vector<double> resizes;
    for (int i = 0; i < 20; ++i) {
        int const delta = i % 2 == 0 ? 60 : -60;
        RECT top{};
        GetWindowRect(list, &top);
        MapWindowPoints(nullptr, view->Handle(), reinterpret_cast<POINT*>(&top), 2);
        RECT bottom{};
        GetWindowRect(reverse, &bottom);
        MapWindowPoints(nullptr, view->Handle(), reinterpret_cast<POINT*>(&bottom), 2);
        Clock::time_point const start = Clock::now();
        MoveWindow(list, top.left, top.top, top.right - top.left, top.bottom - top.top + delta, TRUE);
        MoveWindow(reverse, bottom.left, bottom.top + delta, bottom.right - bottom.left, bottom.bottom - bottom.top - delta,
                   TRUE);
        UpdateWindow(list);
        UpdateWindow(reverse);
        resizes.push_back(Milliseconds(Clock::now() - start));
        Pump();
    }
    std::printf("drag: %zu drags (%d moved the split), p50 %.2f ms, slowest %.2f ms (goal 20); the two lists' own "
                "resize and paint p50 %.2f ms\n",
                drags.size(), moved, Percentile(drags, 0.5), drags.empty() ? 0.0 : *std::max_element(drags.begin(), drags.end()),
                Percentile(resizes, 0.5));

    // Where a list's resize goes, on the floor list: the engine's layout for a new height alone,
    // and one paint through WM_PAINT.
    std::vector<double> layouts;
    std::vector<double> paints;
    if (QWWinListBox* const box = floor.ListBox()) {
        floor.Search(L"house", view->GetSearchType());
        floor.Refresh();
        Pump();
        QWLRectangle const rect = box->getRect();
        for (int i = 0; i < 20; ++i) {
            Clock::time_point start = Clock::now();
            box->setRect(QWLRectangle(0, 0, rect.width, rect.height + (i % 2 == 0 ? 60 : 0)));
            layouts.push_back(Milliseconds(Clock::now() - start));
            InvalidateRect(floor.Handle(), nullptr, TRUE);
            start = Clock::now();
            UpdateWindow(floor.Handle());
            paints.push_back(Milliseconds(Clock::now() - start));
        }
        box->setRect(rect);
    }
    // The platform's own share: a plain child window of the view resized by the same amount
    // (three such moves make a drag: the bar and both lists).
    std::vector<double> plainMoves;
    if (HWND const plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 300, 600, 100, view->Handle(),
                                           nullptr, nullptr, nullptr)) {
        for (int i = 0; i < 20; ++i) {
            Clock::time_point const start = Clock::now();
            MoveWindow(plain, 0, 300, 600, 100 + (i % 2 == 0 ? 60 : 0), TRUE);
            plainMoves.push_back(Milliseconds(Clock::now() - start));
        }
        DestroyWindow(plain);
    }
    std::printf("one list: layout for a new height p50 %.2f ms, paint p50 %.2f ms; a plain child window's resize p50 "
                "%.2f ms\n",
                Percentile(layouts, 0.5), Percentile(paints, 0.5), Percentile(plainMoves, 0.5));

    owner.Destroy();
    DestroyWindow(frame->Handle());
    Pump();
    theApp.SetDataManager(nullptr);
    return 0;
}
