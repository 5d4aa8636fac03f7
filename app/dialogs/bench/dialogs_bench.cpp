// How fast the tool dialogs answer, under Wine, on the real French conjugation file: keystrokes
// into the verb field (the suggestion list refilled), conjugations (Go, a tense), and keystrokes
// into the number field (24 digits in words), each against the engine calls it makes, timed
// alone in the same run. Prints p50 and p99 of each and the ratios of the dialog to its floor.
//
//   dialogs_bench.exe        (run it with scripts/wine-harness.sh run DIR --desktop WxH)
#include "qwconjugationdialog.h"
#include "qwnumberdialog.h"

#include "qwapp.h"
#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "qwdatamanager.h"
#include "qwnumbertranslator.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

QWApp theApp;

namespace {

constexpr int kRuns = 200;

double Now()
{
    static LARGE_INTEGER const frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Times {
    double p50 = 0;
    double p99 = 0;
};

// Times `step(i)` for i in 0..kRuns-1, after one untimed warm-up round.
Times Measure(std::function<void(int)> const& step)
{
    for (int i = 0; i < kRuns; ++i) step(i);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        double const start = Now();
        step(i);
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100]};
}

void Report(char const* what, Times dialog, Times floor, double goalMs)
{
    std::printf("%-28s dialog p50 %7.3f ms  p99 %7.3f ms | engine alone p50 %7.3f ms  p99 %7.3f ms | "
                "ratio p50 %5.2f  p99 %5.2f | goal p99 < %.0f ms: %s\n",
                what, dialog.p50, dialog.p99, floor.p50, floor.p99, dialog.p50 / std::max(floor.p50, 1e-6),
                dialog.p99 / std::max(floor.p99, 1e-6), goalMs, dialog.p99 < goalMs ? "met" : "MISSED");
}

qwstring Engine(std::wstring const& text)
{
    qwstring q;
    ToQWString(text, q);
    return q;
}

}  // namespace

int wmain()
{
    std::string const path = std::string(SORVO_DICTIONARIES_DIR) + "/conjugation-fr.qwc";
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    if (!manager || !manager->addStemmingModule(qwstring(path.c_str()))) {
        std::printf("%s does not open: run scripts/dictionaries.sh\n", path.c_str());
        return 1;
    }
    // The dialogs list a language only with an installed module; the facade alone needs none.
    QWConjugationDialog dialog(kQWFrench, manager.get(), nullptr);
    dialog.SelectLanguage(kQWFrench);
    if (dialog.Language() != kQWFrench) {
        // No French module: the conjugator is asked in French all the same.
        std::printf("(no French dictionary module: the dialog runs on its default language list)\n");
    }

    // Keystrokes: the prefixes of a few verbs, typed one letter at a time.
    std::vector<std::wstring> prefixes;
    for (std::wstring const verb : {L"parler", L"finir", L"abandonner", L"recevoir", L"prendre", L"aller",
                                    L"manger", L"devoir", L"vouloir", L"savoir"})
        for (size_t n = 1; n <= verb.size(); ++n) prefixes.push_back(verb.substr(0, n));
    HWND const verbField = dialog.Item(IDC_QW_VERB);
    Times const typing = Measure([&](int i) {
        SetWindowTextW(verbField, prefixes[static_cast<size_t>(i) % prefixes.size()].c_str());
    });
    Times const matching = Measure([&](int i) {
        QWList<qwstring> verbs;
        manager->getMatchingVerbs(kQWFrench, Engine(prefixes[static_cast<size_t>(i) % prefixes.size()]), verbs, true,
                                  20, true, true);
        for (QWList<qwstring>::const_iterator it = verbs.begin(); !it.isAtEnd(); ++it) FromQWString(*it);
    });
    Report("keystroke (suggestions)", typing, matching, 30);

    // Conjugations: Go on a verb, and a tense chosen.
    std::vector<std::wstring> const verbs = {L"parler", L"finir", L"avoir", L"\u00EAtre", L"prendre",
                                             L"aller", L"recevoir", L"manger"};
    Times const go = Measure([&](int i) {
        SetWindowTextW(verbField, verbs[static_cast<size_t>(i) % verbs.size()].c_str());
        SendMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
    });
    auto facadeConjugation = [&](std::wstring const& text, bool withTenses) {
        QWVerb verb;
        if (!manager->getVerb(kQWFrench, Engine(text), verb)) return;
        QWList<int> tenses;
        int tense = 80;
        if (withTenses) {
            manager->getTenses(kQWFrench, verb, tenses, false);
            for (QWList<int>::const_iterator t = tenses.begin(); !t.isAtEnd(); ++t) {
                qwstring name;
                manager->getTenseName(kQWFrench, *t, name);
                FromQWString(name);
            }
        }
        QWList<int> persons;
        manager->getPersons(kQWFrench, verb, tense, persons);
        std::wstring forms;
        for (QWList<int>::const_iterator p = persons.begin(); !p.isAtEnd(); ++p) {
            qwstring form;
            manager->getConjugationDisplayText(kQWFrench, verb, 9, tense, *p, form);
            forms += FromQWString(form);
        }
        qwstring details;
        manager->getVerbDetails(kQWFrench, verb, details);
        FromQWString(details);
    };
    Times const goFloor = Measure([&](int i) { facadeConjugation(verbs[static_cast<size_t>(i) % verbs.size()], true); });
    Report("conjugation (Go)", go, goFloor, 20);

    dialog.SetVerb(L"parler");
    HWND const tenses = dialog.Item(IDC_QW_TENSE);
    LRESULT const tenseCount = SendMessageW(tenses, CB_GETCOUNT, 0, 0);
    Times const tense = Measure([&](int i) {
        SendMessageW(tenses, CB_SETCURSEL, static_cast<WPARAM>(i % std::max<LRESULT>(tenseCount, 1)), 0);
        SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDC_QW_TENSE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(tenses));
    });
    Times const tenseFloor = Measure([&](int) { facadeConjugation(L"parler", false); });
    Report("conjugation (a tense)", tense, tenseFloor, 20);

    // Numbers: 24 digits rewritten at each keystroke.
    QWNumberDialog numbers(kQWFrench, manager.get());
    std::vector<std::wstring> numbersTyped;
    for (int i = 0; i < 24; ++i) numbersTyped.push_back(std::wstring(L"987654321098765432109876").substr(0, 24 - (i % 3)));
    HWND const numberField = numbers.Item(IDC_QW_NUMBER);
    Times const numberTyping = Measure([&](int i) {
        SetWindowTextW(numberField, numbersTyped[static_cast<size_t>(i) % numbersTyped.size()].c_str());
    });
    Times const numberFloor = Measure([&](int i) {
        qwstring words;
        QWNumberTranslator::numberToText(Engine(numbersTyped[static_cast<size_t>(i) % numbersTyped.size()]), words,
                                         kQWFrench);
        FromQWString(words);
    });
    Report("keystroke (24 digits)", numberTyping, numberFloor, 5);
    return 0;
}
