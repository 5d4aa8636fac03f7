// The main view's plain rules: where each control goes for a client size, and how a module
// (pair and product) is packed into a menu command id. No window handle is seen here, so the
// rules are tested as tables.
#pragma once

#include "qwlanguage.h"

#include <windows.h>

#include <cstdint>

// What the placement depends on.
struct QWViewLayoutInput {
    int width = 0;             // the view's client size
    int height = 0;
    int boxHeight = 0;         // the search box's window height; 0 without a search box
    int boxItemHeight = 0;     // the height of one drop-down item
    int buttonHeight = 0;      // the search button's client height; 0 without a search button
    uint32_t flags = 0;        // the product flags
    int mode = 1;              // 1 Standard, 2 Browse, 3 Advanced
    int split = 0;             // "Main List Percent": 0 means 65, others are held to 10..90
    bool reverseShown = false; // the reverse list exists and "Show Reverse" is on
};

// Every control's rectangle (view client coordinates) and whether it shows.
struct QWViewLayout {
    int rowHeight = 0;  // h
    int buttonHeight = 0;  // b
    RECT box{};            // the search box, its height including the drop-down list
    RECT search{}, mode{};
    RECT left{}, module{}, right{}, conjugate{};
    RECT wildcard{}, options{}, progress{}, stop{};
    RECT main{}, reverse{}, hotKey{};
    int listTop = 0;
    int listArea = 0;       // the height shared by the lists, never negative
    bool moduleShown = true;
    bool conjugateShown = true;
    bool reverseShown = false;  // the reverse list and the splitter
    bool hotKeyShown = false;
    bool optionButtonsShown = false;  // wildcard and options: Advanced mode only
};

QWViewLayout LayoutView(QWViewLayoutInput const& in);

// The split percentage a layout uses: 65 for 0, else held to 10..90.
int EffectiveSplit(int split);
// The percentage a dragged split leaves: main height x 100 / list area, held to 10..90; `area`
// of 0 or less keeps `current`.
int SplitFromHeights(int mainHeight, int area, int current);

// ---- Module command ids ----
constexpr UINT kQWFirstModuleCommand = 20000;
constexpr UINT kQWLastModuleCommand = 24999;

struct QWModuleChoice {
    QWLanguage search = kQWNoLanguage;
    QWLanguage translation = kQWNoLanguage;
    unsigned long product = 0;
};

// 20000 + search + 15 x (translation' + 15 x product), translation' being 14 for 255. False (and
// no id) when the module cannot be named so: a language outside 0..13 (255 as translation aside)
// or an id past 24999, which would reach another command (or wrap in WM_COMMAND's 16 bits).
bool ModuleCommandId(QWModuleChoice const& module, UINT& id);
// Whether two module choices' products name the same modules: products 0 and 2 do when a pair
// is matched against the installed ones.
bool SameModuleProduct(unsigned long a, unsigned long b);
// The inverse for any id from 20000 on: search = n mod 15, translation = (n div 15) mod 15 (14
// meaning 255), product = n div 225 of n = id - 20000.
QWModuleChoice DecodeModuleCommand(UINT id);
