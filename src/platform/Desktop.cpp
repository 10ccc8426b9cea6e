/*
 * Gives Desktop its shared behaviour on top of the reads each backend supplies: a pointer sample
 * in one block, a frozen picture answered at once, and conversion between logical and device
 * pixels through the primary monitor's ratio. A Qt-only desktop serves where X11 is not opened,
 * and CreateDesktop picks the backend, wrapping it in the portal desktop in a Wayland session.
 */
#include "platform/Desktop.h"
#include "platform/Logging.h"

#include "platform/PortalDesktop.h"
#include "platform/QtScreenGeometry.h"
#include "platform/X11Desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

TScreenSample Desktop::SampleAroundPointer(QSize size, QRgb outside) const
{
    TScreenSample sample;
    sample.Pointer = PointerPos();
    // Centred on the pointer: with size 32 x 24 the pointer is block pixel (16, 12), the width /
    // 2, height / 2 that SampleColor takes as the centre.
    const QRect area(sample.Pointer - QPoint(size.width() / 2, size.height() / 2), size);
    sample.Block = CopyBlock(area, outside);
    // The screen's part of the block, moved into the block's own coordinates.
    sample.Read = area.intersected(ScreenPixels()).translated(-area.topLeft());
    sample.PointerOnScreen = PixelAt(sample.Pointer) != InvalidColor;
    return sample;
}

void Desktop::MovePointerBy(QPoint delta) const { QCursor::setPos(QCursor::pos() + delta); }

void Desktop::FreezeScreen(TFreezeScope scope, QObject*, TFreezeDone done) const
{
    TFreezeResult result;
    const QRect logical = scope == TFreezeScope::PrimaryScreen ? PrimaryScreen() : VirtualDesktop();
    // For the whole desktop the device pixels come from scaling its logical rectangle by the
    // primary monitor's ratio.
    const QRect pixels = scope == TFreezeScope::PrimaryScreen ? PrimaryScreenPixels() : ToPrimaryPixels(logical);
    result.Screen = { Snapshot(pixels), logical };
    done(result);
}

qreal Desktop::PrimaryScreenRatio() const
{
    const int logical = PrimaryScreen().width();
    // 1920 device pixels over 1280 logical gives 1.5; a zero logical width gives 1.0 instead of a
    // division by zero.
    return logical > 0 ? qreal(PrimaryScreenPixels().width()) / logical : 1.0;
}

QPoint Desktop::ToPrimaryPixels(QPointF logical) const
{
    const qreal ratio = PrimaryScreenRatio();
    return { qRound(logical.x() * ratio), qRound(logical.y() * ratio) };
}

QRect Desktop::ToPrimaryPixels(const QRect& logical) const
{
    const qreal ratio = PrimaryScreenRatio();
    // toAlignedRect covers every partly touched pixel: logical (1, 1, 3, 3) at 1.5 spans 1.5 to
    // 6.0, so QRect(1, 1, 5, 5).
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio).toAlignedRect();
}

QRectF Desktop::FromPrimaryPixelsF(const QRect& pixels) const
{
    const qreal ratio = PrimaryScreenRatio();
    return { pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio, pixels.height() / ratio };
}

namespace {

// Used where there is no X server to ask (the offscreen platform): reads through Qt,
// which only sees the application's own windows there.
class QtDesktop final : public Desktop {
public:
    QPoint PointerPos() const override { return QCursor::pos(); }

    TColor PixelAt(QPoint pos) const override
    {
        if (!VirtualDesktop().contains(pos))
            return InvalidColor;
        const QImage pixel = CopyBlock({ pos, QSize(1, 1) }, 0);
        const QRgb rgb = pixel.pixel(0, 0);
        return FromQRgb(rgb);
    }

    QImage CopyBlock(const QRect& area, QRgb outside) const override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect inside = area.intersected(VirtualDesktop());
        // With no screen or nothing of the area on the desktop, an empty image goes to ImageBlock
        // in place of a grab.
        if (!screen || inside.isEmpty())
            return ImageBlock(QImage(), area, outside);
        const QImage grabbed = screen->grabWindow(0, inside.x(), inside.y(), inside.width(), inside.height()).toImage();
        // The area moved into the grabbed image's coordinates, whose origin is the clipped
        // rectangle's corner.
        return ImageBlock(grabbed, area.translated(-inside.topLeft()), outside);
    }

    QRect PrimaryScreen() const override { return QtScreenGeometry::PrimaryScreen(); }
    // The same rectangle as PrimaryScreen, so the ratio here is 1 and device pixels equal logical
    // ones.
    QRect PrimaryScreenPixels() const override { return QtScreenGeometry::PrimaryScreen(); }
    QRect VirtualDesktop() const override { return QtScreenGeometry::VirtualDesktop(); }
    QRect WorkAreaNear(const QWidget* widget) const override { return QtScreenGeometry::WorkAreaNear(widget); }
};

} // namespace

std::unique_ptr<Desktop> CreateDesktop(const QString& portalAppId)
{
    // X11 is tried first; the Qt-only desktop is made only when it returns none.
    std::unique_ptr<Desktop> desktop = CreateX11Desktop();
    qCDebug(lcX11) << "X11 display" << qgetenv("DISPLAY")
                   << (desktop ? "opened" : "not used (Qt's platform is not xcb, or no server)");
    if (!desktop)
        desktop = std::make_unique<QtDesktop>();
    const bool wayland = InWaylandSession();
    qCDebug(lcPortal).nospace() << "desktop: Qt platform " << QGuiApplication::platformName() << ", XDG_SESSION_TYPE "
                                << qgetenv("XDG_SESSION_TYPE") << ", WAYLAND_DISPLAY " << qgetenv("WAYLAND_DISPLAY")
                                << ", XDG_CURRENT_DESKTOP " << qgetenv("XDG_CURRENT_DESKTOP") << ": "
                                << (wayland                       ? "a Wayland session, pictures from the desktop"
                                           : desktop->ReadsLive() ? "the live screen"
                                                                  : "Qt's screen grabs")
                                << (wayland && !portalAppId.isEmpty() ? ", registered as " + portalAppId : QString());
    if (wayland)
        return CreatePortalDesktop(std::move(desktop), portalAppId);
    return desktop;
}
