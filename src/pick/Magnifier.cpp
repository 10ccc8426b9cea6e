/*
 * Makes the lens's enlarged picture and finds where the lens goes beside the pointer; ComposeZoom
 * scales a screen block by nearest source pixel and paints the crosshair over it, and PlaceLens is
 * plain geometry with no state.
 */
#include "pick/Magnifier.h"

#include <QRect>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

void ComposeZoom(QImage& zoom, const QImage& source, QPoint centre, QRgb barColor)
{
    const int w = zoom.width();
    const int h = zoom.height();
    const int sw = source.width();
    const int sh = source.height();
    if (sw == 0 || sh == 0 || w == 0 || h == 0)
        return;
    // Runs on every eyedropper move: the source column of each zoom column is worked out
    // once, and a zoom row that shows the same source row as the one above is a copy.
    QVarLengthArray<int, 256> columns(w);
    // Nearest source column by whole division: with w 128 and sw 32, zoom columns 0 to 3 show
    // source column 0 and columns 4 to 7 show column 1.
    for (int x = 0; x < w; ++x)
        columns[x] = x * sw / w;
    uchar* const bits = zoom.bits();
    const qsizetype stride = zoom.bytesPerLine();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    // -1 matches no source row, so the first zoom row is always drawn and never copied from a row
    // above it.
    int shown = -1;
    for (int y = 0; y < h; ++y) {
        const int sy = y * sh / h;
        QRgb* dest = row(y);
        if (sy == shown) {
            std::memcpy(dest, row(y - 1), size_t(w) * sizeof(QRgb));
            continue;
        }
        shown = sy;
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        for (int x = 0; x < w; ++x)
            dest[x] = src[columns[x]];
    }
    const auto fill = [&](const QRect& bar) {
        // Clipped to the zoom image, so a crosshair near an edge writes no pixel outside it.
        const QRect r = bar.intersected(zoom.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill(row(y) + r.left(), row(y) + r.right() + 1, barColor);
    };
    fill(QRect(centre.x(), centre.y() - 8, 3, 19));
    fill(QRect(centre.x() - 8, centre.y(), 19, 3));
}

QRect PlaceLens(QPoint pointer, QSize size, const QRect& area, int gap)
{
    int x = pointer.x() + gap;
    // area.right() + 1 is the first column past the area; flipped, the lens sits gap plus its own
    // width left of the pointer.
    if (x + size.width() > area.right() + 1)
        x = pointer.x() - gap - size.width();
    int y = pointer.y() + gap;
    if (y + size.height() > area.bottom() + 1)
        y = pointer.y() - gap - size.height();
    return { QPoint(x, y), size };
}
