/*
 * Renders the hue picker into a QImage and maps pointer positions back to colour values.
 * BuildPicture fills the background, paints the hue ring pixel by pixel from the hue table, then
 * calls PaintSquare for the saturation and lightness square of the current hue; ToggleMarkers XORs
 * the two marker circles on top. Geometry constants are logical pixels, multiplied by the
 * picture's device pixel ratio when drawing, while HitTest, RingHueByte and SquareBytes take
 * logical points unscaled. Since markers are XOR-drawn, they are erased by calling ToggleMarkers
 * again with the hsl and offset they were drawn with, before the colour changes.
 */
#include "palette/HuePicker.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace HuePicker {

namespace {

    // A length of the logical geometry in device pixels.
    int Device(double logical, double scale) { return RoundEven(logical * scale); }

    // Each value is rounded on its own: at scale 1.5 a length of 5 becomes 7.5, rounded to 8.
    QRect Box(int left, int top, int width, int height, double scale)
    {
        return { Device(left, scale), Device(top, scale), Device(width, scale), Device(height, scale) };
    }

    QRegion OuterRing(int o, double scale = 1) { return QRegion(Box(o, 0, Size, Size, scale), QRegion::Ellipse); }

    // The ring's hole: one pixel larger when drawing than when hit testing.
    QRegion DrawnHole(int o, double scale) { return QRegion(Box(o + 20, 20, 155, 155, scale), QRegion::Ellipse); }
    QRegion HitHole(int o) { return QRegion(QRect(o + 20, 20, 154, 154), QRegion::Ellipse); }

    QRgb Pixel(TRGBColor c) { return qRgb(c.R, c.G, c.B); }

    double ScaleOf(const QImage& picture) { return picture.devicePixelRatio(); }

} // namespace

QImage BuildPicture(const THueTable& hues, const TPSPColor& colour, QRgb background, int offset, double scale)
{
    // offset + Size logical pixels wide and Size high, in device pixels; the ratio set next is how
    // PaintSquare and ToggleMarkers recover the scale.
    QImage picture(Device(offset + Size, scale), Device(Size, scale), QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(background);
    // The ring region is a list of horizontal bands: walk them, not every pixel.
    const QRegion ring = OuterRing(offset, scale).subtracted(DrawnHole(offset, scale));
    // Positions are device pixels; subtracting left removes the offset so angles are taken about
    // the ring's own centre.
    const QPointF centre(98 * scale, 98 * scale);
    const double left = offset * scale;
    for (const QRect& band : ring) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = band.left(); x <= band.right(); ++x) {
                int a = RoundEven(ClockAngle(centre, QPointF(x - left, y)));
                if (a == 360)
                    a = 0;
                // Reversed index: straight up (0) reads hues[359] and right of the centre (90)
                // reads hues[269], so hue rises counterclockwise.
                row[x] = Pixel(hues[std::size_t(359 - a)]);
            }
        }
    }
    PaintSquare(picture, colour, offset);
    return picture;
}

void PaintSquare(QImage& picture, const TPSPColor& colour, int offset)
{
    const double scale = ScaleOf(picture);
    const int low = Device(SquareLow, scale), high = Device(SquareHigh, scale), left = Device(offset, scale);
    const double span = high - low;
    TPSPColor scratch;
    // A scratch copy is recoloured per pixel, leaving the caller's colour untouched.
    scratch.CopyFrom(colour);
    const double hue = scratch.HSL.H;
    // Both bounds are inclusive; lightness grows downward and saturation rightward, from 0 at low
    // to 1 at high.
    for (int y = low; y <= high; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double lightness = (y - low) / span;
        for (int x = low; x <= high; ++x) {
            scratch.SetHSL({ hue, (x - low) / span, lightness });
            row[left + x] = Pixel(scratch.RGB);
        }
    }
}

