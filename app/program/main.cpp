// Sorvo.exe: the application object and the program's entry point.
#include "qwapp.h"
#include "qwframe.h"
#include "qwpreferencesbinding.h"
#include "qwproductflags.h"
#include "qwskinbinding.h"
#include "qwsystemtray.h"
#include "qwupdatebinding.h"

#include <windows.h>

QWApp theApp;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    // The program's neighbours: the skinning toolkit, the tray icon, the preferences dialog and
    // the update client. The command line is never read.
    BindSkinTable(ToolkitSkinTable());
    QWFrameServices services;
    services.makeTray = &MakeSystemTray;
    services.runPreferences = ProgramPreferencesRunner(QWProductFlags::Address());
    services.makeUpdateController = &MakeProgramUpdateController;
    SetFrameServices(std::move(services));
    return theApp.Run();
}
