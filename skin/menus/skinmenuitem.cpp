#include "menus/skinmenuitem.h"

#include "menus/skinmenugeometry.h"

namespace {

constexpr int kMenuTextLimit = 200;  // characters with the terminating zero

}  // namespace

std::uint32_t SkinMenuItem::Mnemonic(std::wstring const& text)
{
    wchar_t const c = SkinMenuMnemonicChar(text);
    if (!c) return 0;
    // CharUpperW takes a single character in the low word of its pointer argument.
    auto const upper = reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c))));
    return static_cast<std::uint32_t>(upper & 0xFFFF);
}

std::wstring SkinMenuItem::ReadText(HMENU menu, UINT position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return {};
    if (info.fType & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR)) return {};
    wchar_t buffer[kMenuTextLimit] = {};
    info = MENUITEMINFOW{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = kMenuTextLimit;
    if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return {};
    buffer[kMenuTextLimit - 1] = 0;
    return buffer;
}

void SkinMenuItemList::Fill(HMENU menu)
{
    mItems.clear();
    mMenu = menu;
    if (!menu || !IsMenu(menu)) return;
    int const count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        auto const position = static_cast<UINT>(i);
        auto item = std::make_unique<SkinMenuItem>();
        item->id = GetMenuItemID(menu, i);
        item->position = position;
        item->text = SkinMenuItem::ReadText(menu, position);
        UINT const state = GetMenuState(menu, position, MF_BYPOSITION);
        item->state = state == static_cast<UINT>(-1) ? 0 : state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
        item->mnemonic = SkinMenuItem::Mnemonic(item->text);
        item->submenu = GetSubMenu(menu, i);
        item->menu = menu;
        mItems.push_back(std::move(item));
    }
}
