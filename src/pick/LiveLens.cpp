#include "pick/LiveLens.h"
#include "core/Logging.h"

#include "pick/Magnifier.h"
#include "pick/Sampling.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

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

TLiveLens::~TLiveLens() { Release(); }

bool TLiveLens::Start()
{
    show();
    QWindow* window = windowHandle();
    const bool pointer = window && window->setMouseGrabEnabled(true);
    const bool keyboard = pointer && window->setKeyboardGrabEnabled(true);
    qCDebug(lcPick) << "lens grabs: pointer" << pointer << "keyboard" << keyboard;
    if (!keyboard) {
        if (window) {
            window->setMouseGrabEnabled(false);
            window->setKeyboardGrabEnabled(false);
        }
        hide();
        return false;
    }
    // The display holds both for the lens now; Qt's own record of the grab makes the
    // keys reach it too when another window of the program has the focus (the main
    // window brought forward, a dialog): Qt hands a key to the focused window's widget
    // unless a widget holds the keyboard.
    grabMouse();
    grabKeyboard();
    FGrabbed = true;
    return true;
}

void TLiveLens::Release()
{
    if (!std::exchange(FGrabbed, false))
        return;
    releaseKeyboard();
    releaseMouse();
}

void TLiveLens::Place(QPointF pointer, QSizeF blockLogical, const QRect& area)
{
    const int gap = int(std::ceil(std::max(blockLogical.width(), blockLogical.height()) / 2)) + Margin;
    const QRect place = PlaceLens(pointer.toPoint(), size(), area, gap);
    if (place.topLeft() != pos())
        move(place.topLeft());
}

void TLiveLens::SetText(const QString& text)
{
    FText = text;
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

void TLiveLens::closeEvent(QCloseEvent* event)
{
    // Closed from outside (the lens is never closed by the pick itself): given up.
    event->ignore();
    emit GivenUp();
}

void TLiveLens::mouseMoveEvent(QMouseEvent*) { emit PointerMoved(); }

void TLiveLens::mousePressEvent(QMouseEvent* event)
{
    // The left button picks; any other (the right, the middle) gives up.
    if (event->button() == Qt::LeftButton)
        emit Picked();
    else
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
