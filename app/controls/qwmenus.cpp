#include "qwmenus.h"

#include "classlib/strings.h"
#include "qwapp.h"
#include "qwcommands.h"
#include "qwdatamanager.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwskintable.h"

namespace {

QWMenuTracker& MenuTracker()
{
    static QWMenuTracker tracker;
    return tracker;
}

bool SkinningOn()
{
    return !QWProductFlags::Has(kQWFlagSkinningOff);
}

}  // namespace

QWMenuTracker SetMenuTracker(QWMenuTracker tracker)
{
    QWMenuTracker previous = std::move(MenuTracker());
    MenuTracker() = std::move(tracker);
    return previous;
}

void TrackShellMenu(HMENU menu, UINT flags, POINT point, HWND owner)
{
    if (!menu) return;
    if (MenuTracker()) {
        MenuTracker()(menu, flags, point, owner);
        return;
    }
    if (SkinningOn()) {
        qwskin::SkinTrackMenu(menu, 0, point.x, point.y, owner);
        return;
    }
    TrackPopupMenuEx(menu, flags, point.x, point.y, owner, nullptr);
}

HMENU BuildModuleMenu(QWList<QWModuleType> const& modules, QWModuleChoice const& current, uint32_t flags)
{
    HMENU const menu = CreatePopupMenu();
    if (!menu) return nullptr;
    bool const directional = (flags & kQWFlagDirectionalNames) != 0;
    auto const add = [&](QWLanguage search, QWLanguage translation, unsigned long product, std::wstring const& name) {
        QWModuleChoice choice;
        choice.search = search;
        choice.translation = translation;
        choice.product = product;
        UINT id = 0;
        if (!ModuleCommandId(choice, id)) return;
        bool checked;
        if (directional)
            checked = current.search == search && current.translation == translation &&
                      SameModuleProduct(current.product, product);
        else
            checked = ((current.search == search && current.translation == translation) ||
                       (current.search == translation && current.translation == search)) &&
                      SameModuleProduct(current.product, product);
        AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, name.c_str());
    };
    for (QWModuleType const& module : modules) {
        QWLanguage const first = module.mFirstLanguage;
        QWLanguage const second = module.mSecondLanguage;
        unsigned long const product = module.mProduct;
        if (!directional) {
            add(first, second, product, ModuleDisplayName(first, second, product));
            continue;
        }
        add(first, second, product, ModuleDirectionName(first, second, product));
        if (first != second && second != kQWSynonyms)
            add(second, first, product, ModuleDirectionName(second, first, product));
    }
    if (!(flags & (kQWFlagNoModuleDownload | kQWFlagNoOtherModules)))
        AppendMenuW(menu, MF_STRING, kQWFirstModuleCommand, LoadLocalizedString(kQWStrOtherModules).c_str());
    return menu;
}

void TrackModuleMenu(HWND button, QWModuleChoice const& current, UINT trackFlags, HWND owner)
{
    if (!button) return;
    QWList<QWModuleType> modules;
    if (QWDataManager* const data = theApp.DataManager()) data->getDictionaryList(modules);
    HMENU const menu = BuildModuleMenu(modules, current, QWProductFlags::Get());
    if (!menu) return;
    RECT rect{};
    GetWindowRect(button, &rect);
    TrackShellMenu(menu, trackFlags, POINT{rect.right, rect.top}, owner);
    DestroyMenu(menu);
}

HMENU BuildHelpMenu(QWList<QWModuleType> const& modules)
{
    // Which languages and pairs are installed (255, the thesaurus, counts as 0).
    bool language[14] = {};
    auto const paired = [&modules](QWLanguage a, QWLanguage b) {
        for (QWModuleType const& module : modules) {
            QWLanguage const first = module.mFirstLanguage == kQWSynonyms ? kQWNoLanguage : module.mFirstLanguage;
            QWLanguage const second = module.mSecondLanguage == kQWSynonyms ? kQWNoLanguage : module.mSecondLanguage;
            if ((first == a && second == b) || (first == b && second == a)) return true;
        }
        return false;
    };
    for (QWModuleType const& module : modules)
        for (QWLanguage code : {module.mFirstLanguage, module.mSecondLanguage})
            if (code >= 1 && code <= 13) language[code] = true;
    auto const topicExists = [](UINT topic) { return !classlib::LoadResourceString(topic).empty(); };

    HMENU const menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuW(menu, MF_STRING, kQWCmdUsersManual, LoadLocalizedString(15000).c_str());

    // Correspondence pages exist for the six interface languages only.
    HMENU const letters = CreatePopupMenu();
    for (int code = 1; code <= 6; ++code) {
        UINT const topic = 9509 + static_cast<UINT>(code);
        if (language[code] && topicExists(topic))
            AppendMenuW(letters, MF_STRING, topic, LanguageDisplayName(static_cast<QWLanguage>(code)).c_str());
    }
    if (GetMenuItemCount(letters) > 0)
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(letters), LoadLocalizedString(15010).c_str());
    else
        DestroyMenu(letters);

    struct Grammar {
        UINT text;
        UINT topic;
        bool installed;
    };
    bool const english = paired(kQWEnglish, kQWEnglish) || paired(kQWEnglish, kQWNoLanguage) ||
                         paired(kQWEnglish, kQWSpanish) || paired(kQWEnglish, kQWGerman) ||
                         paired(kQWEnglish, kQWItalian) || paired(kQWEnglish, kQWPortuguese);
    Grammar const grammars[] = {
        {15030, 9520, english},
        {15040, 9521, paired(kQWFrench, kQWFrench)},
        {15050, 9522, paired(kQWFrench, kQWEnglish)},
        {15060, 9523, paired(kQWFrench, kQWEnglish)},
        {15070, 9524, paired(kQWSpanish, kQWEnglish)},
        {15090, 9526, paired(kQWEsperanto, kQWEnglish)},
        {15080, 9525, paired(kQWGerman, kQWEnglish)},
    };
    HMENU const references = CreatePopupMenu();
    for (Grammar const& grammar : grammars)
        if (grammar.installed && topicExists(grammar.topic))
            AppendMenuW(references, MF_STRING, grammar.topic, LoadLocalizedString(grammar.text).c_str());
    if (GetMenuItemCount(references) > 0)
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(references), LoadLocalizedString(15020).c_str());
    else
        DestroyMenu(references);
    return menu;
}
