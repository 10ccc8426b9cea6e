#include "platform/FrozenScreen.h"

#include <QPainter>

#include <cmath>

namespace {

// Below any real fraction of a pixel: 1/256 of a logical pixel is the finest position
// Wayland gives, and a device pixel at 300 % is a third of a logical one.
constexpr qreal Slack = 1e-4;

int Floor(qreal value) { return int(std::floor(value + Slack)); }
int Ceil(qreal value) { return int(std::ceil(value - Slack)); }

} // namespace

QPoint TFrozenScreen::PixelAt(QPointF logical) const
{
    return { Floor((logical.x() - Logical.x()) * ScaleX()), Floor((logical.y() - Logical.y()) * ScaleY()) };
}

QRect TFrozenScreen::PixelsOf(const QRect& logical) const
{
    const qreal left = (logical.x() - Logical.x()) * ScaleX();
    const qreal top = (logical.y() - Logical.y()) * ScaleY();
    const qreal right = (logical.x() + logical.width() - Logical.x()) * ScaleX();
    const qreal bottom = (logical.y() + logical.height() - Logical.y()) * ScaleY();
    return QRect(QPoint(Floor(left), Floor(top)), QPoint(Ceil(right) - 1, Ceil(bottom) - 1));
}

QRectF TFrozenScreen::LogicalOf(const QRect& pixels) const
{
    return { Logical.x() + pixels.x() / ScaleX(), Logical.y() + pixels.y() / ScaleY(), pixels.width() / ScaleX(),
        pixels.height() / ScaleY() };
}

std::uint32_t TFrozenScreen::PixelValue(QPoint pixel) const
{
    if (!Image.rect().contains(pixel))
        return 0xFFFFFFFFu;
    const QRgb rgb = Image.pixel(pixel);
    return std::uint32_t(qRed(rgb)) | (std::uint32_t(qGreen(rgb)) << 8) | (std::uint32_t(qBlue(rgb)) << 16);
}

TScreenSample TFrozenScreen::SampleAt(QPoint pixel, QSize size, QRgb outside) const
{
    TScreenSample sample;
    sample.Pointer = pixel;
    sample.PointerOnScreen = Image.rect().contains(pixel);
    const QRect area(pixel - QPoint(size.width() / 2, size.height() / 2), size);
    if (Image.rect().contains(area)) {
        sample.Block = Image.copy(area);
        return sample;
    }
    sample.Block = QImage(size, QImage::Format_RGB32);
    sample.Block.fill(outside);
    const QRect inside = area.intersected(Image.rect());
    if (!inside.isEmpty()) {
        QPainter painter(&sample.Block);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(inside.topLeft() - area.topLeft(), Image, inside);
    }
    return sample;
}

TFrozenScreen TFrozenScreen::Part(const QRect& logical) const
{
    const QRect pixels = PixelsOf(logical).intersected(Image.rect());
    return { Image.copy(pixels), logical };
}
