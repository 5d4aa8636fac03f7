// QWProductFlags: the edition word. One 32-bit word per process says which features this
// edition of the program offers; every window that shows or hides a feature reads it here.
//
// The word starts as the edition's build-time value (the CMake cache variable
// SORVO_PRODUCT_FLAGS, compiled into an object of its own so that two editions differ in that
// object only; see app/CMakeLists.txt). Only two bits change at run time: bit 0 (skinning off,
// from the setting "Skinning Disabled" at start-up) and bit 20 (hot key shown, following
// "Show Hotkey" and whether the hot key is usable). Tests set any word for a scope with
// ScopedProductFlags.
//
// All reads and writes happen on the user-interface thread.
#pragma once

#include <cstdint>

enum QWProductFlag : uint32_t {
    kQWFlagSkinningOff = 1u << 0,           // no toolkit calls at all; platform look
    kQWFlagSkinningSwitchable = 1u << 1,    // bit 0 follows "Skinning Disabled"
    kQWFlagNoSearchModes = 1u << 5,         // no Search Mode submenu
    kQWFlagNoReverse = 1u << 6,             // no reverse translation
    kQWFlagNoTools = 1u << 7,               // no Tools menu, toolbar or tool commands
    kQWFlagNoConjugation = 1u << 8,
    kQWFlagNoExampleSearch = 1u << 9,       // toolbar button 11550 hidden
    kQWFlagNoWebTranslation = 1u << 10,     // 11540 removed and its button hidden
    kQWFlagNoProductsPage = 1u << 11,       // Help item 11670 removed
    kQWFlagNoModuleDownload = 1u << 12,     // File item 11300 removed, no "Other..." entry
    kQWFlagNoOtherModules = 1u << 13,       // no "Other..." entry in the module menus
    kQWFlagNoUpgradePage = 1u << 14,        // Help item 11650 removed
    kQWFlagNoModuleButton = 1u << 15,       // the view's module button hidden
    kQWFlagPosixOption = 1u << 16,          // "Use POSIX regular expressions" offered
    kQWFlagNoUpdateCheck = 1u << 17,        // File item 11310 removed
    kQWFlagBrowseMode = 1u << 18,           // Browse offered
    kQWFlagNoStatusBar = 1u << 19,
    kQWFlagHotKeyShown = 1u << 20,          // the hot key is shown and offered
    kQWFlagHotKeyFollowsSetting = 1u << 21, // bit 20 follows "Show Hotkey"
    kQWFlagNoPreferencesNote = 1u << 22,    // the preferences dialog hides its control 1611
    kQWFlagNoUserEntries = 1u << 23,        // no Add Entry / Delete Entry, button 11500 hidden
    kQWFlagOneInterfaceLanguage = 1u << 24, // always English, no Interface Language submenu
    kQWFlagDirectionalNames = 1u << 25,     // directional module names and reverse items
    kQWFlagTrayMode = 1u << 26,             // closing hides in the tray
    kQWFlagNoApproximateSearch = 1u << 27,  // clear: the result list searches approximately
    kQWFlagExactMatchesOnly = 1u << 28,
};

// The full edition (the default build) and the edition whose features are fewest.
constexpr uint32_t kQWFullEditionFlags = 0x06350002u;
constexpr uint32_t kQWBasicEditionFlags = 0x041847E0u;

// The edition's build-time value, defined by the edition's own object.
extern uint32_t const kQWBuildProductFlags;

namespace QWProductFlags {

uint32_t Get();
void Set(uint32_t flags);
inline bool Has(uint32_t mask) { return (Get() & mask) != 0; }
// Sets or clears the bits of `mask`.
void Assign(uint32_t mask, bool on);
// The word itself, for code that sets its bits through a pointer (the preferences dialog).
uint32_t* Address();

}  // namespace QWProductFlags

// Sets the word for a scope and puts the previous word back (tests).
class ScopedProductFlags {
public:
    explicit ScopedProductFlags(uint32_t flags) : previous_(QWProductFlags::Get())
    {
        QWProductFlags::Set(flags);
    }
    ~ScopedProductFlags() { QWProductFlags::Set(previous_); }
    ScopedProductFlags(ScopedProductFlags const&) = delete;
    ScopedProductFlags& operator=(ScopedProductFlags const&) = delete;

private:
    uint32_t previous_;
};
