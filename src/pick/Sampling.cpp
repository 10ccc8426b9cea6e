/*
 * Holds the rules a pick shares between its views: the next zoom step, arrow-key nudges, wheel
 * turns gathered into whole steps, and a sample's mean colour and its outline in the lens picture;
 * only TWheelSteps keeps state.
 */
#include "pick/Sampling.h"

#include <QWheelEvent>

#include <algorithm>

int NextZoom(int zoom, int steps)
{
    const auto* at = std::find(ZoomSteps.begin(), ZoomSteps.end(), zoom);
    // A zoom not in ZoomSteps counts as index 1; the result is held at the ends: 8 with +5 steps
    // gives index 7, clamped to 3, so 16.
    const int index = at == ZoomSteps.end() ? 1 : int(at - ZoomSteps.begin());
    return ZoomSteps[std::size_t(std::clamp(index + steps, 0, int(ZoomSteps.size()) - 1))];
}

std::optional<QPoint> NudgeOf(const QKeyEvent& key)
{
    const int step = key.modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (key.key()) {
    case Qt::Key_Left:
        return QPoint(-step, 0);
    case Qt::Key_Right:
        return QPoint(step, 0);
    case Qt::Key_Up:
        return QPoint(0, -step);
    case Qt::Key_Down:
        return QPoint(0, step);
    default:
        return std::nullopt;
    }
}

int TWheelSteps::Add(int angleDelta)
{
    FRest += angleDelta;
    // Division truncates toward zero, so both directions keep their rest: 60 then 60 gives 0 then
    // 1 step; -200 gives -1 step and keeps -80.
    const int steps = FRest / QWheelEvent::DefaultDeltasPerStep;
    FRest -= steps * QWheelEvent::DefaultDeltasPerStep;
    return steps;
}

int ValidSampleSize(int size) { return std::find(SampleSizes.begin(), SampleSizes.end(), size) != SampleSizes.end() ? size : 1; }

TColor SampleColor(const QImage& block, const QRect& read, int size)
{
    const QPoint centre(block.width() / 2, block.height() / 2);
    if (!read.contains(centre))
        return InvalidColor;
    const int half = ValidSampleSize(size) / 2;
    // half is 0, 1 or 2; the square is cut to `read` and to the block, so at a screen edge only
    // pixels read from the screen count.
    const QRect square
        = QRect(centre - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1)).intersected(read).intersected(block.rect());
    int r = 0;
    int g = 0;
    int b = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(block.constScanLine(y));
        for (int x = square.left(); x <= square.right(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
        }
    }
    const int n = square.width() * square.height();
    // Rounded half up: the mean of 1 and 2 is 2, as a designer would read 1.5.
    return PackColor(
        std::uint32_t((2 * r + n) / (2 * n)), std::uint32_t((2 * g + n) / (2 * n)), std::uint32_t((2 * b + n) / (2 * n)));
}

void OutlineSample(QImage& picture, int zoom, int size, QRgb colour)
{
    if (size <= 1)
        return;
    // Moved out one pixel up and left and drawn through right() + 1 and bottom() + 1, so the line
    // lies just outside the cells: zoom 4, size 3 gives cells 60 to 71 across and lines at x 59
    // and 72.
    const QRect square = SampledSquare(zoom, size).adjusted(-1, -1, 0, 0);
    const QRect bounds = picture.rect();
    const auto dot = [&](int x, int y) {
        if (bounds.contains(x, y))
            reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = colour;
    };
    for (int x = square.left(); x <= square.right() + 1; ++x) {
        dot(x, square.top());
        dot(x, square.bottom() + 1);
    }
    for (int y = square.top(); y <= square.bottom() + 1; ++y) {
        dot(square.left(), y);
        dot(square.right() + 1, y);
    }
}
