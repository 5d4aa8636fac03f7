// The main view's hold on the hot-key pop-up: it builds the pop-up once no other running copy has
// one (polling with timer 3 while one does), and passes on what the pop-up follows. The view's
// side (the factory and the timer message) is at the end.
#include "qwviewpopuphost.h"

#include "qwhotkeywnd.h"
#include "qwview.h"

namespace {

constexpr UINT_PTR kHotKeyPopupTimer = 3;
constexpr UINT kHotKeyPopupPoll = 250;  // ms

bool SystemHasHotKeyPopups()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    bool const known = GetVersionExW(&version) != FALSE;
#pragma GCC diagnostic pop
    return known && version.dwMajorVersion >= 5;
}

bool AnotherPopupExists()
{
    return FindWindowW(nullptr, kQWHotKeyWindowTitle) != nullptr;
}

}  // namespace

QWViewPopupHost::QWViewPopupHost() = default;

QWViewPopupHost::~QWViewPopupHost() = default;

void QWViewPopupHost::Start(HWND window, Factory factory)
{
    if (!SystemHasHotKeyPopups() || popup_) return;
    window_ = window;
    factory_ = std::move(factory);
    // Another running copy has the pop-up and its hot key: wait until it is gone.
    if (AnotherPopupExists()) {
        timer_ = SetTimer(window_, kHotKeyPopupTimer, kHotKeyPopupPoll, nullptr);
        return;
    }
    Create();
}

void QWViewPopupHost::Create()
{
    if (factory_) popup_ = factory_();
}

bool QWViewPopupHost::OnTimer(WPARAM timerId, bool& created)
{
    created = false;
    if (timerId != kHotKeyPopupTimer) return false;
    KillTimer(window_, kHotKeyPopupTimer);
    timer_ = 0;
    if (AnotherPopupExists()) {
        timer_ = SetTimer(window_, kHotKeyPopupTimer, kHotKeyPopupPoll, nullptr);
        return true;
    }
    Create();
    created = true;
    return true;
}

void QWViewPopupHost::Stop()
{
    if (timer_ && window_) KillTimer(window_, kHotKeyPopupTimer);
    timer_ = 0;
    popup_.reset();
}

void QWViewPopupHost::SetLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product)
{
    if (popup_) popup_->SetLanguagePair(search, translation, product);
}

void QWViewPopupHost::ApplySettings()
{
    if (popup_) popup_->ApplySettings();
}

void QWViewPopupHost::ApplyInterfaceLanguage()
{
    if (popup_) popup_->ApplyInterfaceLanguage();
}

void QWViewPopupHost::ReleaseModules()
{
    if (popup_) popup_->ReleaseModules();
}

void QWViewPopupHost::RefreshModules()
{
    if (popup_) popup_->RefreshModules();
}

// ---- The view's side ----

void QWView::StartHotKeyPopup()
{
    // The pop-up shares the view's history and fonts and follows the pair it chooses.
    popupHost_.Start(Handle(), [this] {
        HFONT const boxFont = reinterpret_cast<HFONT>(searchBox_.Send(WM_GETFONT));
        HWND const radio = Item(kQWIdLeftRadio);
        HFONT const radioFont = radio ? reinterpret_cast<HFONT>(SendMessageW(radio, WM_GETFONT, 0, 0)) : nullptr;
        return std::make_unique<QWHotKeyWnd>(
            this, boxFont, radioFont, [this](QWLanguage search, QWLanguage translation, unsigned long product) {
                SetLanguagePair(search, translation, product, true);
                RefreshControls();
            });
    });
}

void QWView::StopHotKeyPopup()
{
    popupHost_.Stop();
}

LRESULT QWView::OnTimer(WPARAM wParam, LPARAM)
{
    bool created = false;
    if (!popupHost_.OnTimer(wParam, created)) return Default();
    // The other copy's hot key is free now: ask who holds which again.
    if (created)
        if (QWFrameInterface* const frame = Frame()) frame->BroadcastHotKeyConflict();
    return 0;
}
