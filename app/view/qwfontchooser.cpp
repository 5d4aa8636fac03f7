#include "qwfontchooser.h"

#include "classlib/gdi.h"

#include <commdlg.h>

#include <algorithm>

namespace {

QWFontChooser& Chooser()
{
    static QWFontChooser chooser;
    return chooser;
}

bool PlatformFontDialog(HWND owner, QWFontChoice& choice)
{
    LOGFONTW font{};
    {
        classlib::WindowDC const screen(nullptr);
        font.lfHeight = classlib::PointFontHeight(static_cast<int>(choice.tenths),
                                                  screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96);
    }
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    size_t const length = std::min(choice.face.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy_n(choice.face.c_str(), length, font.lfFaceName);

    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    dialog.iPointSize = static_cast<INT>(choice.tenths);
    dialog.Flags = CF_SCREENFONTS | CF_NOSCRIPTSEL | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&dialog)) return false;
    choice.face = font.lfFaceName;
    choice.tenths = dialog.iPointSize;
    return true;
}

}  // namespace

QWFontChooser SetFontChooser(QWFontChooser chooser)
{
    QWFontChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

bool ChooseShellFont(HWND owner, QWFontChoice& choice)
{
    if (Chooser()) return Chooser()(owner, choice);
    return PlatformFontDialog(owner, choice);
}
