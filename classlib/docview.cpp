#include "classlib/docview.h"

#include "classlib/app.h"
#include "classlib/dialog.h"
#include "classlib/strings.h"

#include <algorithm>

namespace classlib {

// --- Document

MessageMap const& Document::ClassMap()
{
    static MessageMap const map(&CommandTarget::ClassMap(), {});
    return map;
}

Document::~Document()
{
    for (View* view : views_) view->document_ = nullptr;
}

bool Document::OnOpenDocument(std::wstring const&)
{
    return true;
}

void Document::AddView(View& view)
{
    if (view.document_ == this) return;
    if (view.document_) view.document_->RemoveView(view);
    views_.push_back(&view);
    view.document_ = this;
}

void Document::RemoveView(View& view)
{
    views_.erase(std::remove(views_.begin(), views_.end(), &view), views_.end());
    if (view.document_ == this) view.document_ = nullptr;
}

// --- View

MessageMap const& View::ClassMap()
{
    static MessageMap const map(&Window::ClassMap(), {});
    return map;
}

View::View()
{
    SetAutoDelete(true);
}

View::~View()
{
    if (frame_ && frame_->GetActiveView() == this) frame_->SetActiveView(nullptr);
    if (document_) document_->RemoveView(*this);
}

bool View::CreateView(FrameWindow& frame, UINT id)
{
    frame_ = &frame;
    RECT const rect{0, 0, 0, 0};
    return CreateEx(WS_EX_CLIENTEDGE, nullptr, std::wstring(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                    frame.Handle(), id);
}

void View::OnInitialUpdate()
{
}

bool View::OnCmdMsg(UINT id, CommandPhase phase, CmdUI* ui)
{
    if (DispatchOwnCommand(id, phase, ui)) return true;
    return document_ && document_->OnCmdMsg(id, phase, ui);
}

// --- FormView

MessageMap const& FormView::ClassMap()
{
    using On = Handlers<FormView>;
    static MessageMap const map(&View::ClassMap(), {
        On::Message(WM_INITDIALOG, &FormView::OnInitDialog),
    });
    return map;
}

FormView::FormView(UINT templateId) : templateId_(templateId)
{
}

bool FormView::CreateView(FrameWindow& frame, UINT id)
{
    SetFrame(&frame);
    HWND const window = CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), frame.Handle(),
                                           &detail::BindingDialogProc, reinterpret_cast<LPARAM>(this));
    if (!window) return false;
    if (Handle() != window) {  // the template did not reach WM_INITDIALOG through us
        DestroyWindow(window);
        return false;
    }
    SetWindowLongPtrW(window, GWLP_ID, static_cast<LONG_PTR>(id));
    // A form is a pane of the frame: it has no caption or border of its own whatever the
    // template says, and it is shown with the frame.
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    style &= ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME | WS_POPUP | WS_BORDER);
    style |= WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    SetWindowLongPtrW(window, GWL_STYLE, style);
    created_ = true;
    return true;
}

LRESULT FormView::OnInitDialog(WPARAM, LPARAM)
{
    return FALSE;  // the form does not take the focus while the frame is being built
}

void FormView::OnInitialUpdate()
{
    UpdateData(false);
}

void FormView::DoDataExchange(DataExchange&)
{
}

bool FormView::UpdateData(bool save)
{
    return RunDataExchange(*this, save, [this](DataExchange& exchange) { DoDataExchange(exchange); });
}

bool FormView::PreTranslateMessage(MSG& message)
{
    FrameWindow* const frame = GetParentFrame();
    if (frame && frame->TranslateFrameAccelerator(message)) return true;
    if (!Handle()) return false;
    // Only keyboard and mouse messages are dialog keys; the rest must reach their windows.
    if ((message.message < WM_KEYFIRST || message.message > WM_KEYLAST) &&
        (message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST))
        return false;
    return IsDialogMessageW(Handle(), &message) != 0;
}

// --- SingleDocTemplate

SingleDocTemplate::SingleDocTemplate(UINT resourceId, std::function<std::unique_ptr<Document>()> makeDocument,
                                     std::function<std::unique_ptr<FrameWindow>()> makeFrame,
                                     std::function<std::unique_ptr<View>()> makeView)
    : resourceId_(resourceId), makeDocument_(std::move(makeDocument)), makeFrame_(std::move(makeFrame)),
      makeView_(std::move(makeView))
{
}

SingleDocTemplate::~SingleDocTemplate() = default;

Document* SingleDocTemplate::OpenDocumentFile(std::wstring const& path, int show)
{
    if (document_ && document_->GetFirstView()) {
        return document_->OnOpenDocument(path) ? document_.get() : nullptr;
    }
    if (!document_) {
        document_ = makeDocument_ ? makeDocument_() : nullptr;
        if (!document_) return nullptr;
    }
    std::unique_ptr<FrameWindow> frame = makeFrame_ ? makeFrame_() : nullptr;
    if (!frame) return nullptr;
    CreateContext context;
    context.document = document_.get();
    context.makeView = makeView_;
    // The frame is created hidden; the initial update shows it as asked.
    if (!frame->LoadFrame(resourceId_, WS_OVERLAPPEDWINDOW & ~WS_VISIBLE, nullptr, &context)) return nullptr;
    FrameWindow* const created = frame.release();  // owns itself from here
    if (!document_->OnOpenDocument(path)) {
        created->Destroy();
        return nullptr;
    }
    frame_ = created;
    App* const app = App::Current();
    if (app && !app->MainWindow()) app->SetMainWindow(created);
    created->InitialUpdateFrame(show);
    return document_.get();
}

}  // namespace classlib
