#include "win/skincalendar.h"

#include "skingeometry.h"

#include <commctrl.h>

void SkinMonthCalendarTitleButtons(HWND calendar, RECT& prev, RECT& next)
{
    RECT client{};
    GetClientRect(calendar, &client);
    auto hitTest = [calendar](std::int32_t x, std::int32_t y) {
        MCHITTESTINFO info{};
        // The first layout of the block: every version of the control answers it.
        info.cbSize = MCHITTESTINFO_V1_SIZE;
        info.pt = POINT{x, y};
        return static_cast<std::uint32_t>(SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    };
    SkinRect p, n;
    SkinScanTitleButtons(client.right - client.left, client.bottom - client.top, hitTest, p, n);
    prev = RECT{p.left, p.top, p.right, p.bottom};
    next = RECT{n.left, n.top, n.right, n.bottom};
}
