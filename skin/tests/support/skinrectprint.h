// Failing rectangles print as {left, top, right, bottom} in every geometry test.
#ifndef SKINRECTPRINT_H
#define SKINRECTPRINT_H

#include "skintypes.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, SkinRect const& r)
{
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

// The default skin's frame: 96 x 64, corners 8 x 26 above and 8 x 4 below, edges 4 wide.
inline SkinRect const kDefaultFrameDesign[9] = {
    {0, 0, 8, 26},  {8, 0, 88, 26},  {88, 0, 96, 26},
    {0, 26, 4, 60}, {4, 26, 92, 60}, {92, 26, 96, 60},
    {0, 60, 8, 64}, {8, 60, 88, 64}, {88, 60, 96, 64},
};

#endif
