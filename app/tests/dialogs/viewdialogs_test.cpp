// The view's dialog commands against a recording view: what Conjugate hands the dialog, what
// Add Entry does with each result, and that an edition without tools or conjugation does
// nothing at all.
#include "dialogs_test_support.h"

#include "qwconjugationdialog.h"
#include "qwnumberdialog.h"
#include "qwproductflags.h"
#include "qwviewdialogs.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class RecordingView : public QWViewDialogHost {
public:
    explicit RecordingView(QWDataManager& manager) : manager_(manager) {}

    std::uint32_t ProductFlags() const override { return flags; }
    QWDataManager* DataManager() const override { return &manager_; }
    HWND ViewWindow() const override { return GetDesktopWindow(); }
    QWLanguage SearchLanguage() const override { return kQWEnglish; }
    QWLanguage TranslationLanguage() const override { return kQWFrench; }
    unsigned long Product() const override { return 0; }
    bool HasList(bool reverse) const override { return reverse ? hasReverse : true; }
    bool ListHasFocus(bool reverse) const override { return reverse && reverseFocused; }
    ListSelection Selection(bool reverse) const override { return reverse ? reverseSelection : mainSelection; }
    std::wstring SearchText() const override { return searchText; }
    void StopAdvancedSearch() override { calls.push_back(L"stop"); }
    void BrowseToAddedEntry(std::wstring const& keyword) override { calls.push_back(L"browse " + keyword); }
    void EmptyReverseList() override { calls.push_back(L"empty reverse"); }
    void SkinDialog(HWND) override { calls.push_back(L"skin"); }

    std::uint32_t flags = 0;
    bool hasReverse = true;
    bool reverseFocused = false;
    ListSelection mainSelection;
    ListSelection reverseSelection;
    std::wstring searchText;
    std::vector<std::wstring> calls;

private:
    QWDataManager& manager_;
};

class ViewDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { data.AddRealConjugation({"fr", "en"}); }
    void TearDown() override { classlib::SetDialogUpHook(nullptr); }

    dialogs_test::DataFixture data;
    RecordingView view{data.Manager()};
    std::vector<UINT> topics;
    std::vector<std::wstring> opened;
    QWViewDialogs dialogs{view, [this](UINT topic) { topics.push_back(topic); },
                          [this](std::wstring const& address) { opened.push_back(address); }};
};

TEST_F(ViewDialogsTest, ConjugateTakesTheFocusedListsSelectionInItsLanguage)
{
    dialogs.Create();
    ASSERT_TRUE(dialogs.Conjugation());
    EXPECT_EQ(view.calls, (std::vector<std::wstring>{L"skin", L"skin"}));
    QWConjugationDialog& d = *dialogs.Conjugation();
    EXPECT_FALSE(IsWindowVisible(d.Handle()));

    struct Case {
        bool reverseFocused;
        RecordingView::ListSelection main, reverse;
        QWLanguage language;
        wchar_t const* verb;
    } const cases[] = {
        // A selection in a translation: the list's translation language.
        {false, {L"parler", true, kQWEnglish, kQWFrench}, {}, kQWFrench, L"parler"},
        // A headword: the list's search language.
        {false, {L"speak", false, kQWEnglish, kQWFrench}, {}, kQWEnglish, L"speak"},
        // The reverse list has the focus: its selection.
        {true, {L"speak", false, kQWEnglish, kQWFrench}, {L"finir", false, kQWFrench, kQWEnglish}, kQWFrench, L"finir"},
        // Nothing selected: the search text, in the list's search language.
        {false, {L"", true, kQWEnglish, kQWFrench}, {}, kQWEnglish, L"go"},
    };
    view.searchText = L"go";
    for (Case const& c : cases) {
        view.reverseFocused = c.reverseFocused;
        view.mainSelection = c.main;
        view.reverseSelection = c.reverse;
        dialogs.OnConjugate();
        EXPECT_EQ(d.Language(), c.language) << c.verb;
        EXPECT_EQ(classlib::GetWindowString(d.Item(IDC_QW_VERB)), c.verb);
        EXPECT_TRUE(IsWindowVisible(d.Handle()));
        ShowWindow(d.Handle(), SW_HIDE);
    }
    // Without the reverse list (in an edition that has one) nothing happens.
    view.hasReverse = false;
    dialogs.OnConjugate();
    EXPECT_FALSE(IsWindowVisible(d.Handle()));
    dialogs.Destroy();
    EXPECT_FALSE(dialogs.Conjugation());
}

