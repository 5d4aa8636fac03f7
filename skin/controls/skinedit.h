// SkinEdit: an edit or rich-edit control with a skinned border and scroll bars; the control paints
// its own client area and takes its colours from the record (through its container's colour
// messages). Every edit object carries type 30, so a RichEdit record of its id wins over an Edit
// record of the same id. Record fields: Color1 the background, Color2 the text, Value the
// background of a read-only or disabled edit.
#ifndef SORVO_SKIN_CONTROLS_SKINEDIT_H
#define SORVO_SKIN_CONTROLS_SKINEDIT_H

#include "controls/skinborderedcontrol.h"
#include "win/skingdi.h"

class SkinEdit : public SkinBorderedControl, public SkinControlColors {
public:
    explicit SkinEdit(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlColor(UINT message, HDC dc, HWND control) override;

protected:
    bool SkinPaints() const override { return false; }  // the control draws its client area

private:
    bool IsRichRecord() const { return mRecord && mRecord->TypeId() == 30; }
    void SetRichBackground();

    skingdi::Brush mReadOnlyBrush;
    skingdi::Brush mBackgroundBrush;
};

#endif
