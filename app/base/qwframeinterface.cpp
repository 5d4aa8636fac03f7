#include "qwframeinterface.h"

namespace {

QWFrameInterface* gCurrent = nullptr;

}  // namespace

QWFrameInterface* QWFrameInterface::Current()
{
    return gCurrent;
}

void QWFrameInterface::SetCurrent(QWFrameInterface* frame)
{
    gCurrent = frame;
}

RECT ChooseWindowPlacement(int left, int top, int width, int height, RECT const& screen)
{
    // Sizes beyond the window system's coordinate range are no placement anyone stored.
    constexpr int kLargestSize = 32767;
    long long const right = static_cast<long long>(left) + width;
    long long const bottom = static_cast<long long>(top) + height;
    bool const stored = width > 0 && height > 0 && width <= kLargestSize && height <= kLargestSize;
    if (stored && left < screen.right && top < screen.bottom && right > screen.left && bottom > screen.top)
        return RECT{left, top, static_cast<LONG>(right), static_cast<LONG>(bottom)};
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    return RECT{50, 50, 50 + desktop.right / 4, 50 + desktop.bottom / 2};
}
