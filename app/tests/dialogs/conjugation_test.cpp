// The conjugation dialog on the real conjugation files: tenses, forms and details, suggestions
// while typing and their keys, the tense kept from verb to verb, the verb-model help languages,
// each language listed once, and the suggestion list never left over the forms.
#include "dialogs_test_support.h"

#include "qwconjugationdialog.h"
#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include "conjugation_builder_fixture.h"
#include "conjugation_builder_samples.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using dialogs_test::DataFixture;
using dialogs_test::ScopedInterfaceLanguage;

std::vector<std::wstring> ListTexts(HWND control, bool combo)
{
    std::vector<std::wstring> texts;
    LRESULT const count = SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

class ConjugationTest : public ::testing::Test {
protected:
    void SetUp() override { data.AddRealConjugation({"fr", "de", "it", "pt", "en", "es"}); }

    std::unique_ptr<QWConjugationDialog> Make(QWLanguage language = kQWFrench)
    {
        return std::make_unique<QWConjugationDialog>(language, &data.Manager(),
                                                     [this](UINT topic) { topics.push_back(topic); });
    }
    static std::wstring Forms(QWConjugationDialog& d) { return classlib::GetWindowString(d.Item(IDC_QW_FORMS)); }
    static std::wstring Details(QWConjugationDialog& d)
    {
        return classlib::GetWindowString(d.Item(IDC_QW_VERB_DETAILS));
    }
    static std::wstring Verb(QWConjugationDialog& d) { return classlib::GetWindowString(d.Item(IDC_QW_VERB)); }
    static HWND Suggestions(QWConjugationDialog& d) { return d.Item(IDC_QW_VERB_SUGGESTIONS); }
    static LRESULT Selected(QWConjugationDialog& d) { return SendMessageW(Suggestions(d), LB_GETCURSEL, 0, 0); }
    static void Type(QWConjugationDialog& d, wchar_t const* text) { SetDlgItemTextW(d.Handle(), IDC_QW_VERB, text); }
    // A key pressed in the verb field, through the program's pump.
    static void Key(QWConjugationDialog& d, WPARAM key, bool shift = false)
    {
        BYTE state[256] = {};
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        PostMessageW(GetFocus() ? GetFocus() : d.Item(IDC_QW_VERB), WM_KEYDOWN, key, 1);
        dialogs_test::Pump();
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
    }
    static void ChooseCombo(QWConjugationDialog& d, UINT id, LPARAM data)
    {
        HWND const combo = d.Item(id);
        LRESULT const count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data)
                SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageW(d.Handle(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    static LPARAM SelectedData(QWConjugationDialog& d, UINT id)
    {
        HWND const combo = d.Item(id);
        LRESULT const index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        return index == CB_ERR ? -1 : SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    }
    // The dialog shown with the focus in the verb field, as the view shows it.
    static void ShowWithFocus(QWConjugationDialog& d)
    {
        ShowWindow(d.Handle(), SW_SHOW);
        SetForegroundWindow(d.Handle());
        SetFocus(d.Item(IDC_QW_VERB));
    }

    DataFixture data;
    std::vector<UINT> topics;
};

TEST_F(ConjugationTest, ParlerShowsTheFilesTensesInOrderAndItsDetails)
{
    ScopedInterfaceLanguage french(kQWFrench);
    auto const d = Make();
    EXPECT_FALSE(IsWindowVisible(d->Handle()));
    EXPECT_EQ(GetWindow(d->Handle(), GW_OWNER), nullptr);
    EXPECT_EQ(classlib::GetWindowString(d->Handle()), LoadLocalizedString(12620));
    EXPECT_EQ(classlib::GetWindowString(d->Item(IDOK)), LoadLocalizedString(16150));
    d->SetVerb(L"parler");
    std::vector<std::wstring> const tenses = ListTexts(d->Item(IDC_QW_TENSE), true);
    ASSERT_EQ(tenses.size(), 15u);
    EXPECT_EQ(tenses.front(), L"pr\u00E9sent");
    EXPECT_EQ(tenses[3], L"imparfait");
    EXPECT_EQ(tenses.back(), L"imp\u00E9ratif");
    EXPECT_EQ(SelectedData(*d, IDC_QW_TENSE), 80);
    EXPECT_EQ(Forms(*d), L"je\tparle\r\ntu\tparles\r\nil/elle\tparle\r\nnous\tparlons\r\nvous\tparlez\r\n"
                         L"ils/elles\tparlent\r\n");
    EXPECT_EQ(Details(*d), L"participe pr\u00E9sent: parlant\r\nparticipe pass\u00E9: parl\u00E9\r\n");
    EXPECT_FALSE(d->SuggestionsShown());  // the code's own text brings no suggestions
}

TEST_F(ConjugationTest, UnknownAndEmptyVerbs)
{
    auto const d = Make();
    d->SetVerb(L"xyzzy");
    EXPECT_EQ(Forms(*d), LoadLocalizedString(12630));
    EXPECT_EQ(Details(*d), L"");
    d->SetVerb(L"");
    EXPECT_EQ(Forms(*d), L"");
    EXPECT_EQ(Details(*d), L"");
}

TEST_F(ConjugationTest, OneVerbInEachLanguage)
{
    struct Case {
        QWLanguage language;
        wchar_t const* verb;
        wchar_t const* firstLine;
    } const cases[] = {
        {kQWGerman, L"sprechen", L"ich\tspreche\r\n"}, {kQWItalian, L"parlare", L"io\tparlo\r\n"},
        {kQWPortuguese, L"falar", L"eu\tfalo\r\n"},    {kQWEnglish, L"speak", L"I\tspeak\r\n"},
        {kQWSpanish, L"hablar", L"yo\thablo\r\n"},     {kQWFrench, L"parler", L"je\tparle\r\n"},
    };
    auto const d = Make();
    EXPECT_EQ(SendMessageW(d->Item(IDC_QW_CONJUGATION_LANGUAGE), CB_GETCOUNT, 0, 0), 6);
    for (Case const& c : cases) {
        d->SelectLanguage(c.language);
        EXPECT_EQ(d->Language(), c.language);
        d->SetVerb(c.verb);
        EXPECT_EQ(Forms(*d).substr(0, wcslen(c.firstLine)), c.firstLine) << c.verb;
    }
    d->SelectLanguage(kQWDutch);  // not listed: nothing changes
    EXPECT_EQ(d->Language(), kQWFrench);
    EXPECT_EQ(SelectedData(*d, IDC_QW_CONJUGATION_LANGUAGE), kQWFrench);
}

TEST_F(ConjugationTest, TypingSuggestsInfinitivesOverTheForms)
{
    auto const d = Make();
    d->SetVerb(L"parler");
    Type(*d, L"parl");
    EXPECT_TRUE(d->SuggestionsShown());
    EXPECT_EQ(ListTexts(Suggestions(*d), false), (std::vector<std::wstring>{L"parlementer", L"parler", L"parloter"}));
    EXPECT_EQ(Selected(*d), LB_ERR);
    EXPECT_EQ(GetWindow(d->Handle(), GW_CHILD), Suggestions(*d));  // on top of every control
    EXPECT_FALSE(d->FormsRedraw());               // its redraw is off

    Type(*d, L"a");  // the verb "a" is a form of, the separator, then at most 20 verbs
    std::vector<std::wstring> const verbs = ListTexts(Suggestions(*d), false);
    ASSERT_GE(verbs.size(), 3u);
    EXPECT_EQ(verbs[0], L"avoir");
    EXPECT_EQ(verbs[1], L"");
    EXPECT_EQ(verbs[2], L"abaisser");
    EXPECT_LE(verbs.size(), 21u);

    Type(*d, L"xyzzy");  // nothing matches: no empty list over the forms
    EXPECT_FALSE(d->SuggestionsShown());
    EXPECT_TRUE(d->FormsRedraw());
    Type(*d, L"parl");
    Type(*d, L"");
    EXPECT_FALSE(d->SuggestionsShown());
    EXPECT_TRUE(d->FormsRedraw());
}

TEST_F(ConjugationTest, KeysWhileTheSuggestionsShow)
{
    auto const d = Make();
    ShowWithFocus(*d);
    Type(*d, L"a");
    struct Step {
        WPARAM key;
        LRESULT selected;  // the selection after it
    } const steps[] = {
        {VK_DOWN, 0},       // none selected: the first
        {VK_DOWN, 2},       // the separator is skipped
        {VK_UP, 0},         // and again upwards
        {VK_UP, 0},         // the first stays
        {VK_ESCAPE, LB_ERR},
        {VK_DOWN, 0},
    };
    for (Step const& s : steps) {
        Key(*d, s.key);
        EXPECT_EQ(Selected(*d), s.selected) << s.key;
        EXPECT_TRUE(d->SuggestionsShown());
    }
    for (int i = 0; i < 30; ++i) Key(*d, VK_DOWN);  // the last line stays selected
    EXPECT_EQ(Selected(*d), SendMessageW(Suggestions(*d), LB_GETCOUNT, 0, 0) - 1);

    // Enter on the separator acts as no selection: what is typed is conjugated.
    SendMessageW(Suggestions(*d), LB_SETCURSEL, 1, 0);
    Key(*d, VK_RETURN);
    EXPECT_FALSE(d->SuggestionsShown());
    EXPECT_EQ(Verb(*d), L"a");
    EXPECT_EQ(Forms(*d), LoadLocalizedString(12630));

    // Enter takes the selection and keeps the focus; the whole text is selected.
    Type(*d, L"a");
    Key(*d, VK_DOWN);
    Key(*d, VK_RETURN);
    EXPECT_FALSE(d->SuggestionsShown());
    EXPECT_EQ(Verb(*d), L"avoir");
    EXPECT_EQ(Forms(*d).rfind(L"j'\tai\r\n", 0), 0u);
    DWORD start = 0, end = 0;
    SendMessageW(d->Item(IDC_QW_VERB), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(GetFocus(), d->Item(IDC_QW_VERB));

    // Tab takes it and moves on to the language; Shift+Tab to the button.
    Type(*d, L"parl");
    Key(*d, VK_DOWN);
    Key(*d, VK_TAB);
    EXPECT_EQ(Verb(*d), L"parlementer");
    EXPECT_EQ(GetFocus(), d->Item(IDC_QW_CONJUGATION_LANGUAGE));
    SetFocus(d->Item(IDC_QW_VERB));
    Type(*d, L"parl");
    Key(*d, VK_TAB, true);  // no selection: the typed text, which is no verb
    EXPECT_EQ(Verb(*d), L"parl");
    EXPECT_EQ(Forms(*d), LoadLocalizedString(12630));
    EXPECT_EQ(GetFocus(), d->Item(IDOK));

    // A double click picks too.
    SetFocus(d->Item(IDC_QW_VERB));
    Type(*d, L"parl");
    SendMessageW(Suggestions(*d), LB_SETCURSEL, 1, 0);
    SendMessageW(d->Handle(), WM_COMMAND, MAKEWPARAM(IDC_QW_VERB_SUGGESTIONS, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(Suggestions(*d)));
    EXPECT_EQ(Verb(*d), L"parler");
    EXPECT_FALSE(d->SuggestionsShown());
    EXPECT_TRUE(d->FormsRedraw());
}

TEST_F(ConjugationTest, TabCyclesFourControlsWhileTheSuggestionsAreHidden)
{
    auto const d = Make();
    ShowWithFocus(*d);
    UINT const forward[] = {IDC_QW_CONJUGATION_LANGUAGE, IDC_QW_TENSE, IDOK, IDC_QW_VERB};
    for (UINT id : forward) {
        Key(*d, VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), static_cast<int>(id));
    }
    UINT const backward[] = {IDOK, IDC_QW_TENSE, IDC_QW_CONJUGATION_LANGUAGE, IDC_QW_VERB};
    for (UINT id : backward) {
        Key(*d, VK_TAB, true);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), static_cast<int>(id));
    }
}

TEST_F(ConjugationTest, TheTenseIsKeptForTheNextVerbThatHasIt)
{
    auto const d = Make();
    d->SetVerb(L"parler");
    ChooseCombo(*d, IDC_QW_TENSE, 83);  // imparfait
    EXPECT_EQ(Forms(*d).rfind(L"je\tparlais\r\n", 0), 0u);
    d->SetVerb(L"finir");
    EXPECT_EQ(SelectedData(*d, IDC_QW_TENSE), 83);
    EXPECT_EQ(Forms(*d).rfind(L"je\tfinissais\r\n", 0), 0u);
    ChooseCombo(*d, IDC_QW_TENSE, 94);  // impératif, which pleuvoir has not
    d->SetVerb(L"pleuvoir");
    EXPECT_EQ(SelectedData(*d, IDC_QW_TENSE), 80);
    EXPECT_EQ(Forms(*d), L"il/elle\tpleut\r\nils/elles\tpleuvent\r\n");
    // Its own tenses, and a verb with all of them brings them back.
    EXPECT_EQ(SendMessageW(d->Item(IDC_QW_TENSE), CB_GETCOUNT, 0, 0), 14);
    d->SetVerb(L"parler");
    EXPECT_EQ(SendMessageW(d->Item(IDC_QW_TENSE), CB_GETCOUNT, 0, 0), 15);
    EXPECT_EQ(ListTexts(d->Item(IDC_QW_TENSE), true).back(), L"imp\u00E9ratif");
    // A language change forgets the tense.
    ChooseCombo(*d, IDC_QW_TENSE, 83);
    ChooseCombo(*d, IDC_QW_CONJUGATION_LANGUAGE, kQWItalian);
    EXPECT_EQ(d->LastTense(), QWConjugationDialog::kNoTense);
}

TEST_F(ConjugationTest, LatinOpensItsVerbModelPageAndChangesNothing)
{
    std::string text = conjugation::frenchRegularErClass();
    text.replace(text.find("language fr"), 11, "language 8");
    text += "verb 1 parler\n";
    std::string const latin = conjugation::writeConjugationFixture("latin.qwc", text);
    ASSERT_TRUE(data.Manager().addStemmingModule(qwstring(latin.c_str())));
    auto const d = Make();
    ASSERT_EQ(SendMessageW(d->Item(IDC_QW_CONJUGATION_LANGUAGE), CB_GETCOUNT, 0, 0), 7);
    d->SetVerb(L"parler");
    std::wstring const forms = Forms(*d);
    ChooseCombo(*d, IDC_QW_CONJUGATION_LANGUAGE, kQWLatin);
    EXPECT_EQ(topics, std::vector<UINT>{9543});
    EXPECT_EQ(Forms(*d), forms);
    EXPECT_EQ(d->Language(), kQWFrench);
    EXPECT_EQ(SelectedData(*d, IDC_QW_CONJUGATION_LANGUAGE), kQWFrench);
}

TEST_F(ConjugationTest, ALanguageRegisteredTwiceIsListedOnce)
{
    data.AddRealConjugation({"fr"});
    auto const d = Make();
    std::vector<std::wstring> const names = ListTexts(d->Item(IDC_QW_CONJUGATION_LANGUAGE), true);
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(std::count(names.begin(), names.end(), LanguageDisplayName(kQWFrench)), 1);
}

TEST_F(ConjugationTest, EveryWayOfHidingTakesTheSuggestionsAlong)
{
    auto const d = Make();
    using Hide = std::function<void(QWConjugationDialog&)>;
    Hide const hides[] = {
        [](QWConjugationDialog& x) { SendMessageW(x.Handle(), WM_CLOSE, 0, 0); },
        [](QWConjugationDialog& x) { SendMessageW(x.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
        [](QWConjugationDialog& x) { ShowWindow(x.Handle(), SW_HIDE); },
        [](QWConjugationDialog& x) { SetFocus(x.Item(IDC_QW_TENSE)); },
    };
    for (Hide const& hide : hides) {
        SCOPED_TRACE(testing::Message() << "hide " << &hide - hides);
        ShowWithFocus(*d);
        Type(*d, L"parl");
        ASSERT_TRUE(d->SuggestionsShown());
        SetFocus(Suggestions(*d));  // the focus in the list: the verb field's kill-focus is past
        hide(*d);
        EXPECT_FALSE(d->SuggestionsShown());
        EXPECT_TRUE(d->FormsRedraw());  // shown again, the forms repaint
        EXPECT_TRUE(IsWindow(d->Handle()));
    }
}

TEST_F(ConjugationTest, BrokenConjugationFilesNeverCrash)
{
    std::vector<unsigned char> const real = dialogs_test::ReadBytes(dialogs_test::RealConjugationFile("fr"));
    ASSERT_GT(real.size(), 4000u);
    struct Case {
        char const* name;
        std::vector<unsigned char> bytes;
    } const cases[] = {
        {"truncated", std::vector<unsigned char>(real.begin(), real.begin() + 3000)},
        {"header-only", std::vector<unsigned char>(real.begin(), real.begin() + 40)},
        {"empty", {}},
        {"foreign", std::vector<unsigned char>(4096, 0x5A)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DataFixture broken;
        std::string const path = conjugation::fixturePath(std::string(c.name) + ".qwc");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        broken.Manager().addStemmingModule(qwstring(path.c_str()));
        QWConjugationDialog d(kQWFrench, &broken.Manager(), nullptr);
        d.SetVerb(L"parler");
        std::wstring const forms = Forms(d);
        EXPECT_TRUE(forms.empty() || forms == LoadLocalizedString(12630) || forms.find(L"parl") != std::wstring::npos);
        Type(d, L"pa");
        Type(d, L"");
        std::remove(path.c_str());
    }
    QWConjugationDialog none(kQWFrench, nullptr, nullptr);  // no data manager at all
    none.SetVerb(L"parler");
    EXPECT_EQ(Forms(none), LoadLocalizedString(12630));
}

TEST_F(ConjugationTest, ShowingAndHidingLeavesNothingBehind)
{
    auto const d = Make();
    auto const cycle = [&] {
        ShowWithFocus(*d);
        Type(*d, L"parl");
        Key(*d, VK_DOWN);
        Key(*d, VK_RETURN);
        SendMessageW(d->Handle(), WM_CLOSE, 0, 0);
    };
    cycle();  // what the system creates once, on first use, is no leak
    dialogs_test::Pump();
    int const windows = dialogs_test::CountThreadWindows();
    int const handles = dialogs_test::CountKernelHandles();
    for (int i = 0; i < 50; ++i) cycle();
    dialogs_test::Pump();
    EXPECT_EQ(dialogs_test::CountThreadWindows(), windows);
    EXPECT_EQ(dialogs_test::CountKernelHandles(), handles);
}

}  // namespace
