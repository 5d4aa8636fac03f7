#include "controls/skinborderedcontrol.h"

#include "api/skintoolkit.h"
#include "hooks/apihook.h"
#include "hooks/importhooks.h"
#include "hooks/realuser32.h"
#include "registry/skinregistry.h"
#include "scrollbars/ncscrollbar.h"
#include "scrollbars/scrollmath.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skinblit.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

SkinBorderedControl::SkinBorderedControl(SkinLiveWindow* owner, std::uint32_t typeId) : SkinControl(owner, typeId) {}

SkinBorderedControl::~SkinBorderedControl()
{
    if (Window()) SkinBorderedControl::Detach();
}

bool SkinBorderedControl::ResyncClass()
{
    int const osClass = SkinOsClass();
    return osClass == 3 || osClass == 4;
}

bool SkinControlCallsReachBars(HWND window)
{
    // The module that holds the class's window procedure (the class's own instance handle may
    // name the program that registered nothing).
    void const* const proc = reinterpret_cast<void const*>(GetClassLongPtrW(window, GCLP_WNDPROC));
    MEMORY_BASIC_INFORMATION where{};
    if (!proc || !VirtualQuery(proc, &where, sizeof where)) return false;
    auto const module = static_cast<HMODULE>(where.AllocationBase);
    void const* const replacement = SkinReplacementOf(kHookSetScrollInfo);
    return module && replacement && SkinApiHooked(kHookSetScrollInfo) &&
           SkinCountModuleImports(module, "user32.dll", replacement) > 0;
}

bool SkinBorderedControl::CallsReachBars()
{
    if (mCallsReachBars < 0) mCallsReachBars = SkinControlCallsReachBars(Window()) ? 1 : 0;
    return mCallsReachBars == 1;
}

bool SkinBorderedControl::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    PostMessageW(window, kSkinAttachBars, 0, 0);
    return true;
}

void SkinBorderedControl::Detach()
{
    HWND const window = Window();
    if (window && !IsDestroyed() && IsWindow(window)) {
        for (SavedColour const& colour : mOwnColours) Default(colour.set, 0, static_cast<LPARAM>(colour.own));
    }
    mOwnColours.clear();
    if (window && mBarsAttached) SkinNcScrollBarDetach(window);
    mBarsAttached = false;
    SkinControl::Detach();
}

void SkinBorderedControl::ApplyOwnColours(std::initializer_list<SkinOwnColour> colours)
{
    HWND const window = Window();
    if (!window) return;
    if (mOwnColours.empty()) {
        // CLR_DEFAULT (-1) stands for the system's colour and is given back as such.
        for (SkinOwnColour const& colour : colours)
            mOwnColours.push_back({colour.set, static_cast<COLORREF>(Default(colour.get, 0, 0))});
    }
    for (SkinOwnColour const& colour : colours) Default(colour.set, 0, static_cast<LPARAM>(colour.skin));
    InvalidateRect(window, nullptr, TRUE);
}

bool SkinBorderedControl::KeyMovesContent(WPARAM key)
{
    switch (key) {
    case VK_DELETE: case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT: return true;
    default: return false;
    }
}

void SkinBorderedControl::SetBarSizes()
{
    SkinDataManager const* skin = SkinRegistry().CurrentSkin();
    SkinBarSizes sizes;
    if (!skin || !SkinScrollBarSizes(skin->FindObjectByType(12), sizes)) return;
    SkinNcSetScrollBarSize(Window(), SB_BOTH, sizes.button, sizes.button);
    SkinNcSetMinThumbSize(Window(), SB_BOTH, sizes.thumb);
}

void SkinBorderedControl::AttachBars()
{
    if (mBarsTried || !Window()) return;
    mBarsTried = true;
    int const osClass = SkinOsClass();
    // Where the scroll-bar functions are not redirected the skinned bars would never follow the
    // control's content: the system's bars stay.
    if (osClass == 0 || osClass == 1) return;
    SkinDataManager const* skin = SkinRegistry().CurrentSkin();
    if (!skin || !skin->FindObjectByType(12)) return;
    if (!SkinNcScrollBarAttach(Window())) return;
    mBarsAttached = true;
    SkinNcSetScrollBarStyle(Window(), SB_BOTH, 2);
    SetBarSizes();
    if (ResyncClass()) ResyncBars();
}

