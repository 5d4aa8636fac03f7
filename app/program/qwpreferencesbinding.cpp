#include "qwpreferencesbinding.h"

#include "qwapp.h"
#include "qwlocalized.h"
#include "qwpreferencesdialog.h"

QWPreferencesRunner ProgramPreferencesRunner(uint32_t* productFlags)
{
    return [productFlags](HWND owner) {
        QWPreferencesContext context;
        context.productFlags = productFlags;
        // A copy: the broadcast's callbacks go on adding to the list while the dialog is up.
        if (QWFrame const* const frame = QWFrame::Current()) {
            for (uint32_t const code : frame->ConflictingHotKeys()) context.takenHotKeys.push_back(code);
        }
        context.hotKeyUsable = theApp.IsHotKeyUsable();
        context.hotKeySystem = IsWindows2000OrLater();
        QWPreferencesDialog dialog(owner, theApp.DataManager(), std::move(context));
        return dialog.Run() == IDOK;
    };
}
