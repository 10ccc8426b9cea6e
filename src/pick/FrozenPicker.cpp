#include "pick/FrozenPicker.h"
#include "color/Contrast.h"

#include "color/Color.h"
#include "color/ColorForms.h"
#include "controls/ExactPointer.h"
#include "pick/Magnifier.h"
#include "pick/Sampling.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <utility>

namespace {

// What the lens shows past the picture's edge.
constexpr QRgb OffPictureGrey = 0xFF808080;
constexpr int LensGap = 24; // between the pointer and the lens
constexpr int LensTextHeight = 20;
constexpr int CrosshairArm = 14; // from the pixel's centre, logical pixels
constexpr int CrosshairGap = 4;

} // namespace

TFrozenView::TFrozenView(TFrozenPicker& picker, const QRect& area)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FPicker(picker)
    , FArea(area)
    , FPixels(picker.Screen().PixelsOf(area).intersected(picker.Screen().Image.rect()))
{
    setObjectName(QStringLiteral("frmFrozen"));
    setWindowTitle(QStringLiteral("取色"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the picture
    setCursor(Qt::BlankCursor); // the crosshair is drawn on the pixel itself
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(area);
    FPointer = new TExactPointer(this);
}

QPointF TFrozenView::LocalCentre(QPoint pixel) const
{
    return FPicker.Screen().LogicalOf(QRect(pixel, QSize(1, 1))).center() - FArea.topLeft();
}

QRect TFrozenView::CrosshairRect(QPoint pixel) const
{
    const QPoint centre = LocalCentre(pixel).toPoint();
    const int reach = CrosshairArm + 2;
    return { centre - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1) };
}

QRect TFrozenView::LensRect(QPoint pixel) const
{
    const QSize size(TFrozenPicker::LensZoomSize.width() + 2, TFrozenPicker::LensZoomSize.height() + LensTextHeight + 2);
    return PlaceLens(LocalCentre(pixel).toPoint(), size, rect(), LensGap);
}

void TFrozenView::PickMoved(QPoint before)
{
    const QRect inside = FPixels.adjusted(-1, -1, 1, 1);
    if (inside.contains(before)) {
        update(CrosshairRect(before));
        update(LensRect(before));
    }
    if (inside.contains(FPicker.Pixel())) {
        update(CrosshairRect(FPicker.Pixel()));
        update(LensRect(FPicker.Pixel()));
    }
}

void TFrozenView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const TFrozenScreen& screen = FPicker.Screen();
    for (const QRect& area : event->region()) {
        const QRect pixels = screen.PixelsOf(area.translated(FArea.topLeft())).intersected(screen.Image.rect());
        painter.drawImage(screen.LogicalOf(pixels).translated(-FArea.topLeft()), screen.Image, pixels);
    }
    const QPoint pixel = FPicker.Pixel();
    if (!FPixels.adjusted(-1, -1, 1, 1).contains(pixel))
        return;

    // The crosshair: four arms around the pixel, dark under light so it shows on any
    // colour, and the pixel's own square outlined.
    const QPointF c = LocalCentre(pixel);
    const QRectF square = screen.LogicalOf(QRect(pixel, QSize(1, 1))).translated(-FArea.topLeft());
    const QLineF arms[] = {
        { c.x() - CrosshairArm, c.y(), c.x() - CrosshairGap, c.y() },
        { c.x() + CrosshairGap, c.y(), c.x() + CrosshairArm, c.y() },
        { c.x(), c.y() - CrosshairArm, c.x(), c.y() - CrosshairGap },
        { c.x(), c.y() + CrosshairGap, c.x(), c.y() + CrosshairArm },
    };
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLines(arms, 4);
    painter.drawRect(square.adjusted(-1.5, -1.5, 1.5, 1.5));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLines(arms, 4);
    painter.drawRect(square.adjusted(-1.5, -1.5, 1.5, 1.5));

    // The lens: the enlarged surroundings and the colour's text under them.
    const QRect lens = LensRect(pixel);
    painter.fillRect(lens, Qt::black);
    painter.drawImage(lens.topLeft() + QPoint(1, 1), FPicker.Lens());
    const QRect text(lens.left() + 1, lens.top() + 1 + TFrozenPicker::LensZoomSize.height(), TFrozenPicker::LensZoomSize.width(),
        LensTextHeight);
    painter.fillRect(text, QColor(32, 32, 32));
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignCenter, FPicker.LensText());
}

void TFrozenView::mouseMoveEvent(QMouseEvent* event) { FPicker.PointerAt(FPointer->Position(*event) + FArea.topLeft()); }

void TFrozenView::enterEvent(QEnterEvent* event) { FPicker.PointerAt(FPointer->Position(*event) + FArea.topLeft()); }

void TFrozenView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closed from outside (the desktop's close): the pick is given up. The pick's own
    // end closes the views when it is over already, which this leaves alone.
    FPicker.Cancel();
}

