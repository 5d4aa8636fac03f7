// Documents, views and the single-document template.
//
// SingleDocTemplate(id, makeDocument, makeFrame, makeView) builds the program's one document
// and its frame and view. OpenDocumentFile(path, show):
//   1. creates the document (first call only),
//   2. creates the frame hidden with LoadFrame(id); during its WM_CREATE the frame creates the
//      view, which joins the document,
//   3. calls the document's OnOpenDocument(path); false destroys the frame and returns null,
//   4. runs the frame's initial update: the view's OnInitialUpdate, then ShowWindow(show),
//   5. makes the frame the application's main window when there is none.
// A later call on an open document runs OnOpenDocument again and returns the same document.
//
// Ownership: the template owns the document; frames and views own themselves (deleted after
// their windows are destroyed). A view's command route is the view, then its document.
//
// FormView: a view that is a child dialog of a dialog template (resource id of the template,
// WS_CHILD style): no scrolling. In the pump its PreTranslateMessage gives the frame's
// accelerators the first word, then the dialog keys (Tab, Enter, Escape).
#pragma once

#include "classlib/data_exchange.h"
#include "classlib/frame.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace classlib {

class View;

class Document : public CommandTarget {
    CLASSLIB_MESSAGE_MAP()

public:
    Document() = default;
    ~Document() override;

    // Opening `path`; the default does nothing and succeeds.
    virtual bool OnOpenDocument(std::wstring const& path);

    View* GetFirstView() const { return views_.empty() ? nullptr : views_.front(); }
    std::vector<View*> const& Views() const { return views_; }
    void AddView(View& view);
    void RemoveView(View& view);

private:
    std::vector<View*> views_;
};

class View : public Window {
    CLASSLIB_MESSAGE_MAP()

public:
    View();
    ~View() override;

    Document* GetDocument() const { return document_; }
    FrameWindow* GetParentFrame() const { return frame_; }

    // Creates the view's window as child `id` of the frame; the default is a plain child window.
    virtual bool CreateView(FrameWindow& frame, UINT id);
    virtual void OnInitialUpdate();

    // The view's map, then the document's.
    bool OnCmdMsg(UINT id, CommandPhase phase, CmdUI* ui) override;

protected:
    void SetFrame(FrameWindow* frame) { frame_ = frame; }

private:
    friend class Document;
    friend class FrameWindow;
    Document* document_ = nullptr;
    FrameWindow* frame_ = nullptr;
};

class FormView : public View {
    CLASSLIB_MESSAGE_MAP()

public:
    explicit FormView(UINT templateId);

    UINT TemplateId() const { return templateId_; }
    bool CreateView(FrameWindow& frame, UINT id) override;
    // Pushes the members into the controls (UpdateData(false)).
    void OnInitialUpdate() override;
    bool PreTranslateMessage(MSG& message) override;

    // Data exchange with the form's controls, as for dialogs (see data_exchange.h).
    virtual void DoDataExchange(DataExchange& exchange);
    bool UpdateData(bool save);

protected:
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);

private:
    UINT templateId_;
};

class DocTemplate {
public:
    virtual ~DocTemplate() = default;
    virtual Document* OpenDocumentFile(std::wstring const& path, int show) = 0;
};

class SingleDocTemplate : public DocTemplate {
public:
    SingleDocTemplate(UINT resourceId, std::function<std::unique_ptr<Document>()> makeDocument,
                      std::function<std::unique_ptr<FrameWindow>()> makeFrame,
                      std::function<std::unique_ptr<View>()> makeView);
    ~SingleDocTemplate() override;

    Document* OpenDocumentFile(std::wstring const& path, int show) override;
    Document* GetDocument() const { return document_.get(); }
    UINT ResourceId() const { return resourceId_; }

private:
    UINT resourceId_;
    std::function<std::unique_ptr<Document>()> makeDocument_;
    std::function<std::unique_ptr<FrameWindow>()> makeFrame_;
    std::function<std::unique_ptr<View>()> makeView_;
    std::unique_ptr<Document> document_;
    FrameWindow* frame_ = nullptr;  // owns itself
};

}  // namespace classlib
