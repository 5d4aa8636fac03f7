#include "startup_test_support.h"

#include "qwapp.h"
#include "qwdoc.h"
#include "qwlocalized.h"

#include "classlib/strings.h"
#include "conjugation_builder_fixture.h"
#include "module_builder.h"
#include "module_builder_fixture.h"
#include "qwdatamanager.h"
#include "qwdmanager.h"
#include "qwstring.h"

#include <fstream>

namespace startup_test {

namespace {


std::vector<unsigned char> BuildModule(QWLanguage red, char const* redWord, QWLanguage green, char const* greenWord)
{
    ModuleFiles files;
    ModuleSource source;
    source.product = 0;
    source.red = red;
    source.green = green;
    source.entries.push_back(makeEntry(red, redWord));
    source.entries.push_back(makeEntry(green, greenWord));
    return readFileBytes(files.build(source, "startup-module.qwd"));
}

}  // namespace

TempFolder::TempFolder(std::wstring const& name)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"sorvo-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
    DeleteFileOrRecycle(path_, true);
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder()
{
    DeleteFileOrRecycle(path_, true);
}

std::vector<unsigned char> const& EnglishFrenchModule()
{
    static std::vector<unsigned char> const bytes = BuildModule(kQWEnglish, "house", kQWFrench, "maison");
    return bytes;
}

std::vector<unsigned char> const& GermanEnglishModule()
{
    static std::vector<unsigned char> const bytes = BuildModule(kQWGerman, "Haus", kQWEnglish, "house");
    return bytes;
}

std::vector<unsigned char> const& FrenchConjugationModule()
{
    static std::vector<unsigned char> const bytes = [] {
        std::string const path = conjugation::writeConjugationFixture("startup-fr.qwc", R"(
language fr
reserved 4242
person 37 je
person 38 tu
person 39 il
person 40 nous
person 41 vous
person 42 ils
tense 73 infinitif
tense 74 "participe passé"
class 1
  ending 80 37 e
  ending 80 38 es
verb 1 parler
suffix 1 80 37 e
)");
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void PutFile(std::wstring const& base, std::wstring const& name, std::vector<unsigned char> const& bytes)
{
    CreateDirectoryW(base.c_str(), nullptr);
    std::wstring const folder = base + L"\\dictionaries";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring const path = folder + L"\\" + name;
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write " << std::string(path.begin(), path.end());
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(written, bytes.size());
}

std::wstring ClearUserModules()
{
    std::wstring const base = GetAppDataFolder();
    DeleteFileOrRecycle(base + L"\\dictionaries", true);
    return base;
}

std::vector<std::wstring> ModuleNames(std::wstring const& programFolder)
{
    std::vector<std::wstring> names;
    QWDataManager* const data = theApp.DataManager();
    if (!data) return names;
    QWList<QWModuleType> list;
    data->getModuleList(list);
    for (auto it = list.begin(); !it.isAtEnd(); ++it) {
        std::wstring const path = FromQWString(it->mName);
        size_t const slash = path.find_last_of(L"\\/");
        bool const fromProgram = path.compare(0, programFolder.size(), programFolder) == 0;
        names.push_back(path.substr(slash + 1) + L" " + std::to_wstring(it->mFirstLanguage) + L"-" +
                        std::to_wstring(it->mSecondLanguage) + (fromProgram ? L" program" : L" user"));
    }
    return names;
}

std::wstring RefusedText(std::wstring const& name)
{
    std::wstring text = LoadLocalizedString(kQWStrModuleRefused);
    classlib::ReplaceAll(text, L"<FILE>", name);
    return text;
}

}  // namespace startup_test
