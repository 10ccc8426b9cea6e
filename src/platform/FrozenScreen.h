#pragma once

#include "color/Color.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>

// One eyedropper sample: the pointer and the block of screen around it, read at the
// same instant.
struct TScreenSample {
    QPoint Pointer; // device pixels
    // The block asked for, its pixel (width / 2, height / 2) under the pointer's hot
    // spot; what lies outside every screen is the fill colour.
    QImage Block;
    bool PointerOnScreen = true; // the pointer's own pixel is a screen pixel
    QRect Read; // the part of Block that holds screen pixels, in the block's coordinates
    bool Refused = false; // the display would not let the screen be read at all
};

// The `area` of `image` (in its own pixels) as an RGB32 image of the area's size, filled
// with `outside` where the area leaves the image.
[[nodiscard]] QImage ImageBlock(const QImage& image, const QRect& area, QRgb outside);

// One monitor of a frozen screen: where it lies (logical) and its own device pixels per
// logical pixel.
struct TFrozenOutput {
    QRect Logical;
    qreal Scale = 1.0;
};

// A still copy of the desktop, or of one monitor, and where its pixels lie.
//
// The picture is in device pixels, the numbers a screenshot has; `Logical` is the part
// of the desktop it shows, in Qt's logical pixels, the coordinates windows and pointer
// events have. The ratio between the two comes from the picture itself (a 1920 x 1080
// monitor at 150 % gives a 2880 x 1620 picture), so the mapping is right however the
// desktop scales, and whatever Qt believes the scale to be.
//
// A desktop's screenshot service makes one picture of monitors at different scales at
// the largest one (a 100 % monitor beside a 200 % one comes twice enlarged). `Outputs`,
// where known, tells each monitor's own scale, so that positions and sizes shown to the
// user are that monitor's own device pixels; the colours still come from the picture.
struct TFrozenScreen {
    QImage Image; // RGB32
    QRect Logical;
    QList<TFrozenOutput> Outputs {}; // empty: every part is at the picture's scale

    [[nodiscard]] bool IsNull() const { return Image.isNull() || Logical.isEmpty(); }
    // Device pixels per logical pixel, across and down.
    [[nodiscard]] qreal ScaleX() const { return Logical.width() > 0 ? qreal(Image.width()) / Logical.width() : 1.0; }
    [[nodiscard]] qreal ScaleY() const { return Logical.height() > 0 ? qreal(Image.height()) / Logical.height() : 1.0; }

    // The picture's pixel under a logical point of the desktop: the one whose square
    // holds the point. Positions that are exact fractions of a device pixel (X11 gives
    // those) land on the pixel they came from despite rounding in the division.
    [[nodiscard]] QPoint PixelAt(QPointF logical) const;
    // The picture's pixels a logical rectangle of the desktop covers.
    [[nodiscard]] QRect PixelsOf(const QRect& logical) const;
    // Where picture pixels lie on the desktop, in logical pixels, exactly.
    [[nodiscard]] QRectF LogicalOf(const QRect& pixels) const;

    // The colour of one picture pixel; the all-ones value outside the picture.
    [[nodiscard]] TColor PixelValue(QPoint pixel) const;
    // A picture pixel's position in the device pixels of the monitor it shows: the
    // pixel itself where the monitor is at the picture's scale; on a monitor at a
    // smaller one, its own pixel counted from the monitor's corner in the picture.
    [[nodiscard]] QPoint OutputPixelAt(QPoint pixel) const;

    // What the eyedropper needs at a picture pixel: the `size` block around it (its
    // centre at width / 2, height / 2), `outside` where the picture ends; the pointer's
    // position is given as OutputPixelAt gives it.
    [[nodiscard]] TScreenSample SampleAt(QPoint pixel, QSize size, QRgb outside) const;

    // The part showing one logical rectangle of the desktop (a monitor), as a frozen
    // screen of its own; a monitor at a smaller scale than the picture's comes back in
    // its own device pixels.
    [[nodiscard]] TFrozenScreen Part(const QRect& logical) const;
};

// What asking for a frozen screen gave: the picture, or the reason there is none, in
// the words shown to the user.
struct TFreezeResult {
    TFrozenScreen Screen;
    QString Error;
    [[nodiscard]] bool Ok() const { return !Screen.IsNull(); }
};
