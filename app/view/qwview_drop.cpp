// The main view as a drop target: text dragged over the search box, the main list, a language
// radio or the reverse list names, in the status line, the language it would be looked up in;
// dropped, it is looked up in that direction.
#include "qwview.h"

#include "classlib/strings.h"
#include "qwapp.h"
#include "qwlocalized.h"

#include <algorithm>

class QWView::ViewDropTarget : public classlib::DropTarget {
public:
    explicit ViewDropTarget(QWView& view) : view_(view) {}

protected:
    DWORD OnDragEnter(IDataObject* data, DWORD, POINT point) override
    {
        draggedText_.clear();
        if (data) classlib::TextFromDataObject(data, draggedText_);
        hintLanguage_ = kQWNoLanguage;
        return Hint(point);
    }
    DWORD OnDragOver(DWORD, POINT point) override { return Hint(point); }
    void OnDragLeave() override { Idle(); }
    DWORD OnDrop(IDataObject* data, DWORD, POINT point) override
    {
        std::wstring text;
        if (data && classlib::TextFromDataObject(data, text)) draggedText_ = text;
        UINT const id = ControlAt(point);
        QWLanguage const search = view_.search_;
        QWLanguage const translation = view_.translation_;
        QWLanguage wanted = search;
        if (id == kQWIdLeftRadio) wanted = std::min(search, translation);
        else if (id == kQWIdRightRadio) wanted = std::max(search, translation);
        else if (id == kQWIdReverseList && view_.PairIsValid()) wanted = translation;
        if (wanted != search && view_.PairIsValid()) view_.ChooseDirection(wanted);
        view_.SetSearchText(draggedText_);
        Idle();
        return DROPEFFECT_COPY;
    }

private:
    UINT ControlAt(POINT screen) const
    {
        POINT client = screen;
        ScreenToClient(view_.Handle(), &client);
        HWND const child = ChildWindowFromPointEx(view_.Handle(), client, CWP_SKIPINVISIBLE);
        if (!child || child == view_.Handle()) return 0;
        return static_cast<UINT>(GetDlgCtrlID(child));
    }
    DWORD Hint(POINT point)
    {
        UINT const id = ControlAt(point);
        QWLanguage const search = view_.search_;
        QWLanguage const translation = view_.translation_;
        QWLanguage language = kQWNoLanguage;
        if (id == kQWIdSearchBox || id == kQWIdMainList) language = search;
        else if (id == kQWIdLeftRadio || id == kQWIdRightRadio) language = std::min(search, translation);
        else if (id == kQWIdReverseList) language = view_.PairIsValid() ? translation : search;
        else {
            Idle();
            return DROPEFFECT_NONE;
        }
        if (language != hintLanguage_) {
            hintLanguage_ = language;
            std::wstring hint = LoadLocalizedString(kQWStrDropHint);
            classlib::ReplaceAll(hint, L"<RED>", LanguageDisplayName(language));
            classlib::ReplaceAll(hint, L"<TEXT>", draggedText_);
            theApp.SetStatusText(hint);
        }
        return DROPEFFECT_COPY;
    }
    // The hint leaves the status line for the frame's idle text.
    void Idle()
    {
        if (hintLanguage_ == kQWNoLanguage) return;
        hintLanguage_ = kQWNoLanguage;
        if (QWFrameInterface* const frame = view_.Frame()) frame->Window().SetMessageText(classlib::FrameWindow::kIdleMessageId);
    }

    QWView& view_;
    QWLanguage hintLanguage_ = kQWNoLanguage;  // the language the status line names; none: idle
    std::wstring draggedText_;                 // what the drag carries, read on entering
};

void QWView::RegisterDropTarget()
{
    dropTarget_ = new ViewDropTarget(*this);
    if (!dropTarget_->Register(Handle())) {
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
}

void QWView::RevokeDropTarget()
{
    // OLE keeps a target until it is revoked: a dead window's target would stay registered.
    if (!dropTarget_) return;
    dropTarget_->Revoke();
    dropTarget_->Release();
    dropTarget_ = nullptr;
}

IDropTarget* QWView::DropTargetInterface() const
{
    return dropTarget_;
}
