/*
 * Converts an sRGB colour to OKLab and OKLCh and measures distance there. Each channel is made
 * linear through a lookup table, then taken to XYZ and on to LMS, cube-rooted, and taken to Lab.
 * ToOkLch and OkDistance both start from ToOkLab.
 */
#include "color/OkLab.h"

#include <array>
#include <cmath>

namespace {

using TVector = std::array<double, 3>;
using TMatrix = std::array<TVector, 3>;

TVector Times(const TMatrix& m, const TVector& v)
{
    return { m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
        m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2] };
}

// sRGB's transfer function undone, worked out once for each of the 256 values (a search
// by value converts every row of the library).
double Linear(std::uint8_t channel)
{
    // Filled once, on the first call; after that a channel byte indexes it directly, with no pow
    // per conversion.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values {};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            values[std::size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table[channel];
}

// CSS Color 4's matrices, as its sample code gives them.
constexpr TMatrix LinearSRGBToXYZ { {
    { 506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218 },
    { 87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545 },
    { 7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270 },
} };
constexpr TMatrix XYZToLMS { {
    { 0.8190224379967030, 0.3619062600528904, -0.1288737815209879 },
    { 0.0329836539323885, 0.9292868615863434, 0.0361446663506424 },
    { 0.0481771893596242, 0.2642395317527308, 0.6335478284694309 },
} };
constexpr TMatrix LMSToOkLab { {
    { 0.2104542683093140, 0.7936177747023054, -0.0040720430116193 },
    { 1.9779985324311684, -2.4285922420485799, 0.4505937096174110 },
    { 0.0259040424655478, 0.7827717124575296, -0.8086757549230774 },
} };

} // namespace

TOkLab ToOkLab(TRGBColor c)
{
    TVector lms = Times(XYZToLMS, Times(LinearSRGBToXYZ, { Linear(c.R), Linear(c.G), Linear(c.B) }));
    // The cube root of each response, which std::cbrt also takes for negative values.
    for (double& v : lms)
        v = std::cbrt(v);
    const TVector lab = Times(LMSToOkLab, lms);
    return { lab[0], lab[1], lab[2] };
}

TOkLch ToOkLch(TRGBColor c)
{
    const TOkLab lab = ToOkLab(c);
    // atan2 gives -180 to 180; adding 360 to negative values keeps the hue in 0 to under 360.
    double hue = std::atan2(lab.b, lab.a) * 180.0 / M_PI;
    if (hue < 0)
        hue += 360.0;
    return { lab.L, std::hypot(lab.a, lab.b), hue };
}

// A plain Euclidean distance over L, a and b.
double OkDistance(const TOkLab& x, const TOkLab& y) { return std::hypot(x.L - y.L, x.a - y.a, x.b - y.b); }
