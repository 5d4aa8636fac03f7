// What the start-up tests share: a program folder of their own in the temporary folder, with
// module files built by the engine's test support, and a clean per-user module folder.
#pragma once

#include "frame_test_support.h"

#include <string>
#include <vector>

namespace startup_test {

// A fresh folder under the temporary folder, removed with everything in it by the destructor.
class TempFolder {
public:
    explicit TempFolder(std::wstring const& name);
    ~TempFolder();
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;
    std::wstring const& Path() const { return path_; }

private:
    std::wstring path_;
};

// Module files of the tests, built once per process.
std::vector<unsigned char> const& EnglishFrenchModule();
std::vector<unsigned char> const& GermanEnglishModule();
std::vector<unsigned char> const& FrenchConjugationModule();

// Writes `bytes` to base\dictionaries\name (folders made as needed).
void PutFile(std::wstring const& base, std::wstring const& name, std::vector<unsigned char> const& bytes);
// The per-user module folder's base (GetAppDataFolder), emptied of "dictionaries".
std::wstring ClearUserModules();

// The data manager's modules as "<file name> <first>-<second>", in its order, and the folder
// each came from ("program" or "user").
std::vector<std::wstring> ModuleNames(std::wstring const& programFolder);

// The text of message 16010 for `name`.
std::wstring RefusedText(std::wstring const& name);

}  // namespace startup_test
