// The search history kept in a combo box's list, the mode and pattern tables and the search
// menus, without a view.
#include "app_test_support.h"
#include "qwhistory.h"
#include "qwproductflags.h"
#include "qwsearchmenus.h"

#include "qwcontainers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ComboHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        liveAtStart_ = QWLookupRecord::LiveCount();
        box_ = CreateWindowExW(0, L"COMBOBOX", L"", WS_POPUP | CBS_DROPDOWN, 0, 0, 200, 200, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(box_, nullptr);
    }
    void TearDown() override
    {
        QWComboHistory::Clear(box_);
        DestroyWindow(box_);
        EXPECT_EQ(QWLookupRecord::LiveCount(), liveAtStart_);
    }
    static QWLookupRecord* Make(std::wstring const& text, QWLanguage search = kQWEnglish,
                                QWLanguage translation = kQWFrench, unsigned long product = 0, int type = 2)
    {
        return new QWLookupRecord(search, translation, product, text, type);
    }

    HWND box_ = nullptr;
    long liveAtStart_ = 0;
};

TEST_F(ComboHistoryTest, AddsOnlyNonEmptyRecordsThatDifferFromTheNewest)
{
    struct Case {
        char const* name;
        QWLookupRecord* record;
        bool added;
    };
    Case const cases[] = {
        {"first", Make(L"house"), true},
        {"the same again", Make(L"house"), false},
        {"empty text", Make(L""), false},
        {"other case of text", Make(L"House"), true},
        {"same text, other pair", Make(L"House", kQWFrench, kQWEnglish), true},
        {"other product", Make(L"House", kQWFrench, kQWEnglish, 10), true},
        {"other type", Make(L"House", kQWFrench, kQWEnglish, 10, 1), true},
        {"same as newest", Make(L"House", kQWFrench, kQWEnglish, 10, 1), false},
    };
    int count = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QWLookupRecord* const record = c.record;
        EXPECT_EQ(QWComboHistory::Add(box_, record), c.added);
        if (c.added) ++count;
        EXPECT_EQ(QWComboHistory::Count(box_), count);
        if (c.added) {
            EXPECT_EQ(QWComboHistory::Record(box_, 0), record);
        }
    }
    // The entry texts are the records' texts, newest first.
    wchar_t text[64] = {};
    SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"house");
    EXPECT_EQ(QWLookupRecord::LiveCount(), liveAtStart_ + count);
}

TEST_F(ComboHistoryTest, RecordsOutsideTheListOrWithoutDataAreNull)
{
    EXPECT_EQ(QWComboHistory::Record(box_, 0), nullptr);
    EXPECT_EQ(QWComboHistory::Record(nullptr, 0), nullptr);
    QWComboHistory::Add(box_, Make(L"a"));
    SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"no record"));
    EXPECT_NE(QWComboHistory::Record(box_, 0), nullptr);
    EXPECT_EQ(QWComboHistory::Record(box_, 1), nullptr);
    EXPECT_EQ(QWComboHistory::Record(box_, -1), nullptr);
    EXPECT_EQ(QWComboHistory::Record(box_, 2), nullptr);
    QWComboHistory::Delete(box_, 5);  // nothing
    EXPECT_EQ(QWComboHistory::Count(box_), 2);
}

TEST_F(ComboHistoryTest, KeepsTheNewestFiveHundred)
{
    for (int i = 0; i < 600; ++i) QWComboHistory::Add(box_, Make(L"w" + std::to_wstring(i)));
    EXPECT_EQ(QWComboHistory::Count(box_), kHistoryCapacity);
    EXPECT_EQ(QWLookupRecord::LiveCount(), liveAtStart_ + kHistoryCapacity);
    EXPECT_EQ(QWComboHistory::Record(box_, 0)->text, L"w599");
    EXPECT_EQ(QWComboHistory::Record(box_, kHistoryCapacity - 1)->text, L"w100");
    QWComboHistory::Clear(box_);
    EXPECT_EQ(QWComboHistory::Count(box_), 0);
    EXPECT_EQ(QWLookupRecord::LiveCount(), liveAtStart_);
}

