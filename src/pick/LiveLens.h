#pragma once

#include "pick/Sampling.h"

#include <QImage>
#include <QString>
#include <QWidget>

// The live pick's lens (X11): a small window beside the pointer with the magnified
// block, its crosshair and the colour's "#RRGGBB". While it is up it holds the pointer
// and the keyboard, so a click anywhere is the pick's and reaches no other program; it
// reports the pointer's moves and the user's answer and leaves the reading to the
// eyedropper.
class TLiveLens final : public QWidget {
    Q_OBJECT

public:
    TLiveLens();
    ~TLiveLens() override;

    static constexpr QSize PictureSize { 128, 96 };

    // Shown and holding the pointer and keyboard; false (and hidden) when either could
    // not be had.
    bool Start();
    // Lets go of the pointer and keyboard.
    void Release();
    // The magnified block, drawn into by the eyedropper before each Show.
    [[nodiscard]] QImage& Picture() { return FPicture; }
    // Puts the lens beside `pointer` (logical), clear of the block of `blockLogical`
    // around it, within `area`.
    void Place(QPointF pointer, QSizeF blockLogical, const QRect& area);
    // Shows the picture as drawn and the text under it.
    void SetText(const QString& text);
    [[nodiscard]] QString Text() const { return FText; }

signals:
    void PointerMoved();
    void Picked();
    void GivenUp();
    void Nudged(QPoint delta); // an arrow key: device pixels
    void ZoomRequested(int steps);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage FPicture;
    QString FText;
    TWheelSteps FWheel;
    bool FGrabbed = false;
};
