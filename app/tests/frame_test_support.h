// What the main window's tests share: a recording view, a recording toolkit table, the settings
// key cleared around each test, a data manager over two small modules, and a fixture that makes
// and destroys frames and counts the GDI and USER objects they leave behind.
#pragma once

#include "app_test_support.h"
#include "qwframe.h"
#include "qwproductflags.h"
#include "qwskintable.h"

#include "classlib/docview.h"
#include "classlib/modal.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

class QWDataManager;

namespace frame_test {

using app_test::DeleteKeyTree;

// The view as the frame sees it, recording every call; a plain child window.
class FakeView : public classlib::View, public QWViewInterface {
public:
    std::wstring GetSearchText() override { return searchText; }
    void ClearSearchText() override { calls.push_back(L"clear"); searchText.clear(); }
    void PasteSearchText() override { calls.push_back(L"paste"); }
    void StepHistory(int delta) override { calls.push_back(L"history " + std::to_wstring(delta)); }
    void SetSearchMode(int mode) override { calls.push_back(L"mode " + std::to_wstring(mode)); }
    QWLanguage SearchLanguage() override { return search; }
    QWLanguage TranslationLanguage() override { return translation; }
    unsigned long Product() override { return product; }
    void SwitchLanguagePair(QWLanguage s, QWLanguage t, unsigned long p) override
    {
        calls.push_back(L"switch " + std::to_wstring(s) + L" " + std::to_wstring(t) + L" " + std::to_wstring(p));
        search = s;
        translation = t;
        product = p;
    }
    void OnSizeMoveStart() override { calls.push_back(L"sizemove start"); }
    void OnSizeMoveEnd() override { calls.push_back(L"sizemove end"); }
    void ReloadTexts() override { calls.push_back(L"texts"); }
    void ReleaseModules() override { calls.push_back(L"release modules"); }
    void RefreshModules() override { calls.push_back(L"refresh modules"); }
    void StopHotKeyPopup() override { calls.push_back(L"stop pop-up"); }

    std::wstring searchText;
    QWLanguage search = kQWEnglish;
    QWLanguage translation = kQWFrench;
    unsigned long product = 6;
    std::vector<std::wstring> calls;
};

// A child window that is not a view: the frame's "no view" case.
class PlainChild : public classlib::View {};

// Every toolkit call the shell makes, as text ("SkinAttachFrame Dialog", ...).
std::vector<std::wstring>& SkinCalls();
QWSkinTable RecordingSkinTable();

// GDI and USER objects of this process, counted by probing every 16-bit handle value: Wine
// accepts a handle without its generation word, and its own GetGuiResources answers 0.
struct ObjectCounts {
    size_t gdi = 0;     // live GDI objects
    size_t windows = 0; // windows of this thread and their descendants
    size_t menus = 0;   // live menus
    bool operator==(ObjectCounts const& other) const
    {
        return gdi == other.gdi && windows == other.windows && menus == other.menus;
    }
};
ObjectCounts CountObjects();
std::ostream& operator<<(std::ostream& out, ObjectCounts const& counts);

// Fixture: a clean settings key, the English interface, full edition, recording toolkit table,
// a message sink that records messages and answers `sinkAnswer`.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a frame over a FakeView (or a plain child, or no view at all). Never null: fails
    // the test instead.
    QWFrame* MakeFrame(bool withView = true, bool plainChild = false);
    // Makes a frame over the program's own view, as the document template does, not yet shown;
    // null (and a failure) when it cannot be made.
    QWFrame* MakeViewFrame();
    // Destroys the frame and lets its object go; true when the frame pointer is null after.
    bool DestroyFrame(QWFrame*& frame);
    FakeView* View(QWFrame* frame) const;

    // Runs the thread's pending messages (without waiting); false when WM_QUIT was among them.
    static bool Pump();
    // Pumps until `done` or `milliseconds` passed.
    static bool PumpUntil(std::function<bool()> const& done, DWORD milliseconds = 3000);
    // Removes the pending WM_QUIT messages and says how many there were.
    static int TakeQuits();

    struct Recorded {
        std::wstring text;
        UINT stringId;
        UINT style;
    };
    std::vector<Recorded> messages;
    int sinkAnswer = IDOK;

private:
    std::unique_ptr<ScopedProductFlags> flags_;
    std::unique_ptr<ScopedSkinTable> skin_;
    std::unique_ptr<classlib::ScopedMessageSink> sink_;
    std::unique_ptr<app_test::ScopedInterfaceLanguage> language_;
};

// A data manager over two fixture modules: English-French (product 0) and German-English
// (product 0), built in the temporary folder. Held by theApp for the scope.
class ScopedFixtureModules {
public:
    ScopedFixtureModules();
    ~ScopedFixtureModules();
    ScopedFixtureModules(ScopedFixtureModules const&) = delete;
    ScopedFixtureModules& operator=(ScopedFixtureModules const&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The text of a menu item, by command or by position.
std::wstring MenuText(HMENU menu, UINT item, bool byPosition);
// The items of `menu` and its submenus, depth-first: command ids, 0 for a separator; a submenu
// is listed as kSubmenu followed by its items and kSubmenuEnd.
constexpr UINT kSubmenu = 0xFFFFFFF0u;
constexpr UINT kSubmenuEnd = 0xFFFFFFF1u;
std::vector<UINT> MenuLayout(HMENU menu);
bool HasCommand(HMENU menu, UINT command);

}  // namespace frame_test
