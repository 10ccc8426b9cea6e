#pragma once

// The program's colour value in its two shapes, and every conversion between them and
// Qt's: one place for the byte order, so a screen read, the history file, the palette
// and the drawing code cannot disagree about it.

#include <QColor>
#include <QRgb>

#include <cstdint>

// Three unsigned bytes, red first. The current colour and every history slot use it.
struct TRGBColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend bool operator==(const TRGBColor&, const TRGBColor&) = default;
};

// The colour value that drawing calls, screen reads and dialogs exchange:
// R + G*256 + B*65536, top byte 0.
using TColor = std::uint32_t;

// What a screen read gives back when the pixel cannot be read.
inline constexpr TColor InvalidColor = 0xFFFFFFFFu;

// The packing pair: three channels into a colour value, and back (the top byte ignored).
[[nodiscard]] constexpr TColor PackColor(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

[[nodiscard]] constexpr TColor ToTColor(TRGBColor c) { return PackColor(c.R, c.G, c.B); }

[[nodiscard]] constexpr TRGBColor FromTColor(TColor value)
{
    return { std::uint8_t(value & 0xFF), std::uint8_t((value >> 8) & 0xFF), std::uint8_t((value >> 16) & 0xFF) };
}

// The palette's name for the same split.
[[nodiscard]] constexpr TRGBColor SplitColor(TColor value) { return FromTColor(value); }

[[nodiscard]] constexpr TRGBColor ComplementOf(TRGBColor c)
{
    return { std::uint8_t(255 - c.R), std::uint8_t(255 - c.G), std::uint8_t(255 - c.B) };
}

// Qt's shapes: QColor for brushes and palettes, QRgb (0xAARRGGBB) for image pixels.
[[nodiscard]] inline QColor ToQColor(TRGBColor c) { return QColor(c.R, c.G, c.B); }
[[nodiscard]] inline QColor ToQColor(TColor value) { return ToQColor(FromTColor(value)); }
[[nodiscard]] constexpr QRgb ToQRgb(TRGBColor c) { return qRgb(c.R, c.G, c.B); }
[[nodiscard]] constexpr QRgb ToQRgb(TColor value) { return ToQRgb(FromTColor(value)); }
// An image pixel as a colour value; its alpha is not kept.
[[nodiscard]] constexpr TColor FromQRgb(QRgb pixel) { return PackColor(qRed(pixel), qGreen(pixel), qBlue(pixel)); }
[[nodiscard]] constexpr TRGBColor RGBOfQRgb(QRgb pixel)
{
    return { std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel)) };
}
