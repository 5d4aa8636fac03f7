// Golden pictures of the result list as people see it: a 420 x 300 list at a fixed place, drawn
// in DejaVu Sans 9 pt on the converted FreeDict dictionaries (skipped when they were not
// converted), and on the test dictionaries for the speaker icons and a tagged text of its own.
// A failure writes <name>.actual.png and <name>.diff.png beside the golden; goldens change
// only with SORVO_UPDATE_GOLDENS=1 (look at them before committing).
#include "listbox_fixture.h"
#include "qwdatamanager.h"
#include "resultlist_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace resultlist_test;

struct GoldenCase {
    char const* name;
    std::function<void(VListBox& list, RecordingOwner& owner)> show;
};

void Key(VListBox& list, WPARAM key)
{
    PostAndPump(list.Handle(), WM_KEYDOWN, key, 1);
}

// A press and release on the first translation word the list shows.
void ClickFirstTranslation(VListBox& list)
{
    QWListBox const& box = *list.ListBox();
    auto const first = box.getFirstVisibleChar();
    ASSERT_FALSE(first.isAtEnd());
    for (auto it = box.getScreenBuffer().begin(); !it.isAtEnd(); ++it) {
        if (it->mKind != 2 || it->mRect.top < first->mRect.top || !(it->mFlags & kQWLWordLinkCell)) continue;
        LPARAM const point = MAKELPARAM(it->mRect.left + 2, it->mRect.top - first->mRect.top + 2);
        PostAndPump(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostAndPump(list.Handle(), WM_LBUTTONUP, 0, point);
        return;
    }
    ADD_FAILURE() << "no translation shown";
}

void EnglishGerman(VListBox& list)
{
    list.SetLanguages(kQWEnglish, kQWGerman, 0, false);
}

GoldenCase const kFreeDictCases[] = {
    {"house-stem-1-line",
     [](VListBox& list, RecordingOwner&) {
         EnglishGerman(list);
         list.SetMaxLinesPerTerm(1);
         list.Search(L"house", kQWStemmedSearch);
     }},
    {"house-stem-3-lines",
     [](VListBox& list, RecordingOwner&) {
         EnglishGerman(list);
         list.SetMaxLinesPerTerm(3);
         list.Search(L"house", kQWStemmedSearch);
     }},
    {"house-translation-clicked",
     [](VListBox& list, RecordingOwner&) {
         EnglishGerman(list);
         list.SetMaxLinesPerTerm(3);
         list.Search(L"house", kQWBrowsingSearch);
         ClickFirstTranslation(list);
     }},
    {"haus-browsing-page-down",
     [](VListBox& list, RecordingOwner&) {
         list.SetLanguages(kQWGerman, kQWEnglish, 0, false);
         list.Search(L"Haus", kQWBrowsingSearch);
         Key(list, VK_NEXT);
     }},
    {"huose-suggestion",
     [](VListBox& list, RecordingOwner&) {
         EnglishGerman(list);
         list.ListBox()->enableApproximateSearch(true);
         list.ListBox()->setApproxMatchPrefixLength(1);
         list.Search(L"huose", kQWStemmedSearch);
     }},
    {"advanced-hous-complete",
     [](VListBox& list, RecordingOwner& owner) {
         EnglishGerman(list);
         owner.StepList(&list, 0);
         list.Search(L"^hous.*", kQWRegexSearch);
         ASSERT_TRUE(classlib_test::PumpUntil([&] { return owner.Finished() > 0; }, 30000));
     }},
    {"house-serif-12",
     [](VListBox& list, RecordingOwner&) {
         EnglishGerman(list);
         list.SetMaxLinesPerTerm(3);
         list.Search(L"house", kQWStemmedSearch);
         list.Relayout(120, L"DejaVu Serif");
     }},
};

GoldenCase const kFixtureCases[] = {
    {"speaker-icons",
     [](VListBox& list, RecordingOwner&) {
         list.SetLanguages(kQWEnglish, kQWFrench, 10, false);
         list.ListBox()->enableTTS(true);
         list.Search(L"run", kQWBrowsingSearch);
     }},
    {"tagged-text",
     [](VListBox& list, RecordingOwner&) {
         list.ListBox()->setString(qwstring("\\SBR&D\\sB and \\Sb&&\\sb\r\\SIH\\S^2\\s^O, x\\S^10\\s^\\sI "
                                            "\\Sr\\SUwide face\\sU\\sr \\S-smaller\\s- \\SLunder\\sL"));
     }},
};

class ResultListGolden : public ::testing::TestWithParam<GoldenCase> {
protected:
    void Show(QWDataManager* manager)
    {
        RecordingOwner& owner = SharedOwner();
        VListBox list(owner.Handle(), kListId, manager, false, &owner);
        ASSERT_TRUE(list.ListBox());
        MoveWindow(list.Handle(), 10, 10, 420, 300, TRUE);
        list.SetCaptions(true);
        list.Relayout(90, L"DejaVu Sans");
        GetParam().show(list, owner);
        Pump();
        RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ExpectMatchesGolden(Capture(list.Handle()), GetParam().name);
    }
};

class FreeDictGolden : public ResultListGolden {};
class FixtureGolden : public ResultListGolden {};

TEST_P(FreeDictGolden, MatchesThePicture)
{
    std::wstring const folder = FreeDictFolder();
    if (folder.empty()) GTEST_SKIP() << "the FreeDict modules were not converted (scripts/dictionaries.sh)";
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    ASSERT_TRUE(AddModules(manager.get(), folder, L"freedict-eng-deu"));
    Show(manager.get());
}

TEST_P(FixtureGolden, MatchesThePicture)
{
    ListBoxModules modules;
    Show(modules.manager());
}

std::string CaseName(::testing::TestParamInfo<GoldenCase> const& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ResultList, FreeDictGolden, ::testing::ValuesIn(kFreeDictCases), CaseName);
INSTANTIATE_TEST_SUITE_P(ResultList, FixtureGolden, ::testing::ValuesIn(kFixtureCases), CaseName);

}  // namespace
