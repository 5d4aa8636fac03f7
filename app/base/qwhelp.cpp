#include "qwhelp.h"

#include "classlib/dialog.h"
#include "classlib/strings.h"
#include "qwapp.h"
#include "classlib/frame.h"
#include "qwframeinterface.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwskintable.h"

#include <htmlhelp.h>
#include <shellapi.h>

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// The help library, loaded on first use and kept for the life of the process: help windows run
// its code in our process.
HtmlHelpFunction HtmlHelpEntry()
{
    static HtmlHelpFunction const entry = [] {
        HMODULE const library = LoadLibraryW(L"hhctrl.ocx");
        return library ? reinterpret_cast<HtmlHelpFunction>(
                             reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")))
                       : nullptr;
    }();
    return entry;
}

bool gHelpLibraryUsed = false;

HWND ShowWithHtmlHelp(std::wstring const& address)
{
    gHelpLibraryUsed = true;
    HtmlHelpFunction const htmlHelp = HtmlHelpEntry();
    return htmlHelp ? htmlHelp(GetDesktopWindow(), address.c_str(), HH_DISPLAY_TOPIC, 0) : nullptr;
}

void OpenWithShell(std::wstring const& address)
{
    QWFrameInterface* const frame = QWFrameInterface::Current();
    ShellExecuteW(frame ? frame->Window().Handle() : nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

QWHelpViewer gViewer;
QWUrlOpener gOpener;

bool FileExists(std::wstring const& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring HelpFilePath()
{
    return theApp.ProgramFolder() + L"\\" + LoadLocalizedString(kQWStrHelpFile);
}

}  // namespace

void SetHelpViewer(QWHelpViewer viewer)
{
    gViewer = std::move(viewer);
}

void SetUrlOpener(QWUrlOpener opener)
{
    gOpener = std::move(opener);
}

std::wstring HelpTopicAddress(UINT id)
{
    // Topics are paths inside the help file, loaded plainly: they are data, not texts.
    std::wstring topic = classlib::LoadResourceString(id);
    if (topic.empty()) return std::wstring();
    if (topic.find(L"sorvohelp") == std::wstring::npos) classlib::ReplaceAll(topic, L"::", L"::/sorvohelp");
    return HelpFilePath() + topic;
}

void ShowHelpTopic(UINT id)
{
    std::wstring const address = HelpTopicAddress(id);
    if (address.empty()) return;
    std::wstring const file = LoadLocalizedString(kQWStrHelpFile);
    if (!FileExists(HelpFilePath())) {
        std::wstring text = LoadLocalizedString(kQWStrFileMissing);
        classlib::ReplaceAll(text, L"<FOLDER>", theApp.ProgramFolder());
        classlib::ReplaceAll(text, L"<FILE>", file);
        ShowMessageText(text);
        return;
    }
    HWND const window = gViewer ? gViewer(address) : ShowWithHtmlHelp(address);
    if (!window) {
        // The file is there; saying it is missing would send the user looking for it.
        std::wstring text = LoadLocalizedString(kQWStrHelpNotShown);
        classlib::ReplaceAll(text, L"<FILE>", file);
        ShowMessageText(text);
        return;
    }
    if (!QWProductFlags::Has(kQWFlagSkinningOff)) {
        qwskin::SkinAttachFrame(window, L"Dialog");
        qwskin::SkinAttachScrollBars(window, SB_BOTH);
    }
    ShowWindow(window, SW_RESTORE);
}

void CloseAllHelp()
{
    if (!gHelpLibraryUsed) return;
    if (HtmlHelpFunction const htmlHelp = HtmlHelpEntry()) htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

void OpenUrl(std::wstring const& address)
{
    if (gOpener) gOpener(address);
    else OpenWithShell(address);
}

void OpenWebSite()
{
    OpenUrl(LoadLocalizedString(kQWStrWebSite));
}

// ---- The About box ----

namespace {

// Controls of dialog template kQWAboutDialog and the texts they show.
enum : UINT {
    kAboutName = 2501,
    kAboutVersion = 2502,
    kAboutWhat = 2503,
    kAboutSources = 2504,
    kAboutSite = 2505,
    kStrAboutTitle = 16700,    // "About Kestrivanta"
    kStrAboutVersion = 16710,  // "Version <VERSION>"
    kStrAboutWhat = 16720,
    kStrAboutSources = 16730,
};

class AboutBox : public classlib::Dialog {
public:
    AboutBox() : Dialog(kQWAboutDialog) {}

protected:
    bool OnInitDialog() override
    {
        SetText(LoadLocalizedString(kStrAboutTitle));
        SetDlgItemTextW(Handle(), kAboutName, GetProductName().c_str());
        std::wstring version = LoadLocalizedString(kStrAboutVersion);
        classlib::ReplaceAll(version, L"<VERSION>", GetProgramVersion());
        SetDlgItemTextW(Handle(), kAboutVersion, version.c_str());
        SetDlgItemTextW(Handle(), kAboutWhat, LoadLocalizedString(kStrAboutWhat).c_str());
        SetDlgItemTextW(Handle(), kAboutSources, LoadLocalizedString(kStrAboutSources).c_str());
        SetDlgItemTextW(Handle(), kAboutSite, LoadLocalizedString(kQWStrWebSite).c_str());
        SetDlgItemTextW(Handle(), IDOK, LoadLocalizedString(kQWStrOK).c_str());
        return Dialog::OnInitDialog();
    }
};

}  // namespace

void ShowAboutBox(HWND owner)
{
    AboutBox box;
    box.DoModal(owner);
}
