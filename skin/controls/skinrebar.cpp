#include "controls/skinrebar.h"

#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"

namespace {

// Band texts are read into a buffer of this many characters (longer ones are cut).
constexpr int kBandTextLimit = 200;

}  // namespace

SkinRebar::SkinRebar(SkinLiveWindow* owner) : SkinControl(owner, 36) {}

void SkinRebar::DrawControl(HDC dc)
{
    if (!mRecord || mRecord->TypeId() != 36) return;
    auto const* record = static_cast<SkinRebarObject const*>(mRecord);
    HWND const window = Window();
    COLORREF const face = GetSysColor(COLOR_3DFACE);
    RECT client;
    GetClientRect(window, &client);
    DrawFramedImage(Skin(), dc, client, record->mBackground, face, true, RightToLeft());

    auto const count = static_cast<int>(CallSaved(RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!CallSaved(RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        wchar_t text[kBandTextLimit] = {};
        REBARBANDINFOW info{};
        info.cbSize = kSkinRebarBandInfoSize;
        info.fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_HEADERSIZE;
        info.lpText = text;
        info.cch = kBandTextLimit;
        if (!CallSaved(RB_GETBANDINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info))) continue;
        DrawFramedImage(Skin(), dc, r, record->mImage, face, true, RightToLeft());
        text[kBandTextLimit - 1] = L'\0';
        if (!text[0]) continue;
        r.left += record->mRect1.left;
        r.top += record->mRect1.top;
        r.bottom -= record->mRect1.bottom;
        skingdi::Select font(dc, WindowFont());
        int const mode = SetBkMode(dc, TRANSPARENT);
        COLORREF const colour = SetTextColor(dc, static_cast<COLORREF>(record->mColor2));
        DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
        SetTextColor(dc, colour);
        SetBkMode(dc, mode);
    }
}