void TFrozenView::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton:
        FPicker.PointerAt(FPointer->Position(*event) + FArea.topLeft());
        FPicker.Pick();
        break;
    default: // the right button, the middle one: given up
        FPicker.Cancel();
        break;
    }
}

void TFrozenView::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<QPoint> delta = NudgeOf(*event)) {
        FPicker.Nudge(*delta);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        FPicker.Cancel();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        FPicker.Pick();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TFrozenView::wheelEvent(QWheelEvent* event)
{
    if (const int steps = FWheel.Add(event->angleDelta().y()); steps != 0)
        emit FPicker.ZoomRequested(steps);
}

TFrozenPicker::TFrozenPicker(TFrozenScreen screen, QObject* parent)
    : QObject(parent)
    , FScreen(std::move(screen))
    , FLens(LensZoomSize, QImage::Format_RGB32)
{
    FLens.fill(OffPictureGrey);
}

TFrozenPicker::~TFrozenPicker() { Close(); }

QList<TFrozenView*> TFrozenPicker::Views() const
{
    QList<TFrozenView*> views;
    for (const auto& view : FViews)
        if (view)
            views.append(view);
    return views;
}

void TFrozenPicker::Show(std::optional<QPointF> start)
{
    // One view per monitor the picture covers; where Qt knows no monitor (a test), one
    // view over the whole picture.
    QList<QPair<QScreen*, QRect>> areas;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(FScreen.Logical))
            areas.append({ screen, screen->geometry().intersected(FScreen.Logical) });
    if (areas.isEmpty())
        areas.append({ nullptr, FScreen.Logical });
    for (const auto& [screen, area] : areas) {
        auto* view = new TFrozenView(*this, area);
        FViews.append(view);
        if (screen) {
            view->winId(); // the native window, to tell it its monitor
            view->windowHandle()->setScreen(screen);
        }
    }
    if (start)
        PointerAt(*start);
    // No system pointer anywhere while the views are up, only the crosshair: the views'
    // own blank cursor alone is not enough, since a cursor the window under the press
    // still sets after they open (the swatch's, on leaving it) would win on Wayland.
    if (!FCursorHidden) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        FCursorHidden = true;
    }
    for (const auto& view : FViews)
        view->showFullScreen();
    if (!FViews.isEmpty()) {
        FViews.first()->activateWindow();
        FViews.first()->setFocus();
    }
}

void TFrozenPicker::PointerAt(QPointF logical)
{
    if (FDone || logical == FPointer)
        return;
    FPointer = logical;
    MoveTo(FScreen.PixelAt(logical));
}

void TFrozenPicker::Nudge(QPoint delta)
{
    if (FDone || !FScreen.Image.rect().contains(FPixel))
        return;
    const QRect bounds = FScreen.Image.rect();
    const QPoint to = FPixel + delta;
    MoveTo({ std::clamp(to.x(), bounds.left(), bounds.right()), std::clamp(to.y(), bounds.top(), bounds.bottom()) });
}

void TFrozenPicker::MoveTo(QPoint pixel)
{
    const QPoint before = FPixel;
    FPixel = pixel;
    const TScreenSample sample = FScreen.SampleAt(pixel, FLensBlock, OffPictureGrey);
    const TColor colour = sample.PointerOnScreen ? SampleColor(sample.Block, sample.Read, FSampleSize) : InvalidColor;
    const TRGBColor rgb = FromTColor(colour);
    const QRgb bar = ToQRgb(ReadableComplementOf(rgb));
    const int zoom = LensZoomSize.width() / FLensBlock.width();
    ComposeZoom(FLens, sample.Block, CrosshairAt(zoom), bar);
    OutlineSample(FLens, zoom, FSampleSize, bar);
    FLensText = colour != InvalidColor ? WebForm(rgb) : QString();
    for (const auto& view : FViews)
        if (view)
            view->PickMoved(before);
    emit Moved(pixel);
}

void TFrozenPicker::SetLensBlock(QSize block)
{
    FLensBlock = block;
    if (FScreen.Image.rect().contains(FPixel))
        MoveTo(FPixel);
}

void TFrozenPicker::SetSampleSize(int size)
{
    FSampleSize = ValidSampleSize(size);
    if (FScreen.Image.rect().contains(FPixel))
        MoveTo(FPixel);
}

void TFrozenPicker::Pick()
{
    if (FDone || !FScreen.Image.rect().contains(FPixel))
        return;
    Close();
    emit Picked(FPixel);
}

void TFrozenPicker::Cancel()
{
    if (FDone)
        return;
    Close();
    emit Cancelled();
}

void TFrozenPicker::Close()
{
    FDone = true;
    for (const auto& view : FViews)
        if (view)
            view->close();
    FViews.clear();
    if (FCursorHidden) {
        QGuiApplication::restoreOverrideCursor();
        FCursorHidden = false;
    }
}
