#pragma once

#include "pick/Sampling.h"
#include "platform/FrozenScreen.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class TExactPointer;
class TFrozenPicker;

// The frozen picture on one monitor, with the crosshair and lens when the pick is there.
class TFrozenView final : public QWidget {
    Q_OBJECT

public:
    // `area`: the monitor, logical pixels of the desktop.
    TFrozenView(TFrozenPicker& picker, const QRect& area);

    [[nodiscard]] QRect Area() const { return FArea; }
    // The pick moved from `before` to now (picture pixels): repaint what changed.
    void PickMoved(QPoint before);
    // Where the crosshair and the lens are drawn, in the view's pixels.
    [[nodiscard]] QRect CrosshairRect(QPoint pixel) const;
    [[nodiscard]] QRect LensRect(QPoint pixel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    [[nodiscard]] QPointF LocalCentre(QPoint pixel) const;

    TFrozenPicker& FPicker;
    TExactPointer* FPointer = nullptr;
    QRect FArea;
    QRect FPixels; // the part of the picture this view shows
    TWheelSteps FWheel;
};

// The eyedropper over a frozen screen: the picture shown full screen on every monitor,
// a crosshair on the pixel being picked and, beside it, a lens with that pixel's
// surroundings four times enlarged and its "#RRGGBB". The pointer moves the pick, the
// arrow keys move it by one pixel (ten with Shift), a left click or Enter takes it, Esc
// or the right button gives up. Positions are the picture's device pixels.
class TFrozenPicker final : public QObject {
    Q_OBJECT

public:
    TFrozenPicker(TFrozenScreen screen, QObject* parent = nullptr);
    ~TFrozenPicker() override;

    static constexpr QSize LensZoomSize { 128, 96 };

    // The block the lens enlarges (its zoom) and the pixels square its colour is the
    // mean of; both take effect at once.
    void SetLensBlock(QSize block);
    void SetSampleSize(int size);

    // One full-screen view on each monitor, the pick starting at `start` (logical); with
    // none, where the pointer first shows itself over a view (until then there is no
    // pick: no crosshair, and Enter or the arrow keys do nothing).
    void Show(std::optional<QPointF> start);
    [[nodiscard]] const TFrozenScreen& Screen() const { return FScreen; }
    [[nodiscard]] QPoint Pixel() const { return FPixel; }
    [[nodiscard]] const QImage& Lens() const { return FLens; }
    [[nodiscard]] QString LensText() const { return FLensText; }
    [[nodiscard]] QList<TFrozenView*> Views() const;

    // The pointer is at this logical point of the desktop; the same point again (a
    // press where the last move was) leaves a pick moved by the keys where it is.
    void PointerAt(QPointF logical);
    void Nudge(QPoint delta);
    void Pick();
    // Gives the pick up (Esc, the right button, a view closed by the desktop); nothing
    // once the pick is over.
    void Cancel();

signals:
    void Moved(QPoint pixel);
    void Picked(QPoint pixel);
    void Cancelled();
    // The wheel over the view: zoom in (positive steps) or out.
    void ZoomRequested(int steps);

private:
    void MoveTo(QPoint pixel);
    void Close();

    TFrozenScreen FScreen;
    QList<QPointer<TFrozenView>> FViews;
    QPoint FPixel { -1, -1 };
    QPointF FPointer { -1e9, -1e9 };
    QSize FLensBlock { 32, 24 };
    int FSampleSize = 1;
    QImage FLens;
    QString FLensText;
    bool FDone = false;
    bool FCursorHidden = false; // our override cursor is in force
};
