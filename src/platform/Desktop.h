#pragma once

#include "color/Color.h"
#include "platform/FrozenScreen.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QWidget;

// Everything the application needs from the screen it runs on. The X11 implementation
// and the screenshot portal are the only code that talks to the display server or the
// desktop; tests use FakeDesktop.
//
// The same pixels come from two sources. A live screen (X11) can be read anywhere at any
// moment, and the pointer followed across it: the eyedropper reads around the pointer
// on every move (`SampleAroundPointer`). A frozen screen (`FreezeScreen`) is one still
// picture with its place on the desktop; everything after is done on the picture. The
// measuring window always works on one. In a Wayland session, where a program may
// neither read the screen nor follow the pointer outside its own windows, it is the
// only source (`ReadsLive` is false): the picture comes from the desktop's screenshot
// service, and the eyedropper picks in a view of it instead of on the live screen.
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

    // One screen pixel as R + G*256 + B*65536, or InvalidColor when it cannot be read
    // (outside every screen, or the server refuses).
    [[nodiscard]] virtual TColor PixelAt(QPoint pos) const = 0;

    // A copy of a screen rectangle in an RGB32 image of the rectangle's size. Parts
    // that lie outside the screen are filled with `outside`.
    [[nodiscard]] virtual QImage CopyBlock(const QRect& area, QRgb outside) const = 0;

    // A large copy (the whole screen at once), by the fastest means the display has.
    [[nodiscard]] virtual QImage Snapshot(const QRect& area) const { return CopyBlock(area, qRgb(0, 0, 0)); }
    // Whether the screen can be read, and the pointer followed, anywhere at any time.
    [[nodiscard]] virtual bool ReadsLive() const { return true; }
    // Whether a window can ask to stay above the others (a Wayland compositor decides
    // stacking alone).
    [[nodiscard]] virtual bool KeepsWindowsOnTop() const { return true; }
    // Whether a window shown again comes back where it was (a Wayland compositor places
    // every newly shown window itself).
    [[nodiscard]] virtual bool KeepsWindowPlaces() const { return true; }
    enum class TFreezeScope { PrimaryScreen, WholeDesktop };
    using TFreezeDone = std::function<void(const TFreezeResult&)>;
    // A still copy of the primary monitor or of the whole desktop. A live screen answers
    // at once; the screenshot service later, on the event loop, and not at all once
    // `context` is gone.
    virtual void FreezeScreen(TFreezeScope scope, QObject* context, TFreezeDone done) const;
    // Waits until the display server has carried out every request sent so far (a
    // window hidden is really gone from the screen).
    virtual void Flush() const { }

    // The device pixels a live read can reach: the whole virtual desktop.
    [[nodiscard]] virtual QRect ScreenPixels() const { return ToPrimaryPixels(VirtualDesktop()); }

    // The primary monitor in logical pixels, for placing windows on it.
    [[nodiscard]] virtual QRect PrimaryScreen() const = 0;
    [[nodiscard]] QSize PrimaryScreenSize() const { return PrimaryScreen().size(); }
    // The same monitor in device pixels, for reading it.
    [[nodiscard]] virtual QRect PrimaryScreenPixels() const = 0;
    // Logical pixels.
    [[nodiscard]] virtual QRect VirtualDesktop() const = 0;
    // The work area (screen minus panels) of the monitor nearest the widget, logical.
    [[nodiscard]] virtual QRect WorkAreaNear(const QWidget* widget) const = 0;
    // The primary monitor's work area, logical.
    [[nodiscard]] virtual QRect PrimaryWorkArea() const { return WorkAreaNear(nullptr); }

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

// The desktop of the running display: X11 when Qt runs on xcb, otherwise one that reads
// through Qt's screen grabbing (offscreen); in a Wayland session, natively or through
// XWayland, the screen is frozen through the desktop's screenshot portal, which knows
// the program as `portalAppId` when that is given (see CreatePortalDesktop).
[[nodiscard]] std::unique_ptr<Desktop> CreateDesktop(const QString& portalAppId = {});
