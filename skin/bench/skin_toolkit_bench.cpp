// The toolkit's start-up and its cost on window creation, each beside a floor measured in the
// same run (run by hand under the harness: wine-harness.sh run DIR skin_toolkit_bench.exe):
// - SkinLibInit plus SkinLoadFromResource of the default skin against lzo1x_decompress_safe of the
//   same block (goal: under 100 ms);
// - creating and destroying a dialog of 40 controls under the creation hook with a default dialog
//   skin (no live class built: no object is made) against the same without the toolkit (goal:
//   under 10 % more);
// - a skin load with 200 registered windows against the same load with none: what ApplySkin
//   adds per window.
#include "api/vellumkit.h"
#include "registry/skinfactory.h"
#include "registry/skinlivewindow.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"

#include <lzo/lzo1x.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The best of `rounds` runs of `reps` calls, in microseconds per call.
double Best(int rounds, int reps, std::function<void()> const& body)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        auto const start = Clock::now();
        for (int i = 0; i < reps; ++i) body();
        double const us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / reps;
        best = std::min(best, us);
    }
    return best;
}

std::vector<std::uint8_t> Resource(wchar_t const* name, wchar_t const* type)
{
    HRSRC const found = FindResourceW(nullptr, name, type);
    HGLOBAL const loaded = found ? LoadResource(nullptr, found) : nullptr;
    auto const* data = static_cast<std::uint8_t const*>(loaded ? LockResource(loaded) : nullptr);
    return data ? std::vector<std::uint8_t>(data, data + SizeofResource(nullptr, found)) : std::vector<std::uint8_t>{};
}

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A dialog template with 40 controls of the kinds a dialog of the program holds.
std::vector<WORD> DialogTemplate()
{
    std::vector<WORD> t;
    auto put32 = [&t](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    put32(WS_POPUP | WS_CAPTION);
    put32(0);
    t.push_back(40);
    for (WORD v : {0, 0, 300, 400}) t.push_back(v);
    t.insert(t.end(), {0, 0, 0});
    wchar_t const* const classes[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ComboBox"};
    for (int i = 0; i < 40; ++i) {
        if (t.size() % 2) t.push_back(0);
        put32(WS_CHILD | WS_VISIBLE | (i % 5 == 4 ? CBS_DROPDOWNLIST : 0));
        put32(0);
        for (int v : {(i % 4) * 70, (i / 4) * 20, 60, 14}) t.push_back(static_cast<WORD>(v));
        t.push_back(static_cast<WORD>(100 + i));
        for (wchar_t const* c = classes[i % 5]; *c; ++c) t.push_back(static_cast<WORD>(*c));
        t.push_back(0);
        t.push_back(0);
        t.push_back(0);
    }
    return t;
}

void DialogRound(std::vector<WORD> const& tmpl)
{
    HWND const dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE const*>(tmpl.data()),
                                                   nullptr, &DialogProc, 0);
    DestroyWindow(dialog);
}

// A creation hook that does nothing but pass the message on: the platform's own cost of a
// WH_CALLWNDPROC hook, which every message sent to a window of the thread pays.
HHOOK gEmptyHook = nullptr;
LRESULT CALLBACK EmptyHook(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(gEmptyHook, code, wParam, lParam);
}

// The plain subclassing object: what ApplySkin walks over.
SkinLiveWindow* PlainObjects(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner)
{
    return kind == SkinMakeKind::Control ? new SkinLiveWindow(type, owner) : nullptr;
}

}  // namespace

