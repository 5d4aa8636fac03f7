#include "qwapp.h"

#include "classlib/frame.h"
#include "qwcommands.h"
#include "qwframeinterface.h"
#include "qwhelp.h"
#include "qwlocalized.h"
#include "qwproductflags.h"

#include <algorithm>

namespace {

constexpr wchar_t kConflictMessageName[] = L"QWHotKeyConflicMessage";

}  // namespace

classlib::MessageMap const& QWApp::ClassMap()
{
    using On = classlib::Handlers<QWApp>;
    static classlib::MessageMap const map(&classlib::App::ClassMap(), {
        On::Command(kQWCmdAbout, &QWApp::OnAppAbout),
        On::Command(kQWCmdUsersManual, &QWApp::OnUsersManual),
        On::Command(kQWCmdProductsPage, &QWApp::OnProductsPage),
        On::Command(kQWCmdUpgradePage, &QWApp::OnUpgradePage),
        On::CommandRange(kQWFirstHelpTopic, kQWLastHelpTopic, &QWApp::OnHelpTopic),
        On::Command(kQWCmdDownloadModules, &QWApp::OnDownloadModules),
        On::Command(kQWCmdCredits, &QWApp::OnCredits),
        On::Update(kQWCmdAbout, &QWApp::OnUpdateAbout),
        On::Update(kQWCmdProductsPage, &QWApp::OnUpdateProductsPage),
    });
    return map;
}

QWApp::QWApp() : hotKeyConflictMessage_(RegisterWindowMessageW(kConflictMessageName)) {}

QWApp::~QWApp() = default;

void QWApp::ReleaseRunningCopy()
{
    if (!mutex_) return;
    if (mutexOwned_) ReleaseMutex(mutex_);
    // Closed, not only released: the name must be free for the next copy at once.
    CloseHandle(mutex_);
    mutex_ = nullptr;
    mutexOwned_ = false;
}

void QWApp::AddConflictingHotKey(uint32_t code)
{
    if (std::find(conflictingHotKeys_.begin(), conflictingHotKeys_.end(), code) == conflictingHotKeys_.end())
        conflictingHotKeys_.push_back(code);
}

void QWApp::SetHotKeyUsable(bool usable)
{
    hotKeyUsable_ = usable;
    if (QWProductFlags::Has(kQWFlagHotKeyFollowsSetting))
        QWProductFlags::Assign(kQWFlagHotKeyShown, GetSettingInt(kQWSettingShowHotkey) != 0 && usable);
}

void QWApp::ReadInterfaceLanguage()
{
    QWLanguage language = kQWEnglish;
    if (!QWProductFlags::Has(kQWFlagOneInterfaceLanguage)) {
        QWLanguage const read =
            LanguageFromDisplayName(GetSettingString(kQWSettingInterfaceLanguage), kQWEnglish);
        // Only the six languages of the menus and texts; "Russian" or "Synonyms" is English.
        if (read >= kQWEnglish && read <= kQWPortuguese) language = read;
    }
    interfaceLanguage_ = language;
}

void QWApp::SetInterfaceLanguage(QWLanguage language)
{
    interfaceLanguage_ = language;
    SetSettingString(kQWSettingInterfaceLanguage, LanguageDisplayName(language, kQWEnglish));
}

void QWApp::SetStatusText(std::wstring const& text)
{
    if (QWFrameInterface* const frame = QWFrameInterface::Current()) frame->Window().SetMessageText(text);
}

void QWApp::OnAppAbout()
{
    QWFrameInterface* const frame = QWFrameInterface::Current();
    ShowAboutBox(frame ? frame->Window().Handle() : nullptr);
}

void QWApp::OnUsersManual()
{
    ShowHelpTopic(kQWFirstHelpTopic);
}

void QWApp::OnProductsPage()
{
    OpenUrl(LoadLocalizedString(kQWStrProductsPage));
}

void QWApp::OnUpgradePage()
{
    OpenUrl(LoadLocalizedString(kQWStrUpgradePage));
}

void QWApp::OnHelpTopic(UINT id)
{
    ShowHelpTopic(id);
}

void QWApp::OnDownloadModules()
{
    if (QWFrameInterface* const frame = QWFrameInterface::Current()) frame->OnDownloadModules();
}

void QWApp::OnCredits()
{
    QWFrameInterface* const frame = QWFrameInterface::Current();
    if (!frame) return;
    std::wstring const phrase = classlib::LoadResourceString(kQWStrAccessPhrase);
    if (phrase.empty() || frame->GetSearchText() != phrase) return;
    ShowMessageText(classlib::LoadResourceString(kQWStrCreditsName));
    ShowMessageText(classlib::LoadResourceString(kQWStrCredits));
}

void QWApp::OnUpdateAbout(classlib::CmdUI& ui)
{
    ui.SetText(LoadLocalizedString(kQWStrAbout));
}

void QWApp::OnUpdateProductsPage(classlib::CmdUI& ui)
{
    std::wstring text = ui.GetText();
    classlib::ReplaceAll(text, L"Kestrivanta", GetProductName());
    ui.SetText(text);
}
