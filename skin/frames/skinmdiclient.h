// SkinMdiClient: the skin of a skinned frame's "MDIClient" child. It erases with the frame
// record's MDI-client image, restores a maximised active child before WM_MDIDESTROY destroys it,
// and repaints the area of a closed child when no child is active any more. It draws from its
// frame's record, so it stays registered under a skin that has no record for it.
#ifndef SORVO_SKIN_FRAMES_SKINMDICLIENT_H
#define SORVO_SKIN_FRAMES_SKINMDICLIENT_H

#include "core/skinwindowcore.h"

class SkinFrame;

class SkinMdiClient : public SkinWindowCore {
public:
    explicit SkinMdiClient(SkinFrame& frame);
    ~SkinMdiClient() override;

    bool MayStayWithoutRecord() const override { return true; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The frame that owns this client (null once the registry let the frame go).
    SkinFrame* Frame() const;

private:
    bool Erase(HDC dc);
};

#endif
