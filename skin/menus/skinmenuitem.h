// One menu's items as a skinned popup reads them: text, id, state, submenu and mnemonic per
// position, read once when the popup is filled. Only string items have text: the type data of an
// owner-drawn or bitmap item is item data or a bitmap, never characters.
#ifndef SORVO_SKIN_MENUS_SKINMENUITEM_H
#define SORVO_SKIN_MENUS_SKINMENUITEM_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SkinMenuItem {
public:
    // The character after the first single '&' upper-cased in the current locale; 0 for none.
    static std::uint32_t Mnemonic(std::wstring const& text);
    // The text of a string item at a position: at most 199 characters; empty for other items.
    static std::wstring ReadText(HMENU menu, UINT position);

    bool IsEnabled() const { return (state & (MF_GRAYED | MF_DISABLED)) == 0; }
    bool IsSeparator() const { return (state & MF_SEPARATOR) && !(state & MF_POPUP); }
    bool HasSubmenu() const { return submenu != nullptr; }
    bool IsChecked() const { return (state & MF_CHECKED) != 0; }

    std::uint32_t hot = 0;
    std::wstring text;
    std::uint32_t id = 0;
    std::uint32_t position = 0;
    std::uint32_t mnemonic = 0;
    std::uint32_t state = 0;
    HMENU submenu = nullptr;
    HMENU menu = nullptr;
};

class SkinMenuItemList {
public:
    // Reads every position of the menu (none for a handle that is not a menu).
    void Fill(HMENU menu);
    HMENU Menu() const { return mMenu; }
    std::size_t Count() const { return mItems.size(); }
    SkinMenuItem& operator[](std::size_t i) { return *mItems[i]; }
    SkinMenuItem const& operator[](std::size_t i) const { return *mItems[i]; }

private:
    HMENU mMenu = nullptr;
    std::vector<std::unique_ptr<SkinMenuItem>> mItems;
};

#endif
