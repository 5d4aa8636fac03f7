// Small helpers the main view's source files share (not for use outside app/view).
#pragma once

#include "qwdatamanager.h"
#include "qwproductflags.h"
#include "qwviewlayout.h"

#include <windows.h>

namespace qwviewhelp {

inline bool SkinningOn()
{
    return !QWProductFlags::Has(kQWFlagSkinningOff);
}

// The module holds the pair in either direction, for the product.
inline bool ModuleMatches(QWModuleType const& module, QWLanguage search, QWLanguage translation,
                          unsigned long product)
{
    bool const pair = (module.mFirstLanguage == search && module.mSecondLanguage == translation) ||
                      (module.mFirstLanguage == translation && module.mSecondLanguage == search);
    return pair && SameModuleProduct(module.mProduct, product);
}

// Shows without activating, or hides; a missing control is left alone.
inline void ShowControl(HWND control, bool show)
{
    if (control) ShowWindow(control, show ? SW_SHOWNA : SW_HIDE);
}

}  // namespace qwviewhelp
