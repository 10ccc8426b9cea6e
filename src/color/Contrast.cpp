/*
 * Computes WCAG 2 relative luminance and contrast ratio; ReadableOn keeps the preferred colour at
 * a ratio of 3 or more and otherwise picks black or white.
 */
#include "color/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(TRGBColor c) { return 0.2126 * Linear(c.R) + 0.7152 * Linear(c.G) + 0.0722 * Linear(c.B); }

double ContrastRatio(TRGBColor a, TRGBColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The + 0.05 keeps black from giving a zero denominator: black on white gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRGBColor ReadableOn(TRGBColor fill, TRGBColor preferred)
{
    if (ContrastRatio(fill, preferred) >= ReadableRatio)
        return preferred;
    constexpr TRGBColor black { 0, 0, 0 };
    constexpr TRGBColor white { 255, 255, 255 };
    // A tie goes to black.
    return ContrastRatio(fill, black) >= ContrastRatio(fill, white) ? black : white;
}