TEST(HistoryButtons, OlderAndNewerFollowTheIndex)
{
    struct Case {
        int index, count;
        bool older, newer;
    };
    Case const cases[] = {{-1, 0, false, false}, {-1, 1, true, false}, {0, 1, false, false}, {0, 3, true, false},
                          {1, 3, true, true},    {2, 3, false, true}};
    for (Case const& c : cases) {
        QWComboHistory::Buttons const b = QWComboHistory::ButtonsFor(c.index, c.count);
        EXPECT_EQ(b.older, c.older) << c.index << "/" << c.count;
        EXPECT_EQ(b.newer, c.newer) << c.index << "/" << c.count;
    }
}

TEST(SearchModes, ModesCommandsAndTokens)
{
    struct Mode {
        int mode, type;
    };
    for (Mode const m : {Mode{1, 2}, Mode{2, 1}, Mode{3, 3}, Mode{0, 2}, Mode{4, 2}, Mode{-1, 2}})
        EXPECT_EQ(SearchTypeOfMode(m.mode), m.type) << m.mode;
    struct Command {
        UINT id;
        int mode;
    };
    for (Command const c : {Command{11400, 1}, Command{11420, 2}, Command{11440, 3}, Command{11430, 1}})
        EXPECT_EQ(ModeOfCommand(c.id), c.mode) << c.id;
    std::vector<std::wstring> tokens;
    for (UINT id = 11700; id <= 11708; ++id) tokens.push_back(PatternToken(id));
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"^", L"$", L"?", L"*", L"+", L"\\b", L"\\B", L"", L""}));
    EXPECT_STREQ(PatternToken(11699), L"");
}

struct Item {
    UINT id;
    std::wstring text;
    bool checked;
    bool operator==(Item const& o) const { return id == o.id && text == o.text && checked == o.checked; }
};

std::ostream& operator<<(std::ostream& out, Item const& item)
{
    return out << item.id << (item.checked ? " checked" : "");
}

std::vector<Item> ItemsOf(HMENU menu)
{
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), text,
                         (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
    }
    DestroyMenu(menu);
    return items;
}

TEST(SearchMenus, ItemsOrderAndChecksFollowFlagsAndState)
{
    app_test::ScopedInterfaceLanguage english(kQWEnglish);
    EXPECT_EQ(ItemsOf(BuildModeMenu(2, kQWFullEditionFlags)),
              (std::vector<Item>{{11400, L"Standard", false}, {11420, L"Browse", true}, {11440, L"Advanced Search", false}}));
    EXPECT_EQ(ItemsOf(BuildModeMenu(3, kQWBasicEditionFlags)),
              (std::vector<Item>{{11400, L"Standard", false}, {11440, L"Advanced Search", true}}));
    EXPECT_EQ(ItemsOf(BuildWildcardMenu()),
              (std::vector<Item>{{11702, L"?  Any single character", false},
                                 {11703, L"*  Zero or more characters", false},
                                 {11704, L"+  One or more characters", false}}));
    QWDMRegexOptions options;  // whole words and ignore accents on
    EXPECT_EQ(ItemsOf(BuildOptionsMenu(options, kQWFullEditionFlags)),
              (std::vector<Item>{{11708, L"Match case", false},
                                 {11710, L"Whole words only", true},
                                 {11711, L"Ignore accents", true},
                                 {11712, L"Search within entries", false},
                                 {11709, L"Use POSIX regular expressions", false}}));
    options.mMatchCase = true;
    options.mWholeWordsOnly = false;
    options.mSearchWithinEntries = true;
    EXPECT_EQ(ItemsOf(BuildOptionsMenu(options, kQWBasicEditionFlags)),
              (std::vector<Item>{{11708, L"Match case", true},
                                 {11710, L"Whole words only", false},
                                 {11711, L"Ignore accents", true},
                                 {11712, L"Search within entries", true}}));
}

TEST(SearchMenus, TextsComeInTheInterfaceLanguage)
{
    app_test::ScopedInterfaceLanguage german(kQWGerman);
    std::vector<Item> const items = ItemsOf(BuildModeMenu(1, kQWFullEditionFlags));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].text, L"Erweiterte Suche");
}

}  // namespace
