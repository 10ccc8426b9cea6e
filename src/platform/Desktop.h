#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

class QWidget;

// One eyedropper sample: the pointer and the block of screen around it, read at the
// same instant.
struct TScreenSample {
    QPoint Pointer; // device pixels
    // The block asked for, its pixel (width / 2, height / 2) under the pointer's hot
    // spot; what lies outside every screen is the fill colour.
    QImage Block;
    bool PointerOnScreen = true; // the pointer's own pixel is a screen pixel
    bool Refused = false; // the display would not let the screen be read at all
};

// Everything the application needs from the screen it runs on. The X11 implementation
// is the only code that talks to the display server; tests use FakeDesktop.
//
// Two kinds of pixel meet here. The screen is read, and positions are shown to the
// user, in device pixels: the numbers a screenshot of the screen has. Windows are
// placed in Qt's logical pixels, which a scaled desktop (Xft.dpi, QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS) makes larger than device pixels. Every method says which it
// takes; only this layer converts between them.
// Screen coordinates: the virtual desktop's origin may be left of or above the primary
// screen, so they can be negative.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Device pixels.
    [[nodiscard]] virtual QPoint PointerPos() const = 0;
    // The pointer and the `size` block of screen around it, in device pixels; one read.
    [[nodiscard]] virtual TScreenSample SampleAroundPointer(QSize size, QRgb outside) const;
    // Moves the pointer by whole device pixels (the eyedropper's arrow keys).
    virtual void MovePointerBy(QPoint delta) const;

    // One screen pixel as R + G*256 + B*65536, or 0xFFFFFFFF when it cannot be read
    // (outside every screen, or the server refuses).
    [[nodiscard]] virtual std::uint32_t PixelAt(QPoint pos) const = 0;

    // A copy of a screen rectangle in an RGB32 image of the rectangle's size. Parts
    // that lie outside the screen are filled with `outside`.
    [[nodiscard]] virtual QImage CopyBlock(const QRect& area, QRgb outside) const = 0;

    // A large copy (the whole screen at once), by the fastest means the display has.
    [[nodiscard]] virtual QImage Snapshot(const QRect& area) const { return CopyBlock(area, qRgb(0, 0, 0)); }
    // Waits until the display server has carried out every request sent so far (a
    // window hidden is really gone from the screen).
    virtual void Flush() const { }

    // The primary monitor in logical pixels, for placing windows on it.
    [[nodiscard]] virtual QRect PrimaryScreen() const = 0;
    [[nodiscard]] QSize PrimaryScreenSize() const { return PrimaryScreen().size(); }
    // The same monitor in device pixels, for reading it.
    [[nodiscard]] virtual QRect PrimaryScreenPixels() const = 0;
    // Logical pixels.
    [[nodiscard]] virtual QRect VirtualDesktop() const = 0;
    // The work area (screen minus panels) of the monitor nearest the widget, logical.
    [[nodiscard]] virtual QRect WorkAreaNear(const QWidget* widget) const = 0;

    // Device pixels per logical pixel on the primary monitor (1.5 at 150 %).
    [[nodiscard]] qreal PrimaryScreenRatio() const;
    // Between the two kinds of pixel on the primary monitor, relative to its corner.
    // Qt gives event positions as exact fractions of device pixels, so they round back
    // to the device pixel they came from.
    [[nodiscard]] QPoint ToPrimaryPixels(QPointF logical) const;
    // The device pixels a logical rectangle covers.
    [[nodiscard]] QRect ToPrimaryPixels(const QRect& logical) const;
    // Where these device pixels lie in logical pixels, exactly, and the smallest whole
    // logical rectangle that covers them.
    [[nodiscard]] QRectF FromPrimaryPixelsF(const QRect& pixels) const;
    [[nodiscard]] QRect FromPrimaryPixels(const QRect& pixels) const { return FromPrimaryPixelsF(pixels).toAlignedRect(); }
};

// The desktop of the running display: X11 when Qt runs on xcb, otherwise (offscreen,
// Wayland without XWayland) one that reads through Qt's screen grabbing.
[[nodiscard]] std::unique_ptr<Desktop> CreateDesktop();
