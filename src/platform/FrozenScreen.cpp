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

TColor TFrozenScreen::PixelValue(QPoint pixel) const
{
    if (!Image.rect().contains(pixel))
        return InvalidColor;
    const QRgb rgb = Image.pixel(pixel);
    return FromQRgb(rgb);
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

namespace {

// The monitor showing a logical point, and its scale, never above the picture's (the
// picture holds no more pixels than that; Qt may believe a fractional scale larger).
const TFrozenOutput* OutputAt(const QList<TFrozenOutput>& outputs, QPointF logical)
{
    for (const TFrozenOutput& output : outputs)
        if (QRectF(output.Logical).contains(logical))
            return &output;
    return nullptr;
}

} // namespace

QPoint TFrozenScreen::OutputPixelAt(QPoint pixel) const
{
    const TFrozenOutput* output = OutputAt(Outputs, LogicalOf(QRect(pixel, QSize(1, 1))).center());
    if (!output || output->Scale >= ScaleX() - Slack)
        return pixel;
    const QPoint corner = PixelAt(output->Logical.topLeft());
    const qreal ratio = output->Scale / ScaleX();
    return corner + QPoint(Floor((pixel.x() - corner.x()) * ratio), Floor((pixel.y() - corner.y()) * ratio));
}

TScreenSample TFrozenScreen::SampleAt(QPoint pixel, QSize size, QRgb outside) const
{
    TScreenSample sample;
    sample.Pointer = OutputPixelAt(pixel);
    sample.PointerOnScreen = Image.rect().contains(pixel);
    const QRect area(pixel - QPoint(size.width() / 2, size.height() / 2), size);
    sample.Block = ImageBlock(Image, area, outside);
    sample.Read = area.intersected(Image.rect()).translated(-area.topLeft());
    return sample;
}

TFrozenScreen TFrozenScreen::Part(const QRect& logical) const
{
    const QRect pixels = PixelsOf(logical).intersected(Image.rect());
    TFrozenScreen part { Image.copy(pixels), logical, {} };
    for (const TFrozenOutput& output : Outputs) {
        if (output.Logical != logical)
            continue;
        part.Outputs = { output };
        // Each of the monitor's own pixels became a block of the picture's; one pixel of
        // each block gives it back exactly (whole ratios, as Wayland scales are).
        if (output.Scale < ScaleX() - Slack) {
            const QSize own(qRound(logical.width() * output.Scale), qRound(logical.height() * output.Scale));
            part.Image = part.Image.scaled(own, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
    }
    return part;
}