int main()
{
    HINSTANCE const self = GetModuleHandleW(nullptr);
    std::vector<std::uint8_t> const container = Resource(L"SKIN", L"VELLUMKIT");
    if (container.size() < 4 || lzo_init() != LZO_E_OK) {
        std::printf("no default skin resource\n");
        return 1;
    }

    // Start-up against the bare decompression of the same block.
    std::uint32_t const stated = container[0] | (container[1] << 8) | (container[2] << 16) |
                                 (static_cast<std::uint32_t>(container[3]) << 24);
    std::vector<std::uint8_t> out(stated);
    double const lzo = Best(5, 20, [&] {
        lzo_uint length = stated;
        lzo1x_decompress_safe(container.data() + 4, container.size() - 4, out.data(), &length, nullptr);
    });
    double startup = 1e300;
    for (int r = 0; r < 20; ++r) {
        auto const start = Clock::now();
        SkinLibInit(self, L"Sorvo", 0, 0);
        SkinLoadFromResource(self, L"SKIN", L"VELLUMKIT");
        startup = std::min(startup, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        SkinLibExit();
    }
    std::printf("start-up (init + default skin): %.0f us = %.1f x lzo1x_decompress_safe (%.0f us); goal < 100 ms\n",
                startup, startup / lzo, lzo);

    // The hook on every window creation, the two runs interleaved against drift.
    std::vector<WORD> const tmpl = DialogTemplate();
    double bare = 1e300, hooked = 1e300, empty = 1e300;
    for (int r = 0; r < 5; ++r) {
        bare = std::min(bare, Best(1, 30, [&] { DialogRound(tmpl); }));
        gEmptyHook = SetWindowsHookExW(WH_CALLWNDPROC, &EmptyHook, self, GetCurrentThreadId());
        empty = std::min(empty, Best(1, 30, [&] { DialogRound(tmpl); }));
        UnhookWindowsHookEx(gEmptyHook);
        SkinLibInit(self, L"Sorvo", 0, 0);
        SkinLoadFromResource(self, L"SKIN", L"VELLUMKIT");
        SkinSetDefaultDialogSkin(L"Dialog");
        hooked = std::min(hooked, Best(1, 30, [&] { DialogRound(tmpl); }));
        SkinLibExit();
    }
    std::printf("dialog of 40 controls: %.0f us with the hook, %.0f us without: %+.1f %%; goal < 10 %%\n", hooked, bare,
                100.0 * (hooked - bare) / bare);
    std::printf("  of which any hook costs: %.0f us with a hook that only passes on (%+.1f %%); the toolkit's own "
                "work %+.1f %%\n",
                empty, 100.0 * (empty - bare) / bare, 100.0 * (hooked - empty) / bare);

    // ApplySkin over 200 registered windows.
    SkinObjectMaker const previous = SetSkinObjectMaker(&PlainObjects);
    SkinLibInit(self, L"Sorvo", 0, 0);
    SkinLoadFromResource(self, L"SKIN", L"VELLUMKIT");
    // Skins loaded beforehand, so that only ApplySkin is timed.
    auto applyAll = [&](int count) {
        std::vector<std::unique_ptr<SkinDataManager>> skins;
        SkinMemoryStream stream;
        stream.Assign(container.data(), container.size());
        for (int i = 0; i < count; ++i) {
            skins.push_back(std::make_unique<SkinDataManager>());
            skins.back()->Load(stream);
        }
        auto const start = Clock::now();
        for (auto& skin : skins) SkinRegistry().ApplySkin(std::move(skin));
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
    };
    double emptyLoad = 1e300;
    for (int r = 0; r < 3; ++r) emptyLoad = std::min(emptyLoad, applyAll(5));
    std::vector<HWND> windows;
    HWND const parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, self, nullptr);
    for (int i = 0; i < 200; ++i) {
        HWND const w = CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 10, 10, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), self, nullptr);
        if (!SkinAttachControl(w, L"Static", nullptr) && i == 0)
            std::printf("attach failed: window %p parent %p error %lu\n", static_cast<void*>(w), static_cast<void*>(parent), GetLastError());
    }
    std::size_t const registered = SkinRegistry().Count();
    double fullLoad = 1e300;
    for (int r = 0; r < 3; ++r) fullLoad = std::min(fullLoad, applyAll(5));
    std::printf("ApplySkin with %u registered windows: %.0f us, with none %.0f us: %.2f us a window\n",
                static_cast<unsigned>(registered), fullLoad, emptyLoad, (fullLoad - emptyLoad) / 200.0);
    DestroyWindow(parent);
    SkinLibExit();
    SetSkinObjectMaker(previous);
    return 0;
}
