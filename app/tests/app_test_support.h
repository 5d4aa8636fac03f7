// Helpers of the shell's tests: the application object they share and a scope that switches
// the interface language.
#pragma once

#include "qwapp.h"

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

// The six interface languages, English first.
constexpr QWLanguage kInterfaceLanguages[] = {kQWEnglish, kQWFrench, kQWSpanish,
                                              kQWGerman,  kQWItalian, kQWPortuguese};

}  // namespace app_test
