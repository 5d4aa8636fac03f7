// Helpers of the dialogs' tests: the application object, the interface language for a scope,
// the settings of a fresh user, a data manager on fixture modules and the real conjugation
// files, a recording message sink, and the counters that show a dialog leaves nothing behind.
#pragma once

#include "qwapp.h"

#include "../../tests/app_test_support.h"

#include "classlib/modal.h"

#include "module_builder_fixture.h"
#include "qwdatamanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dialogs_test {

using app_test::ScopedInterfaceLanguage;

// The program's settings key, emptied for the scope (start and end).
class FreshSettings {
public:
    FreshSettings();
    ~FreshSettings();
    FreshSettings(FreshSettings const&) = delete;
    FreshSettings& operator=(FreshSettings const&) = delete;
};

// Every message the sink is asked, answered with `answer`.
struct RecordingSink {
    explicit RecordingSink(int answer = IDOK);
    std::vector<classlib::ModalMessage> messages;
    classlib::ScopedMessageSink scope;
};

// The path of the real conjugation file of `code` ("fr", "de", ...) in the repository's
// dictionaries folder; fails the test, naming the script that writes it, when it is missing.
std::wstring RealConjugationFile(char const* code);
qwstring ToEngine(std::wstring const& text);

// A data manager with fixture modules: English-French (product 0, parts of speech n., v., adj.
// on both sides, a few entries), an English thesaurus (255), and English with German, Italian,
// Portuguese, Spanish and Latin so that each conjugation language counts as installed.
class DataFixture {
public:
    DataFixture();
    QWDataManager& Manager() { return *manager_; }
    // Registers the real conjugation files of these codes, in this order.
    void AddRealConjugation(std::vector<char const*> const& codes);
    ModuleFiles& Files() { return files_; }

private:
    ModuleFiles files_;
    std::unique_ptr<QWDataManager> manager_;
};

// Pumps the thread's pending messages the way the program's pump does.
void Pump();

// Resource counts of the process: windows of this thread (top-level and their descendants),
// kernel handles (probed: Wine's handle counter answers 0).
int CountThreadWindows();
int CountKernelHandles();

// A folder of its own under the test temporary folder, removed with its content at the end.
class TempFolder {
public:
    explicit TempFolder(std::wstring const& name);
    ~TempFolder();
    std::wstring const& Path() const { return path_; }

private:
    std::wstring path_;
};

// Every file name in `folder` (not recursive).
std::vector<std::wstring> FilesIn(std::wstring const& folder);
std::vector<unsigned char> ReadBytes(std::wstring const& path);

// A combo box's item texts, in order.
std::vector<std::wstring> ComboTexts(HWND combo);
// Whether a control has the visible style.
bool Shown(HWND control);

}  // namespace dialogs_test
