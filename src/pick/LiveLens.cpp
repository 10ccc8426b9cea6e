#include "pick/LiveLens.h"

#include "pick/Magnifier.h"
#include "pick/Sampling.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TextHeight = 20;
constexpr int Margin = 12; // between the block read and the lens

} // namespace

TLiveLens::TLiveLens()
    // A tool tip's window: no frame, above the others, never activated, and left where it
    // is put by the window manager.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FPicture(PictureSize, QImage::Format_RGB32)
{
    FPicture.fill(Qt::gray);
    setObjectName(QStringLiteral("frmLiveLens"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    resize(PictureSize.width() + 2, PictureSize.height() + TextHeight + 2);
}

TLiveLens::~TLiveLens()
{
    if (FGrabbed) {
        releaseKeyboard();
        releaseMouse();
    }
}

bool TLiveLens::Start()
{
    show();
    if (QWindow* window = windowHandle()) {
        FGrabbed = window->setMouseGrabEnabled(true);
        FGrabbed = window->setKeyboardGrabEnabled(true) && FGrabbed;
    }
    if (!FGrabbed) {
        if (QWindow* window = windowHandle()) {
            window->setMouseGrabEnabled(false);
            window->setKeyboardGrabEnabled(false);
        }
    }
    return FGrabbed;
}

void TLiveLens::Show(const QString& text, QPointF pointer, QSizeF blockLogical, const QRect& area)
{
    FText = text;
    const int gap = int(std::ceil(std::max(blockLogical.width(), blockLogical.height()) / 2)) + Margin;
    const QRect place = PlaceLens(pointer.toPoint(), size(), area, gap);
    if (place.topLeft() != pos())
        move(place.topLeft());
    update();
}

void TLiveLens::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPoint(1, 1), FPicture);
    const QRect text(1, 1 + PictureSize.height(), PictureSize.width(), TextHeight);
    painter.fillRect(text, QColor(32, 32, 32));
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignCenter, FText);
}

void TLiveLens::mouseMoveEvent(QMouseEvent*) { emit PointerMoved(); }

void TLiveLens::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Picked();
    else if (event->button() == Qt::RightButton)
        emit GivenUp();
}

void TLiveLens::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<QPoint> delta = NudgeOf(*event)) {
        emit Nudged(*delta);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        emit GivenUp();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Picked();
        break;
    default:
        break;
    }
}

void TLiveLens::wheelEvent(QWheelEvent* event)
{
    if (const int steps = FWheel.Add(event->angleDelta().y()); steps != 0)
        emit ZoomRequested(steps);
}
