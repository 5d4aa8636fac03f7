#include "dialogs_test_support.h"

#include "qwlocalized.h"

#include "classlib/app.h"
#include "classlib/strings.h"

#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace dialogs_test {

namespace {

wchar_t const kProductKey[] = L"Software\\Sorvo\\Sorvo";

void Entry(ModuleSource& source, QWLanguage language, char const* text, char const* partOfSpeech,
           char const* definition)
{
    QWTerm entry = makeEntry(language, text, partOfSpeech);
    entry.mDefinitions.push_back(makeDefinition(definition));
    source.entries.push_back(entry);
}

ModuleSource Pair(QWLanguage red, QWLanguage green)
{
    ModuleSource source;
    source.red = red;
    source.green = green;
    source.product = 0;
    source.definitionRank = 10;
    return source;
}

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, &CountChild, count);
    return TRUE;
}

}  // namespace

FreshSettings::FreshSettings()
{
    theApp.SetAppName(L"Sorvo");
    theApp.SetRegistryKey(L"Sorvo");
    app_test::DeleteKeyTree(kProductKey);
}

FreshSettings::~FreshSettings()
{
    app_test::DeleteKeyTree(kProductKey);
}

RecordingSink::RecordingSink(int answer)
    : scope([this, answer](classlib::ModalMessage const& m) {
          messages.push_back(m);
          return answer;
      })
{
}

std::wstring RealConjugationFile(char const* code)
{
    std::string const path = std::string(SORVO_DICTIONARIES_DIR) + "/conjugation-" + code + ".qwc";
    std::wstring wide(path.begin(), path.end());
    if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES)
        ADD_FAILURE() << path << " is missing: run scripts/dictionaries.sh, which writes the conjugation files";
    return wide;
}

qwstring ToEngine(std::wstring const& text)
{
    qwstring q;
    ToQWString(text, q);
    return q;
}

DataFixture::DataFixture() : manager_(QWDataManager::create())
{
    ModuleSource englishFrench = Pair(kQWEnglish, kQWFrench);
    englishFrench.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("n.", 2 | 0x40 | 0x80));
    englishFrench.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("v.", 6 | 0x40 | 0x80));
    englishFrench.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("adj.", 3 | 0x40));
    Entry(englishFrench, kQWEnglish, "house", "n.", "maison");
    Entry(englishFrench, kQWEnglish, "speak", "v.", "parler");
    Entry(englishFrench, kQWFrench, "parler", "v.", "speak");
    ModuleSource thesaurus = Pair(kQWEnglish, kQWSynonyms);
    Entry(thesaurus, kQWEnglish, "big", "", "large");

    std::vector<std::pair<ModuleSource, std::string>> sources = {
        {englishFrench, "en-fr.qwd"}, {thesaurus, "en-syn.qwd"},
    };
    QWLanguage const others[] = {kQWGerman, kQWItalian, kQWPortuguese, kQWSpanish, kQWLatin};
    for (QWLanguage other : others) {
        ModuleSource source = Pair(kQWEnglish, other);
        Entry(source, kQWEnglish, "word", "", "x");
        sources.emplace_back(source, "en-" + std::to_string(other) + ".qwd");
    }
    for (auto const& [source, name] : sources) {
        qwstring const path = files_.build(source, name);
        EXPECT_EQ(manager_->addDictionaryModule(path), 0) << name;
    }
}

void DataFixture::AddRealConjugation(std::vector<char const*> const& codes)
{
    for (char const* code : codes) EXPECT_TRUE(manager_->addStemmingModule(ToEngine(RealConjugationFile(code)))) << code;
}

void Pump()
{
    classlib::PumpPendingMessages();
}

int CountThreadWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

int CountKernelHandles()
{
    int count = 0;
    for (ULONG_PTR value = 4; value <= 0x20000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

TempFolder::TempFolder(std::wstring const& name)
{
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static int counter = 0;
    path_ = std::wstring(base) + L"sorvo-dialogs-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter) + L"-" + name;
    EXPECT_TRUE(CreateDirectoryW(path_.c_str(), nullptr)) << "a fresh folder";
}

namespace {
void RemoveTree(std::wstring const& path)
{
    for (std::wstring const& name : FilesIn(path)) {
        std::wstring const child = path + L"\\" + name;
        if (GetFileAttributesW(child.c_str()) & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(child);
        else DeleteFileW(child.c_str());
    }
    RemoveDirectoryW(path.c_str());
}
}  // namespace

TempFolder::~TempFolder()
{
    RemoveTree(path_);
}

std::vector<std::wstring> FilesIn(std::wstring const& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE const find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring const name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::vector<unsigned char> ReadBytes(std::wstring const& path)
{
    std::vector<unsigned char> bytes;
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.insert(bytes.end(), buffer, buffer + read);
    CloseHandle(file);
    return bytes;
}

std::vector<std::wstring> ComboTexts(HWND combo)
{
    std::vector<std::wstring> texts;
    LRESULT const count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

bool Shown(HWND control)
{
    return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace dialogs_test

int RunAddEntriesChild(std::wstring const& folder);

// The test program's entry: the tests, or, with --add-entries-child FOLDER, the child process of
// the crash test (it adds entries until it is killed).
int main(int argc, char** argv)
{
    int wideCount = 0;
    LPWSTR* const wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    if (wide && wideCount == 3 && std::wstring(wide[1]) == L"--add-entries-child") {
        std::wstring const folder = wide[2];
        LocalFree(wide);
        return RunAddEntriesChild(folder);
    }
    if (wide) LocalFree(wide);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
