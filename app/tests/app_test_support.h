// Helpers of the shell's tests: the application object they share, a scope that switches the
// interface language and the emptying of the program's settings key.
#pragma once

#include "qwapp.h"

#include <string>

namespace app_test {

// Sets theApp's interface language for the scope and puts the previous one back.
class ScopedInterfaceLanguage {
public:
    explicit ScopedInterfaceLanguage(QWLanguage language) : previous_(theApp.InterfaceLanguage())
    {
        theApp.StoreInterfaceLanguage(language);
    }
    ~ScopedInterfaceLanguage() { theApp.StoreInterfaceLanguage(previous_); }
    ScopedInterfaceLanguage(ScopedInterfaceLanguage const&) = delete;
    ScopedInterfaceLanguage& operator=(ScopedInterfaceLanguage const&) = delete;

private:
    QWLanguage previous_;
};

// Deletes `path` under HKEY_CURRENT_USER with every subkey (the program's key holds no more than
// a few): the settings of a fresh user.
void DeleteKeyTree(std::wstring const& path);

// The six interface languages, English first.
constexpr QWLanguage kInterfaceLanguages[] = {kQWEnglish, kQWFrench, kQWSpanish,
                                              kQWGerman,  kQWItalian, kQWPortuguese};

}  // namespace app_test