QPoint SquareMarker(const THSLReal& hsl, int offset, double scale)
{
    const int low = Device(SquareLow, scale), span = Device(SquareHigh, scale) - low;
    // The inverse of PaintSquare's mapping: S places x and L places y, in device pixels.
    return { RoundEven(span * hsl.S + low + Device(offset, scale)), RoundEven(span * hsl.L + low) };
}

QPoint HueMarker(const THSLReal& hsl, int offset, double scale)
{
    const int k = RoundEven(hsl.H * 360);
    // 270 is straight up on screen, and subtracting the hue turns counterclockwise like the ring.
    // Example: H 0.25 gives k 90 and theta 180, left of the centre, where the ring reads hues[89].
    double theta = 270 - k;
    while (theta < 0)
        theta += 360;
    while (theta >= 360)
        theta -= 360;
    const double radians = theta * 0.01745329252;
    return { RoundEven((offset + MarkerCentre + HueMarkerRadius * std::cos(radians)) * scale),
        RoundEven((MarkerCentre + HueMarkerRadius * std::sin(radians)) * scale) };
}

void ToggleMarkers(QImage& picture, const THSLReal& hsl, int offset)
{
    const double scale = ScaleOf(picture);
    // Drawn in device pixels: the picture's own ratio set aside for the while.
    picture.setDevicePixelRatio(1);
    {
        QPainter painter(&picture);
        // XOR with white inverts each covered pixel, so a second identical pass restores it.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // A line as wide as a logical pixel; at 100 % one pixel, every pixel once.
        const int width = std::max(1, RoundEven(scale));
        painter.setPen(QPen(Qt::white, width == 1 ? 0 : width));
        painter.setBrush(Qt::NoBrush);
        // The circle in the box (cx - 5, cy - 5)-(cx + 5, cy + 5), right and bottom
        // edges excluded: 10 x 10 logical pixels. An outlined QRect covers one pixel
        // more than its size.
        const int radius = Device(5, scale);
        for (const QPoint centre : { SquareMarker(hsl, offset, scale), HueMarker(hsl, offset, scale) }) {
            if (width == 1)
                painter.drawEllipse(QRect(centre.x() - radius, centre.y() - radius, 2 * radius - 1, 2 * radius - 1));
            else
                painter.drawEllipse(QRectF(centre.x() - radius + width / 2.0, centre.y() - radius + width / 2.0,
                    2 * radius - width, 2 * radius - width));
        }
    }
    picture.setDevicePixelRatio(scale);
}

TDragTarget HitTest(QPoint p, int offset)
{
    // Logical coordinates; the square is tested first and wins over the ring, with its right and
    // bottom edges excluded.
    if (p.x() >= offset + SquareLow && p.x() <= offset + SquareHigh - 1 && p.y() >= SquareLow && p.y() <= SquareHigh - 1)
        return dtSquare;
    if (OuterRing(offset).contains(p) && !HitHole(offset).contains(p))
        return dtRing;
    return dtNone;
}

std::uint8_t RingHueByte(QPoint p, int offset)
{
    // The ring's angle-to-hue rule scaled to a byte: straight up gives 255, right of the centre
    // gives 269 / 359 * 255, rounded to 191.
    int a = RoundEven(ClockAngle(QPointF(offset + MarkerCentre, MarkerCentre), QPointF(p)));
    if (a == 360)
        a = 0;
    return std::uint8_t(RoundEven((359 - a) / 359.0 * 255));
}

std::pair<std::uint8_t, std::uint8_t> SquareBytes(QPoint p, int offset)
{
    // Clamping pins points dragged outside the square to its nearest edge, so a drag keeps
    // yielding values.
    const int x = std::clamp(p.x(), offset + SquareLow, offset + SquareHigh);
    const int y = std::clamp(p.y(), SquareLow, SquareHigh);
    // Returns saturation then lightness as bytes, 0 at the square's left or top edge.
    return { std::uint8_t(RoundEven((x - offset - SquareLow) / double(SquareSpan) * 255)),
        std::uint8_t(RoundEven((y - SquareLow) / double(SquareSpan) * 255)) };
}

} // namespace HuePicker
