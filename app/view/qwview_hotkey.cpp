// The main view's side of the hot-key pop-up: it creates the pop-up once no other running copy
// has one (polling with timer 3 while one does), and tells it when the pair changes.
#include "qwview.h"

#include "qwapp.h"
#include "qwhotkeywnd.h"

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

void QWView::StartHotKeyPopup()
{
    if (!SystemHasHotKeyPopups() || hotKeyPopup_) return;
    // Another running copy has the pop-up and its hot key: wait until it is gone.
    if (AnotherPopupExists()) {
        hotKeyTimer_ = SetTimer(Handle(), kHotKeyPopupTimer, kHotKeyPopupPoll, nullptr);
        return;
    }
    CreateHotKeyPopup();
}

void QWView::CreateHotKeyPopup()
{
    HFONT const boxFont = reinterpret_cast<HFONT>(searchBox_.Send(WM_GETFONT));
    HWND const radio = Item(kQWIdLeftRadio);
    HFONT const radioFont = radio ? reinterpret_cast<HFONT>(SendMessageW(radio, WM_GETFONT, 0, 0)) : nullptr;
    hotKeyPopup_ = std::make_unique<QWHotKeyWnd>(
        this, boxFont, radioFont, [this](QWLanguage search, QWLanguage translation, unsigned long product) {
            SetLanguagePair(search, translation, product, true);
            RefreshControls();
        });
}

LRESULT QWView::OnTimer(WPARAM wParam, LPARAM)
{
    if (wParam != kHotKeyPopupTimer) return Default();
    KillTimer(Handle(), kHotKeyPopupTimer);
    hotKeyTimer_ = 0;
    if (AnotherPopupExists()) {
        hotKeyTimer_ = SetTimer(Handle(), kHotKeyPopupTimer, kHotKeyPopupPoll, nullptr);
        return 0;
    }
    CreateHotKeyPopup();
    // The other copy's hot key is free now: ask who holds which again.
    if (QWFrameInterface* const frame = Frame()) frame->BroadcastHotKeyConflict();
    return 0;
}

void QWView::StopHotKeyPopup()
{
    if (hotKeyTimer_ && Handle()) KillTimer(Handle(), kHotKeyPopupTimer);
    hotKeyTimer_ = 0;
    hotKeyPopup_.reset();
}

void QWView::TellHotKeyPopupPair()
{
    if (hotKeyPopup_) hotKeyPopup_->SetLanguagePair(search_, translation_, product_);
}

void QWView::TellHotKeyPopupSettings()
{
    if (hotKeyPopup_) hotKeyPopup_->ApplySettings();
}

void QWView::TellHotKeyPopupLanguage()
{
    if (hotKeyPopup_) hotKeyPopup_->ApplyInterfaceLanguage();
}