SkinObject* SkinBorderedControl::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinControl::SetSkinObject(record);
    if (Window() && mBarsAttached) SetBarSizes();
    return previous;
}

bool SkinBorderedControl::CopyScrollInfo(int bar)
{
    HWND const window = Window();
    if (!window || !mBarsAttached) return false;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!skinreal::GetScrollInfo(window, bar, &info)) return false;
    SkinNcSetScrollInfoBarOnly(window, bar, &info, TRUE);
    return true;
}

void SkinBorderedControl::ResyncBars()
{
    HWND const window = Window();
    if (!window || !mBarsAttached) return;
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO skinned{};
        skinned.cbSize = sizeof skinned;
        skinned.fMask = SIF_ALL;
        SkinNcGetScrollInfo(window, bar, &skinned);
        SCROLLINFO own{};
        own.cbSize = sizeof own;
        own.fMask = SIF_ALL;
        if (!skinreal::GetScrollInfo(window, bar, &own)) own = SCROLLINFO{sizeof own, SIF_ALL, 0, 0, 0, 0, 0};
        if (skinned.nMin == own.nMin && skinned.nMax == own.nMax) {
            if (skinned.nPos != own.nPos || skinned.nPage != own.nPage) SkinNcSetScrollInfoBarOnly(window, bar, &own, TRUE);
        } else {
            SkinNcSetScrollInfoBarOnly(window, bar, &own, TRUE);
        }
        SkinScrollValues values;
        values.min = own.nMin;
        values.max = own.nMax;
        values.page = own.nPage;
        values.pos = own.nPos;
        SkinNcShowScrollBar(window, bar, SkinScrollWantsShow(values) ? TRUE : FALSE);
    }
    UpdateWindow(window);
}

bool SkinBorderedControl::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    HWND const window = Window();
    auto const style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    DWORD const next = (style & ~remove) | add;
    if (next == style) return false;
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(next));
    if (flags) SetWindowPos(window, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void SkinBorderedControl::RepaintNow()
{
    InvalidateRect(Window(), nullptr, TRUE);
    UpdateWindow(Window());
}

void SkinBorderedControl::OnNcPaint(HRGN region, LPARAM lParam)
{
    auto const* record = dynamic_cast<SkinScrollControlObject const*>(mRecord);
    if (!record) {
        Default(WM_NCPAINT, reinterpret_cast<WPARAM>(region), lParam);
        return;
    }
    PaintSkinnedBorder(record->mBorder, region, lParam);
}

void SkinBorderedControl::DrawControl(HDC dc)
{
    HWND const window = Window();
    auto const* record = dynamic_cast<SkinControlObject const*>(mRecord);
    RECT client;
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    SkinDataManager const* skin = record ? record->Owner() : nullptr;
    bool const rtl = SkinIsRightToLeft(window);
    COLORREF const windowColour = GetSysColor(COLOR_WINDOW);
    SkinMemDC mem(dc, client.right, client.bottom);
    if (!mem.Get()) return;
    FillRect(mem.Get(), &client, GetSysColorBrush(COLOR_WINDOW));
    if (record) DrawFramedImage(skin, mem.Get(), client, record->mBackground, windowColour, true, rtl);
    Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.Get()), PRF_CLIENT);
    // The skin background under the control's own text and items.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (record) DrawFramedImage(skin, dc, client, record->mBackground, windowColour, true, rtl);
    SkinTransparentBltFromDC(dc, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, windowColour);
}

LRESULT SkinBorderedControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        LRESULT const result = Default(message, wParam, lParam);
        if (ResyncClass()) PostMessageW(Window(), kSkinResyncBars, 0, 0);
        return result;
    }
    case WM_PAINT:
        if (!SkinPaints()) return Default(message, wParam, lParam);
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        if (!SkinPaints()) return Default(message, wParam, lParam);
        return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
        OnNcPaint(reinterpret_cast<HRGN>(wParam), lParam);
        return 0;
    case kSkinAttachBars:
        AttachBars();
        return 0;
    case kSkinResyncBars:
        ResyncBars();
        return 0;
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}