TEST_F(ViewDialogsTest, AddEntryActsOnEachResult)
{
    struct Case {
        int result;
        std::vector<std::wstring> calls;
        size_t messages;
    } const cases[] = {
        {1, {L"stop", L"browse teapot", L"empty reverse"}, 0},
        {129, {L"stop"}, 1},
        {2, {L"stop"}, 0},
    };
    for (Case const& c : cases) {
        view.calls.clear();
        dialogs_test::RecordingSink sink;
        dialogs.SetAddEntryRunner([&](QWLanguage first, QWLanguage second, unsigned long product, std::wstring& keyword) {
            EXPECT_EQ(first, kQWEnglish);
            EXPECT_EQ(second, kQWFrench);
            EXPECT_EQ(product, 0u);
            keyword = L"teapot";
            view.calls.push_back(L"(dialog)");
            return c.result;
        });
        dialogs.OnAddEntry();
        std::vector<std::wstring> expected = c.calls;
        expected.insert(expected.begin() + 1, L"(dialog)");  // the search stops before the dialog
        EXPECT_EQ(view.calls, expected) << c.result;
        ASSERT_EQ(sink.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(sink.messages[0].stringId, 12840u);
        }
    }
}

TEST_F(ViewDialogsTest, NumbersAndInternetSearchOpen)
{
    dialogs.Create();
    dialogs.OnTranslateNumbers();
    ASSERT_TRUE(dialogs.Numbers());
    EXPECT_TRUE(IsWindowVisible(dialogs.Numbers()->Handle()));
    int hookCalls = 0;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        ++hookCalls;
        EXPECT_EQ(up.TemplateId(), static_cast<UINT>(IDD_QW_INTERNET_SEARCH));
        SendMessageW(up.Item(IDC_QW_SEARCH_BUTTON), BM_CLICK, 0, 0);
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    dialogs.OnInternetSearch();
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(opened.size(), 1u);
}

// The conjugation and number dialogs open centred the first time; closed and opened again they
// stand where the user left them, moved back inside the work area when left partly off it.
TEST_F(ViewDialogsTest, TheToolDialogsOpenAgainWhereTheyWereLeft)
{
    dialogs.Create();
    struct Case {
        char const* name;
        std::function<HWND()> open;
    } const cases[] = {
        {"conjugation", [&] { dialogs.OnConjugate(); return dialogs.Conjugation()->Handle(); }},
        {"numbers", [&] { dialogs.OnTranslateNumbers(); return dialogs.Numbers()->Handle(); }},
    };
    auto const rectOf = [](HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HWND const dialog = c.open();
        ASSERT_TRUE(IsWindowVisible(dialog));
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor));
        RECT const work = monitor.rcWork;
        RECT const first = rectOf(dialog);
        int const w = first.right - first.left, h = first.bottom - first.top;
        // No main window in these tests: centred in the work area.
        EXPECT_NEAR(first.left - work.left, work.right - first.right, 1);
        EXPECT_NEAR(first.top - work.top, work.bottom - first.bottom, 1);

        POINT const moves[][2] = {
            {{40, 50}, {40, 50}},                                                   // moved by the user
            {{work.right - w / 2, 60}, {work.right - w, 60}},                       // half off to the right
            {{70, work.bottom - h / 3}, {70, work.bottom - h}},                     // mostly below
            {{work.left - w / 2, work.top - h / 2}, {work.left, work.top}},         // off the top-left corner
        };
        for (auto const& move : moves) {
            SetWindowPos(dialog, nullptr, move[0].x, move[0].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
            ASSERT_FALSE(IsWindowVisible(dialog));
            c.open();
            ASSERT_TRUE(IsWindowVisible(dialog));
            RECT const rect = rectOf(dialog);
            EXPECT_EQ(rect.left, move[1].x) << "left at " << move[0].x << ", " << move[0].y;
            EXPECT_EQ(rect.top, move[1].y) << "left at " << move[0].x << ", " << move[0].y;
        }
        SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

TEST_F(ViewDialogsTest, TheBasicEditionOffersNoneOfThem)
{
    view.flags = kQWBasicEditionFlags;  // no tools, no conjugation, no internet search button
    dialogs.Create();
    EXPECT_FALSE(dialogs.Conjugation());
    EXPECT_FALSE(dialogs.Numbers());
    classlib::SetDialogUpHook([](classlib::Dialog&) { ADD_FAILURE() << "a dialog came up"; });
    dialogs.SetAddEntryRunner([](QWLanguage, QWLanguage, unsigned long, std::wstring&) {
        ADD_FAILURE() << "the add-entry dialog ran";
        return 2;
    });
    view.mainSelection = {L"parler", true, kQWEnglish, kQWFrench};
    dialogs.OnConjugate();
    dialogs.OnAddEntry();
    dialogs.OnTranslateNumbers();
    dialogs.OnInternetSearch();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(opened.empty());

    // Bit 7 alone (tools off) keeps the dialogs but not the commands.
    view.flags = kQWFlagNoTools;
    dialogs.Create();
    ASSERT_TRUE(dialogs.Conjugation());
    view.calls.clear();
    dialogs.OnConjugate();
    dialogs.OnTranslateNumbers();
    dialogs.OnAddEntry();
    EXPECT_FALSE(IsWindowVisible(dialogs.Conjugation()->Handle()));
    EXPECT_FALSE(IsWindowVisible(dialogs.Numbers()->Handle()));
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
