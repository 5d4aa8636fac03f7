#include "qwupdatebinding.h"

#include "qwapp.h"
#include "qwdoc.h"
#include "update_controller.h"

#include "qwdatamanager.h"
#include "qwdmanager.h"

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
    explicit ProgramUpdateController(QWFrame& frame)
        : frame_(frame), controller_(*this, PlatformUpdateSeams()) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case kQWMsgUpdateResult: return controller_.OnUpdateCheckResult(wParam, lParam);
        case kQWMsgUpdateProgress: return controller_.OnDownloadProgress(wParam, lParam);
        case kQWMsgUpdateMessage68: return controller_.OnProgressLabel(wParam, lParam);
        case kQWMsgUpdateMessage69: return controller_.OnCloseProgress(wParam, lParam);
        default: return 0;
        }
    }
    void DownloadModules() override { controller_.OnDownloadModules(); }
    void CheckForUpdates() override { controller_.OnCheckForUpdates(); }
    void AutoCheckForUpdate() override { controller_.AutoCheckForUpdate(); }
    void CancelAndWait() override { controller_.Shutdown(); }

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
    // The main view holds no module yet: nothing points into one.
    void ReleaseModules() override {}
    void CloseAllDictionaries() override
    {
        if (QWDataManager* const data = theApp.DataManager()) data->closeAllDictionaries();
    }
    void RescanAndRefresh() override
    {
        if (QWDoc* const document = QWDoc::Current()) document->ResetAndScanModules();
    }

    QWFrame& frame_;
    UpdateController controller_;
};

}  // namespace

std::unique_ptr<QWUpdateController> MakeProgramUpdateController(QWFrame& frame)
{
    return std::make_unique<ProgramUpdateController>(frame);
}
