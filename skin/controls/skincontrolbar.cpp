#include "controls/skincontrolbar.h"

#include "skinrecords.h"
#include "win/skindraw.h"

SkinControlBar::SkinControlBar(SkinLiveWindow* owner) : SkinControl(owner, 24) {}

void SkinControlBar::DrawControl(HDC dc)
{
    RECT client;
    GetClientRect(Window(), &client);
    SkinControlObject const* record = ControlRecord();
    if (!record) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        return;
    }
    DrawFramedImage(Skin(), dc, client, record->mBackground, static_cast<COLORREF>(record->mColor1), true, RightToLeft());
}
