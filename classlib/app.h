// App: the one application object of the process.
//
// The program derives its application class from App, creates one global instance, and its
// wWinMain calls Run(), which
//   1. calls InitInstance(); false ends the run: a main window still alive is destroyed and the
//      result of ExitInstance() is returned, no message loop runs;
//   2. runs the message pump: each message is first offered to PreTranslateMessage of the window
//      it is addressed to and then of each parent up to its top-level window (the first that says
//      true consumes it), then to App::PreTranslateMessage, and otherwise translated and
//      dispatched; the pump ends with WM_QUIT (destroying the main window posts it);
//   3. destroys a main window that is still alive, then calls ExitInstance() and returns its
//      result (by default the WM_QUIT exit code), and undoes InitOle.
//
// The application is also the last command target of the frame's route (see FrameWindow), and
// holds the document templates, the application name and the per-user profile (registry).
#pragma once

#include "classlib/message_map.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace classlib {

class Window;
class DocTemplate;
class Document;

class App : public CommandTarget {
    CLASSLIB_MESSAGE_MAP()

public:
    // Registers this object as App::Current(); there is one at a time.
    App();
    ~App() override;

    static App* Current();

    virtual bool InitInstance();
    // Returns the program's exit code; the default returns the WM_QUIT code of the pump.
    virtual int ExitInstance();
    int Run();

    // The pump's pre-translation of one message (windows up the parent chain, then the app).
    bool PreTranslateAlongParents(MSG& message);
    virtual bool PreTranslateMessage(MSG& message);

    Window* MainWindow() const { return mainWindow_; }
    void SetMainWindow(Window* window) { mainWindow_ = window; }

    // The application name (message box captions; the profile's product key).
    std::wstring const& AppName() const { return appName_; }
    void SetAppName(std::wstring const& name) { appName_ = name; }

    // Puts the profile under HKEY_CURRENT_USER\Software\<key>\<AppName()>. Without a key the
    // profile reads give their defaults and the writes fail.
    void SetRegistryKey(std::wstring const& key) { registryKey_ = key; }
    std::wstring const& RegistryKey() const { return registryKey_; }

    // Profile values in the subkey `section`: integers are REG_DWORD values, strings REG_SZ. A
    // missing key or value, or one of another type, reads as `fallback`.
    int GetProfileInt(std::wstring const& section, std::wstring const& entry, int fallback) const;
    std::wstring GetProfileString(std::wstring const& section, std::wstring const& entry,
                                  std::wstring const& fallback = std::wstring()) const;
    bool WriteProfileInt(std::wstring const& section, std::wstring const& entry, int value);
    bool WriteProfileString(std::wstring const& section, std::wstring const& entry,
                            std::wstring const& value);

    // OleInitialize for the user-interface thread; undone when Run() ends (or by the destructor).
    bool InitOle();

    // Document templates (see docview.h). OpenDocumentFile uses the first template.
    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    DocTemplate* FirstDocTemplate() const;
    // Deletes every template and the documents they own (shutdown, after the frames are gone).
    void ClearDocTemplates();
    Document* OpenDocumentFile(std::wstring const& path, int show);

protected:
    int QuitCode() const { return quitCode_; }

private:
    bool OpenProfileKey(std::wstring const& section, bool create, HKEY& key) const;

    Window* mainWindow_ = nullptr;
    std::wstring appName_;
    std::wstring registryKey_;
    std::vector<std::unique_ptr<DocTemplate>> templates_;
    int quitCode_ = 0;
    bool oleInitialized_ = false;
};

// Runs the pending messages of the calling thread through the pump's pre-translation, without
// waiting. Returns false when WM_QUIT was among them (it is put back for the real pump).
bool PumpPendingMessages();

}  // namespace classlib
