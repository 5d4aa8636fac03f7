#include "core/win/corehost.h"

#include "api/skinerror.h"
#include "api/vellumkit.h"
#include "core/skinslots.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <windowsx.h>

#include <algorithm>

namespace {

int gLiveHosts = 0;
std::vector<SeenMessage> gSeen;
DRAWITEMSTRUCT gDrawItem{};
std::function<void(NMTTDISPINFOW&)> gTipAnswer;
SlotLog gSlots;

bool Recorded(UINT message)
{
    return (message >= 3025 && message <= 3032) || message == WM_SKINPART_LEAVE || message == WM_COMMAND ||
           message == WM_SYSCOMMAND || message == WM_DRAWITEM;
}

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Recorded(message)) {
        bool const posted = InSendMessageEx(nullptr) == ISMEX_NOSEND;
        gSeen.push_back(SeenMessage{message, wParam, lParam, posted});
        if (message == kSkinPartGetTip && gTipAnswer) gTipAnswer(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
        if (message == WM_DRAWITEM) {
            gDrawItem = *reinterpret_cast<DRAWITEMSTRUCT const*>(lParam);
            skingdi::Brush brush(CreateSolidBrush(RGB(0, 200, 0)));
            FillRect(gDrawItem.hDC, &gDrawItem.rcItem, brush.Get());
            return TRUE;
        }
        return 0;  // commands are recorded, never carried out
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

SkinLiveWindow* MakeHost(SkinMakeKind kind, std::uint32_t, SkinLiveWindow*)
{
    return kind == SkinMakeKind::Frame ? new CoreHost : nullptr;
}

void TipShow(SkinnedWindow* object, wchar_t const* text, SkinObject const*)
{
    gSlots.shown.emplace_back(text);
    gSlots.shownFor.push_back(object);
    gSlots.tipOwner = object;
}

void TipHide(SkinnedWindow* object)
{
    if (gSlots.tipOwner != object) return;
    ++gSlots.hidden;
    gSlots.tipOwner = nullptr;
}

int SystemMenu(HWND window)
{
    gSlots.systemMenus.push_back(window);
    return 0;
}

DWORD TestClock()
{
    return gTestTicks;
}

}  // namespace

DWORD gTestTicks = 100;

CoreHost::CoreHost() : SkinWindowCore(1, nullptr)
{
    ++gLiveHosts;
}

CoreHost::~CoreHost()
{
    --gLiveHosts;
}

int CoreHost::Live()
{
    return gLiveHosts;
}

RECT CoreHost::ClientInWindow(int width, int height)
{
    LayoutForSize(width, height);
    RECT r{PartRect(kSkinPartLeft).right, PartRect(kSkinPartTopLeft).bottom, PartRect(kSkinPartRight).left,
           PartRect(kSkinPartBottomLeft).top};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

void CoreHost::PaintNonClient()
{
    HWND const window = Hwnd();
    RECT wr;
    GetWindowRect(window, &wr);
    int const width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (mRegionSize.cx != width || mRegionSize.cy != height) {
        mRegionSize = SIZE{width, height};
        ApplyWindowRegion(false);
    }
    HDC const dc = GetWindowDC(window);
    if (!PaintIconic(dc)) {
        LayoutForSize(width, height);
        SkinMemDC mem(dc, width, height);
        DrawFrameParts(mem.Get());
        PaintParts(mem.Get());
        RECT const client = ClientInWindow(width, height);
        ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
        BitBlt(dc, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
    }
    ReleaseDC(window, dc);
}

LRESULT CoreHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        RECT client = ClientInWindow(r->right - r->left, r->bottom - r->top);
        OffsetRect(&client, r->left, r->top);
        *r = client;
        return 0;
    }
    case WM_NCPAINT:
        PaintNonClient();
        return 0;
    case WM_NCACTIVATE:
        SetCaptionActive(wParam != 0);
        PaintNonClient();
        return TRUE;
    case WM_NCHITTEST: {
        POINT const pt = ScreenToLayout(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (std::uint32_t const code = HitTestParts(pt)) return code;
        RECT wr;
        GetWindowRect(Hwnd(), &wr);
        RECT const client = ClientInWindow(wr.right - wr.left, wr.bottom - wr.top);
        return PtInRect(&client, pt) ? HTCLIENT : HTBORDER;
    }
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP: {
        POINT const pt = ScreenToLayout(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        DispatchPartMouse(message - (WM_NCMOUSEMOVE - WM_MOUSEMOVE), pt);
        return 0;
    }
    case WM_SETTEXT: {
        LRESULT const result = Default(message, wParam, lParam);
        PaintNonClient();
        return result;
    }
    default:
        return SkinWindowCore::WindowProc(message, wParam, lParam);
    }
}

std::vector<SeenMessage>& Seen()
{
    return gSeen;
}

void ClearSeen()
{
    gSeen.clear();
}

std::vector<SeenMessage> SeenOf(UINT message)
{
    std::vector<SeenMessage> out;
    for (auto const& m : gSeen)
        if (m.message == message) out.push_back(m);
    return out;
}

DRAWITEMSTRUCT const& LastDrawItem()
{
    return gDrawItem;
}

void SetTipAnswer(std::function<void(NMTTDISPINFOW&)> answer)
{
    gTipAnswer = std::move(answer);
}

SlotLog& Slots()
{
    return gSlots;
}

HWND CoreTestWindow(DWORD style, int width, int height, DWORD exStyle, wchar_t const* title)
{
    static ATOM const atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &RecorderProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"SkinCoreTestWnd";
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    HWND const window = CreateWindowExW(exStyle, L"SkinCoreTestWnd", title, style, 40, 40, width, height, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    return window;
}

SkinCaptionButton* ButtonOfKind(HWND window, std::uint32_t kind)
{
    CoreHost* host = HostOf(window);
    if (!host) return nullptr;
    for (auto const& part : host->Parts())
        if (part->IsCaptionButton() && static_cast<SkinCaptionButton&>(*part).Kind() == kind)
            return static_cast<SkinCaptionButton*>(part.get());
    return nullptr;
}

POINT Centre(SkinFramePart const& part)
{
    RECT const& r = part.Rect();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

CoreHost* HostOf(HWND window)
{
    return dynamic_cast<CoreHost*>(SkinRegistry().FindObject(window));
}

void PumpFor(int ms, std::function<bool()> done)
{
    PumpMessagesFor(ms, done);
}

void NcMouse(HWND window, UINT message, POINT windowPoint)
{
    RECT wr;
    GetWindowRect(window, &wr);
    POINT const screen{wr.left + windowPoint.x, wr.top + windowPoint.y};
    // The real mouse messages of the move come first, as they would for a person's mouse:
    // MovePointerTo returns once they have been handled.
    MovePointerTo(screen);
    LRESULT const hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    SendMessageW(window, message, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
}

void CoreTest::SetUp()
{
    gSeen.clear();
    gTipAnswer = nullptr;
    gSlots = SlotLog{};
    gTestTicks = 100;
    mGdi = SkinGdiLiveObjects();
    mPreviousMaker = SetSkinObjectMaker(&MakeHost);
    SetSkinTipSlot(SkinTipSlot{&TipShow, &TipHide, nullptr});
    SetSkinSystemMenuSlot(&SystemMenu);
    SetSkinTickClock(&TestClock);
    // The desktop's stale moves of the pointer are dropped for the whole test: one that came in
    // while a caption button is hovered or held would move the pointer the button's leave timer
    // reads off the button, and the button would let go before the test's release.
    mPointerFilter = std::make_unique<StaleMoveFilter>();
    ASSERT_TRUE(mPointerFilter->Installed());
    MovePointerTo(POINT{1200, 1000});  // parked away from the test windows
    // Which step failed: a class (1), the shared tip window (1, with the system's error), the hook
    // (2), or something thrown inside (the code stays 77).
    SkinSetThreadError(77);
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1)
        << "toolkit error " << SkinThreadError() << ", system error " << GetLastError();
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
}

void CoreTest::TearDown()
{
    SkinLibExit();
    PumpFor(0);
    EXPECT_EQ(CoreHost::Live(), 0) << "hosts not deleted";
    EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
    EXPECT_EQ(gSlots.tipOwner, nullptr) << "a tip still shows for a deleted part";
    SetSkinObjectMaker(mPreviousMaker);
    SetSkinTipSlot(SkinTipSlot{});
    SetSkinSystemMenuSlot(nullptr);
    SetSkinTickClock(nullptr);
    // A case that stopped at a failed assertion left its window: gone before the next test, which
    // would otherwise meet it under the pointer (a maximised one covers the whole screen).
    for (HWND window : mWindows)
        if (IsWindow(window)) DestroyWindow(window);
    mWindows.clear();
    PumpFor(0);
    mPointerFilter.reset();
}

void CoreTest::UseSkin(std::unique_ptr<SkinDataManager> skin)
{
    skin->Link();
    ASSERT_TRUE(SkinRegistry().ApplySkin(std::move(skin)));
}

HWND CoreTest::Frame(wchar_t const* name, DWORD style, int width, int height, DWORD exStyle)
{
    HWND const window = CoreTestWindow(style, width, height, exStyle);
    EXPECT_NE(window, nullptr);
    mWindows.push_back(window);
    EXPECT_EQ(SkinAttachFrame(window, name), 1) << "attaching " << (name ? "named" : "first") << " frame record";
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}
