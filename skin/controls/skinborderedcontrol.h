// SkinBorderedControl: the family of controls that keep their own drawing of text and items
// (edits, list boxes, the scroll-control types) and get from the skin a border in the non-client
// area, a background image under their own picture and skinned scroll bars.
//
// Skinned scroll bars are attached only where the toolkit redirects the scroll-bar functions
// (operating-system classes 2 and up); on classes 0 and 1 the control keeps the system's bars,
// which follow its content, and only the border is skinned. On classes 3 and 4 the system calls
// the control makes are not seen by the toolkit: the bars are brought in step (kSkinResyncBars)
// after every message that may have changed the control's scroll state.
//
// Controls that keep colours of their own (list and tree views) are given the skin's through
// ApplyOwnColours; the colours they had are saved the first time and given back by Detach.
#ifndef SORVO_SKIN_CONTROLS_SKINBORDEREDCONTROL_H
#define SORVO_SKIN_CONTROLS_SKINBORDEREDCONTROL_H

#include "controls/skincontrol.h"

#include <initializer_list>
#include <vector>

// A colour the control keeps itself, read and written through its own pair of messages
// (LVM_GETBKCOLOR and LVM_SETBKCOLOR, say), and the skin's value for it.
struct SkinOwnColour {
    UINT get;
    UINT set;
    COLORREF skin;
};

class SkinBorderedControl : public SkinControl {
public:
    SkinBorderedControl(SkinLiveWindow* owner, std::uint32_t typeId);
    ~SkinBorderedControl() override;

    bool Attach(HWND window) override;
    void Detach() override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The skin background, the control's own picture over it without its COLOR_WINDOW pixels.
    void DrawControl(HDC dc) override;

    bool BarsAttached() const { return mBarsAttached; }
    // Copies one bar's scroll state (SB_HORZ or SB_VERT), read from the control itself, into its
    // skinned bar.
    bool CopyScrollInfo(int bar);
    // Brings both skinned bars in step with the control's own state and shows or hides them.
    void ResyncBars();
    // Changes the window style; false when it would not change. With flags, SetWindowPos follows.
    bool ModifyStyle(DWORD remove, DWORD add, UINT flags);
    void RepaintNow();

    // Whether a key (WM_KEYDOWN, WM_KEYUP) may move a list's content: deleting, the arrows, Home,
    // End, Page Up and Page Down.
    static bool KeyMovesContent(WPARAM key);
    // Whether this control's own scroll-bar calls reach its skinned bars (asked once).
    bool CallsReachBars();

protected:
    virtual LRESULT OnEraseBackground(HDC) { return 1; }
    virtual void OnNcPaint(HRGN region, LPARAM lParam);
    // Whether this class paints through the skin (false: the control's own WM_PAINT).
    virtual bool SkinPaints() const { return mRecord != nullptr; }
    // Attaches the skinned bars (once), when this system redirects the scroll-bar functions.
    void AttachBars();
    void SetBarSizes();
    static bool ResyncClass();  // operating-system classes 3 and 4
    // Sets the skin's colours through the control's own messages, in the order given, and
    // repaints; the first time, the colours the control had are saved for Detach to give back.
    void ApplyOwnColours(std::initializer_list<SkinOwnColour> colours);

private:
    // A colour the control had before the skin's, and the message that gives it back.
    struct SavedColour {
        UINT set;
        COLORREF own;
    };

    std::vector<SavedColour> mOwnColours;  // empty: nothing saved
    int mCallsReachBars = -1;  // not asked yet
    bool mBarsAttached = false;
    bool mBarsTried = false;
};

// Whether the scroll-bar calls of the window's class module are redirected to the skinned bars
// (the import of SetScrollInfo of the module holding its window procedure leads to the
// toolkit's replacement).
bool SkinControlCallsReachBars(HWND window);

#endif
