#include "qwviewlayout.h"

#include "qwproductflags.h"

#include <algorithm>

namespace {

RECT At(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

}  // namespace

int EffectiveSplit(int split)
{
    if (split == 0) return 65;
    return std::clamp(split, 10, 90);
}

int SplitFromHeights(int mainHeight, int area, int current)
{
    if (area <= 0) return current;
    long long const percent = static_cast<long long>(mainHeight) * 100 / area;
    return static_cast<int>(std::clamp<long long>(percent, 10, 90));
}

QWViewLayout LayoutView(QWViewLayoutInput const& in)
{
    QWViewLayout out;
    int const b = std::max(in.buttonHeight, 0);
    int h = in.boxHeight > 0 ? in.boxHeight - 4 : 20;
    h = in.buttonHeight > 0 ? std::min(std::max(h, b), 30) : 20;
    out.rowHeight = h;
    out.buttonHeight = b;

    // First row: the search box, the search button and the (hidden) mode button.
    int const boxWidth = std::max(in.width - ((in.flags & kQWFlagNoSearchModes) ? 48 : 156), 80);
    out.box = At(4, 5, boxWidth, h + 10 * std::max(in.boxItemHeight, 0) + 2);
    out.search = At(boxWidth + 8, 5, 36, h);
    out.mode = At(boxWidth + 8 + 48, 5, 96, h);

    // Second row: the two language radios, the module button and the conjugation button.
    int const y2 = h + 9;
    out.left = At(4, y2, 85, b);
    out.right = At(89, y2, 85, b);
    out.module = At(178, y2, 21, b);
    out.moduleShown = (in.flags & kQWFlagNoModuleButton) == 0;
    int const next = out.moduleShown ? 199 : 182;
    out.conjugate = At(std::max(next + 4, in.width - 100), y2, 96, b);
    out.conjugateShown = (in.flags & kQWFlagNoConjugation) == 0;

    // Third row: the advanced search's buttons and progress bar.
    int const y3 = y2 + b + 4;
    out.wildcard = At(4, y3, 80, b);
    out.options = At(88, y3, 80, b);
    out.progress = At(176, y3 + b / 2 - 4, std::max(in.width - 258, 0), 8);
    out.stop = At(in.width - 74, y3, 70, b);
    out.optionButtonsShown = in.mode == 3;

    // The lists, then the hot-key line under them. A frame smaller than the rows leaves no room:
    // the area stays 0 rather than turning the lists inside out.
    out.listTop = in.mode == 3 ? y3 + b + 2 : y3;
    out.hotKeyShown = (in.flags & kQWFlagHotKeyShown) != 0;
    int area = in.height - out.listTop - 2;
    if (out.hotKeyShown) area -= b - 3;
    out.listArea = std::max(area, 0);
    out.reverseShown = in.reverseShown;
    if (out.reverseShown) {
        int const mainHeight = static_cast<int>(static_cast<long long>(EffectiveSplit(in.split)) * out.listArea / 100);
        out.main = At(0, out.listTop, in.width, mainHeight);
        out.reverse = At(0, out.listTop + mainHeight + 2, in.width, std::max(out.listArea - mainHeight - 2, 0));
    } else {
        out.main = At(0, out.listTop, in.width, out.listArea);
    }
    out.hotKey = At(4, out.listTop + out.listArea, std::max(in.width - 8, 0), std::max(b - 3, 0));
    return out;
}

bool SameModuleProduct(unsigned long a, unsigned long b)
{
    auto const normal = [](unsigned long p) { return p == 2 ? 0ul : p; };
    return normal(a) == normal(b);
}

bool ModuleCommandId(QWModuleChoice const& module, UINT& id)
{
    if (module.search < 0 || module.search > 13) return false;
    unsigned long translation = module.translation;
    if (translation == kQWSynonyms) translation = 14;
    else if (translation > 13) return false;
    // Products beyond 21 cannot fit below 25000 for every pair: test the sum itself.
    if (module.product > (kQWLastModuleCommand - kQWFirstModuleCommand) / 225) return false;
    unsigned long const n = module.search + 15 * (translation + 15 * module.product);
    if (n > kQWLastModuleCommand - kQWFirstModuleCommand) return false;
    id = kQWFirstModuleCommand + static_cast<UINT>(n);
    return true;
}

QWModuleChoice DecodeModuleCommand(UINT id)
{
    QWModuleChoice module;
    if (id < kQWFirstModuleCommand) return module;
    UINT const n = id - kQWFirstModuleCommand;
    module.search = static_cast<QWLanguage>(n % 15);
    UINT const translation = (n / 15) % 15;
    module.translation = translation == 14 ? kQWSynonyms : static_cast<QWLanguage>(translation);
    module.product = n / 225;
    return module;
}
