#pragma once

// OKLab and OKLCh of an sRGB colour, by CSS Color 4's conversion: sRGB to linear light,
// to CIE XYZ (D65), to LMS, cube roots, to Lab.

#include "color/Color.h"

struct TOkLab {
    double L = 0, a = 0, b = 0;
};
struct TOkLch {
    double L = 0, C = 0, H = 0; // H in degrees, 0 to 360
};

[[nodiscard]] TOkLab ToOkLab(TRGBColor c);
[[nodiscard]] TOkLch ToOkLch(TRGBColor c);
// The Euclidean distance in OKLab: how different two colours look.
[[nodiscard]] double OkDistance(const TOkLab& x, const TOkLab& y);
