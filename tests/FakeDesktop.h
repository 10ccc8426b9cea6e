#pragma once

#include "platform/Desktop.h"

#include <QList>

// An in-memory desktop for tests: an image stands for the virtual desktop, whose
// top-left corner is `Origin` (negative when a monitor sits left of the primary one).
class FakeDesktop final : public Desktop {
public:
    QImage Screen; // the whole virtual desktop
    QPoint Origin { 0, 0 }; // screen coordinate of Screen's pixel (0,0)
    QPoint Pointer { 0, 0 };
    QSize Primary { 1920, 1080 };
    QPoint PrimaryOrigin { 0, 0 };
    // Device pixels per logical pixel on the primary monitor (both rectangles start at
    // its origin, as Qt keeps them).
    qreal Ratio = 1.0;
    bool RefuseReads = false; // a display that lets nothing be read
    // A desktop that hands out only still pictures (a Wayland session): what asking for
    // one gives. The primary-monitor scope gets FreezeAnswer.Screen.Part(PrimaryScreen()).
    bool Live = true;
    TFreezeResult FreezeAnswer;
    int FreezeRequests = 0;
    const QObject* FreezeContext = nullptr; // the last request's (its window, for a portal)
    QList<QRect> WorkAreas; // nearest by centre distance; empty: the primary screen
    // The primary monitor's; empty: the first of WorkAreas, or the primary screen.
    QRect PrimaryArea;

    explicit FakeDesktop(QSize size = { 1920, 1080 }, QRgb fill = 0xFF000000);

    [[nodiscard]] bool ReadsLive() const override { return Live; }
    [[nodiscard]] bool KeepsWindowsOnTop() const override { return Live; }
    bool PlacesKept = true;
    [[nodiscard]] bool KeepsWindowPlaces() const override { return PlacesKept; }
    void FreezeScreen(TFreezeScope scope, QObject* context, TFreezeDone done) const override;
    [[nodiscard]] QPoint PointerPos() const override { return Pointer; }
    [[nodiscard]] TScreenSample SampleAroundPointer(QSize size, QRgb outside) const override;
    void MovePointerBy(QPoint delta) const override { const_cast<FakeDesktop*>(this)->Pointer += delta; }
    [[nodiscard]] TColor PixelAt(QPoint pos) const override;
    [[nodiscard]] QImage CopyBlock(const QRect& area, QRgb outside) const override;
    [[nodiscard]] QRect PrimaryScreen() const override { return { PrimaryOrigin, Primary }; }
    [[nodiscard]] QRect PrimaryScreenPixels() const override
    {
        return { PrimaryOrigin, QSize(qRound(Primary.width() * Ratio), qRound(Primary.height() * Ratio)) };
    }
    [[nodiscard]] QRect VirtualDesktop() const override { return { Origin, Screen.size() }; }
    [[nodiscard]] QRect ScreenPixels() const override { return { Origin, Screen.size() }; }
    [[nodiscard]] QRect WorkAreaNear(const QWidget* widget) const override;
    [[nodiscard]] QRect PrimaryWorkArea() const override
    {
        return !PrimaryArea.isEmpty() ? PrimaryArea : WorkAreas.isEmpty() ? PrimaryScreen() : WorkAreas.front();
    }
};
