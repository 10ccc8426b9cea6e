#pragma once

// How much of the screen a pick reads and shows: the magnifier's zoom steps, and the
// colour of a sample averaged over 1, 3 or 5 pixels square. Pure rules.

#include "color/Color.h"

#include <QImage>
#include <QKeyEvent>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

// The magnifier's picture; the zoom sets how much screen fills it.
inline constexpr QSize MagnifierPicture { 128, 96 };
inline constexpr std::array<int, 4> ZoomSteps { 2, 4, 8, 16 };
inline constexpr int StartZoom = 4;
inline constexpr std::array<int, 3> SampleSizes { 1, 3, 5 };

// The screen block shown at this zoom: 64 x 48, 32 x 24, 16 x 12 or 8 x 6.
[[nodiscard]] constexpr QSize BlockForZoom(int zoom)
{
    return { MagnifierPicture.width() / zoom, MagnifierPicture.height() / zoom };
}
// `steps` zoom steps in (positive) or out from `zoom`, held at the ends.
[[nodiscard]] int NextZoom(int zoom, int steps);
// Where the crosshair is drawn in the magnifier's picture at this zoom: on the picked
// pixel's cell, (64, 48) at 4x as ever.
[[nodiscard]] constexpr QPoint CrosshairAt(int zoom)
{
    const int shift = zoom > 4 ? (zoom - 4) / 2 : 0;
    return { MagnifierPicture.width() / 2 + shift, MagnifierPicture.height() / 2 + shift };
}
// The cells of a sample of `size` pixels square in the magnifier's picture.
[[nodiscard]] constexpr QRect SampledSquare(int zoom, int size)
{
    const int half = size / 2;
    return { MagnifierPicture.width() / 2 - half * zoom, MagnifierPicture.height() / 2 - half * zoom, size * zoom, size * zoom };
}
// Outlines that square (size 3 or 5) in `zoom`'s picture, one pixel wide, just outside it.
void OutlineSample(QImage& picture, int zoom, int size, QRgb colour);

// The arrow keys while picking: one device pixel that way, ten with Shift; none for any
// other key.
[[nodiscard]] std::optional<QPoint> NudgeOf(const QKeyEvent& key);

// The wheel while picking: whole zoom steps from its turns (positive away from the
// user), what is short of a step kept for the next turn.
class TWheelSteps {
public:
    [[nodiscard]] int Add(int angleDelta);

private:
    int FRest = 0;
};

// A kept sample size, or 1 for anything that is not one.
[[nodiscard]] int ValidSampleSize(int size);

// The colour picked from a block whose pixel (width / 2, height / 2) is under the
// pointer: with `size` 1 that pixel; with 3 or 5 the rounded mean of the square of
// that side around it, counting only the pixels inside `read` (the part of the block
// that holds screen pixels). InvalidColor when the centre itself is outside `read`.
[[nodiscard]] TColor SampleColor(const QImage& block, const QRect& read, int size);
