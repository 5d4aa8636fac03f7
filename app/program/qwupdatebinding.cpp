#include "qwupdatebinding.h"

#include "qwapp.h"
#include "qwdoc.h"
#include "update_controller.h"

#include "qwdatamanager.h"
#include "qwdmanager.h"

#include <utility>

namespace {

void CopyModules(QWList<QWModuleType> const& from, std::vector<update::OpenModule>& to)
{
    to.clear();
    for (auto it = from.begin(); !it.isAtEnd(); ++it) {
        update::OpenModule module;
        module.language1 = static_cast<int>(it->mFirstLanguage);
        module.language2 = static_cast<int>(it->mSecondLanguage);
        module.product = it->mProduct;
        module.size = it->mFileSize;
        to.push_back(module);
    }
}

class ProgramUpdateController final : public QWUpdateController, private UpdateHost {
public:
    ProgramUpdateController(QWFrame& frame, UpdateSeams seams) : frame_(frame), controller_(*this, std::move(seams)) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case kQWMsgUpdateResult: return controller_.OnUpdateCheckResult(wParam, lParam);
        case kQWMsgUpdateProgress: return controller_.OnDownloadProgress(wParam, lParam);
        case kQWMsgUpdateProgressLabel: return controller_.OnProgressLabel(wParam, lParam);
        case kQWMsgUpdateCloseProgress: return controller_.OnCloseProgress(wParam, lParam);
        default: return 0;
        }
    }
    void DownloadModules() override { controller_.OnDownloadModules(); }
    void CheckForUpdates() override { controller_.OnCheckForUpdates(); }
    void AutoCheckForUpdate() override { controller_.AutoCheckForUpdate(); }
    void CancelAndWait() override { controller_.Shutdown(); }
    bool Installing() const override { return controller_.Installing(); }

private:
    HWND FrameWindow() override { return frame_.Handle(); }
    void GetOpenModules(std::vector<update::OpenModule>& modules,
                        std::vector<update::OpenModule>& conjugationModules) override
    {
        modules.clear();
        conjugationModules.clear();
        QWDataManager* const data = theApp.DataManager();
        if (!data) return;
        QWList<QWModuleType> list;
        data->getModuleList(list);
        CopyModules(list, modules);
        data->getConjugationModuleList(list);
        CopyModules(list, conjugationModules);
    }
    // Every result list (the view's two and the pop-up's) lets go of the modules, and nothing
    // looks a word up until RescanAndRefresh: the frame, the pop-up, the hot key and the tool
    // dialogs take no input meanwhile.
    void ReleaseModules() override
    {
        EnableWindow(frame_.Handle(), FALSE);
        if (QWViewInterface* const view = frame_.GetView()) view->ReleaseModules();
    }
    void CloseAllDictionaries() override
    {
        if (QWDataManager* const data = theApp.DataManager()) data->closeAllDictionaries();
    }
    // The scan, then the windows on the new modules, and only then the message about refused
    // files: its box answers messages, and every list must paint from live modules by then.
    void RescanAndRefresh() override
    {
        QWDoc* const document = QWDoc::Current();
        if (document) document->ResetAndScanModules();
        if (QWViewInterface* const view = frame_.GetView()) view->RefreshModules();
        EnableWindow(frame_.Handle(), TRUE);
        if (document) document->ShowRefusedModules();
    }

    QWFrame& frame_;
    UpdateController controller_;
};

}  // namespace

std::unique_ptr<QWUpdateController> MakeProgramUpdateController(QWFrame& frame)
{
    return std::make_unique<ProgramUpdateController>(frame, PlatformUpdateSeams());
}

std::unique_ptr<QWUpdateController> MakeProgramUpdateControllerWithSeams(QWFrame& frame, UpdateSeams seams)
{
    return std::make_unique<ProgramUpdateController>(frame, std::move(seams));
}
