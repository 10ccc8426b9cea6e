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

QImage ImageBlock(const QImage& image, const QRect& area, QRgb outside)
{
    if (image.rect().contains(area) && image.format() == QImage::Format_RGB32)
        return image.copy(area);
    QImage block(area.size(), QImage::Format_RGB32);
    block.fill(outside);
    const QRect inside = area.intersected(image.rect());
    if (!inside.isEmpty()) {
        QPainter painter(&block);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(inside.topLeft() - area.topLeft(), image, inside);
    }
    return block;
}

TScreenSample TFrozenScreen::SampleAt(QPoint pixel, QSize size, QRgb outside) const
{
    TScreenSample sample;
    sample.Pointer = pixel;
    sample.PointerOnScreen = Image.rect().contains(pixel);
    sample.Block = ImageBlock(Image, QRect(pixel - QPoint(size.width() / 2, size.height() / 2), size), outside);
    return sample;
}

TFrozenScreen TFrozenScreen::Part(const QRect& logical) const
{
    const QRect pixels = PixelsOf(logical).intersected(Image.rect());
    return { Image.copy(pixels), logical };
}
