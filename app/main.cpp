// Sorvo.exe: the application object and the program's entry point.
#include "qwapp.h"
#include "qwframe.h"
#include "qwskinbinding.h"
#include "qwupdatebinding.h"

#include <windows.h>

QWApp theApp;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    // The program's neighbours: the skinning toolkit and the update client. The command line is
    // never read.
    BindSkinTable(ToolkitSkinTable());
    QWFrameServices services;
    services.makeUpdateController = &MakeProgramUpdateController;
    SetFrameServices(std::move(services));
    return theApp.Run();
}
