#include "palette/HuePicker.h"

#include <QTest>

#include <cmath>

using namespace HuePicker;

Q_DECLARE_METATYPE(HuePicker::TDragTarget)

class tst_HuePicker : public QObject {
    Q_OBJECT

    const THueTable hues = BuildHueTable();
    const QRgb face = qRgb(212, 208, 200);

    static TPSPColor Colour(int r, int g, int b)
    {
        TPSPColor c;
        c.SetRGB({ std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) });
        return c;
    }

private slots:
    void picture()
    {
        const QImage p = BuildPicture(hues, Colour(255, 0, 0), face);
        QCOMPARE(p.size(), QSize(195, 195));
        QCOMPARE(p.pixel(0, 0), face); // outside the ring
        QCOMPARE(p.pixel(30, 98), face); // between the ring and the square
        QCOMPARE(p.pixel(97, 4), qRgb(240, 0, 0)); // red at the top
        const TRGBColor left = hues[359 - 270];
        QCOMPARE(p.pixel(4, 98), qRgb(left.R, left.G, left.B)); // yellow-green at the left
        // The square: black along the top, white along the bottom, greys on the left,
        // the hue at full saturation on the right.
        QCOMPARE(p.pixel(44, 44), qRgb(0, 0, 0));
        QCOMPARE(p.pixel(150, 44), qRgb(0, 0, 0));
        QCOMPARE(p.pixel(100, 150), qRgb(255, 255, 255));
        QCOMPARE(p.pixel(44, 97), qRgb(128, 128, 128));
        QCOMPARE(p.pixel(150, 97), qRgb(255, 0, 0));
    }

    void squareFollowsTheHue()
    {
        QImage p = BuildPicture(hues, Colour(255, 0, 0), face);
        PaintSquare(p, Colour(0, 0, 255));
        QCOMPARE(p.pixel(150, 97), qRgb(0, 0, 255));
        QCOMPARE(p.pixel(97, 4), qRgb(240, 0, 0)); // the ring stays
    }

    void markers()
    {
        QCOMPARE(SquareMarker({ 0.3, 0.0, 0.0 }), QPoint(44, 44));
        QCOMPARE(SquareMarker({ 0.3, 1.0, 1.0 }), QPoint(150, 150));
        QCOMPARE(HueMarker({ 0.0, 1, 0.5 }), QPoint(97, 10)); // red at the top
        QCOMPARE(HueMarker({ 1.0, 1, 0.5 }), QPoint(97, 10));
        QCOMPARE(HueMarker({ 0.25, 1, 0.5 }), QPoint(10, 97)); // counter-clockwise
        QCOMPARE(HueMarker({ 0.5, 1, 0.5 }), QPoint(97, 184));

        const QImage before = BuildPicture(hues, Colour(200, 100, 50), face);
        QImage p = before;
        const THSLReal hsl = Colour(200, 100, 50).HSL;
        ToggleMarkers(p, hsl);
        QVERIFY(p != before);
        // Each marker is a circle of 10 x 10 pixels: cx - 5 to cx + 4, cy - 5 to cy + 4.
        for (const QPoint m : { SquareMarker(hsl), HueMarker(hsl) }) {
            QRect changed;
            for (int y = m.y() - 8; y <= m.y() + 8; ++y) {
                for (int x = m.x() - 8; x <= m.x() + 8; ++x) {
                    if (p.pixel(x, y) != before.pixel(x, y)) {
                        QCOMPARE(p.pixel(x, y), before.pixel(x, y) ^ 0x00FFFFFFu);
                        changed |= QRect(x, y, 1, 1);
                    }
                }
            }
            QCOMPARE(changed, QRect(m.x() - 5, m.y() - 5, 10, 10));
        }
        ToggleMarkers(p, hsl);
        QCOMPARE(p, before);
    }

    // At 150 % and 200 % the picture is drawn at the screen's own pixels, not a 100 %
    // picture enlarged: compared with a reference worked out for each device pixel
    // (the square's shade from its place, the ring's hue from its angle), and with no
    // trace of enlarged blocks; the markers as wide as a logical pixel.
    void deviceResolution_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }

    void deviceResolution()
    {
        QFETCH(double, scale);
        const TPSPColor colour = Colour(200, 100, 50);
        const QImage p = BuildPicture(hues, colour, face, 0, scale);
        const int size = RoundEven(195 * scale);
        QCOMPARE(p.size(), QSize(size, size));
        QCOMPARE(p.devicePixelRatio(), scale);

        // The square: every device pixel's shade, from its own place in the square.
        const int low = RoundEven(44 * scale), high = RoundEven(150 * scale);
        TPSPColor reference;
        reference.CopyFrom(colour);
        const double hue = reference.HSL.H;
        int wrong = 0;
        for (int y = low; y <= high; ++y) {
            for (int x = low; x <= high; ++x) {
                reference.SetHSL({ hue, (x - low) / double(high - low), (y - low) / double(high - low) });
                wrong += p.pixel(x, y) != qRgb(reference.RGB.R, reference.RGB.G, reference.RGB.B);
            }
        }
        QCOMPARE(wrong, 0);
        QCOMPARE(p.pixel(low - 1, low - 1), face);

        // The ring: the hue of each device pixel's own angle around the scaled centre,
        // at a point on each side and between.
        for (const double angle : { 0.0, 45.0, 90.0, 200.0, 300.0 }) {
            const double radians = (angle - 90) * M_PI / 180;
            const QPoint at(int(98 * scale + 88 * scale * std::cos(radians)), int(98 * scale + 88 * scale * std::sin(radians)));
            int a = RoundEven(ClockAngle(QPointF(98 * scale, 98 * scale), QPointF(at)));
            if (a == 360)
                a = 0;
            const TRGBColor expected = hues[std::size_t(359 - a)];
            QCOMPARE(p.pixel(at), qRgb(expected.R, expected.G, expected.B));
        }

        // No enlarged blocks: along the ring's outer edge the inside/outside boundary
        // falls between device pixels of one logical pixel somewhere.
        int splitBlocks = 0;
        for (int y = 0; y + 1 < size; ++y) {
            for (int x = 0; x + 1 < size; ++x) {
                const bool inside = p.pixel(x, y) != face, right = p.pixel(x + 1, y) != face;
                splitBlocks += inside != right && (x % 2 == 0);
            }
        }
        QVERIFY2(splitBlocks > 20, qPrintable(QString::number(splitBlocks)));

        // The markers: toggled twice, the picture is as it was; their line as wide as a
        // logical pixel in whole device pixels, round as long as the scale: so they
        // change about scale × width times the pixels they do at 100 %.
        const THSLReal hsl = colour.HSL;
        const auto changedBy = [&](const QImage& before) {
            QImage marked = before;
            ToggleMarkers(marked, hsl);
            int changed = 0;
            for (int y = 0; y < marked.height(); ++y)
                for (int x = 0; x < marked.width(); ++x)
                    changed += marked.pixel(x, y) != before.pixel(x, y);
            ToggleMarkers(marked, hsl);
            [&] { QCOMPARE(marked, before); }();
            return changed;
        };
        const int atScale = changedBy(p);
        const int atOne = changedBy(BuildPicture(hues, colour, face));
        const double ratio = scale * std::max(1, RoundEven(scale));
        QVERIFY2(atScale >= atOne * ratio * 0.8 && atScale <= atOne * ratio * 1.25,
            qPrintable(QStringLiteral("%1 pixels at this scale, %2 at 100 %").arg(atScale).arg(atOne)));
        QVERIFY(QRect(0, 0, size, size).contains(SquareMarker(hsl, 0, scale)));
        QCOMPARE(
            SquareMarker(hsl, 0, scale), QPoint(RoundEven((high - low) * hsl.S + low), RoundEven((high - low) * hsl.L + low)));
    }

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<TDragTarget>("target");
        QTest::newRow("square corner") << QPoint(44, 44) << dtSquare;
        QTest::newRow("square's last hit pixel") << QPoint(149, 149) << dtSquare;
        QTest::newRow("last drawn column is not a hit") << QPoint(150, 100) << dtNone;
        QTest::newRow("last drawn row is not a hit") << QPoint(100, 150) << dtNone;
        QTest::newRow("ring top") << QPoint(97, 5) << dtRing;
        QTest::newRow("ring left") << QPoint(5, 97) << dtRing;
        QTest::newRow("between square and ring") << QPoint(30, 98) << dtNone;
        QTest::newRow("outside the ring") << QPoint(2, 2) << dtNone;
    }

    void hitTest()
    {
        QFETCH(QPoint, at);
        QFETCH(TDragTarget, target);
        QCOMPARE(HitTest(at), target);
    }

    void positionsToBytes()
    {
        QCOMPARE(int(RingHueByte(QPoint(97, 10))), 255); // straight up: H = 1.0, red
        QCOMPARE(int(RingHueByte(QPoint(184, 97))), 191); // 90 degrees: 269 / 359 * 255
        QCOMPARE(int(RingHueByte(QPoint(10, 97))), 63);
        QCOMPARE(SquareBytes(QPoint(97, 97)), (std::pair<std::uint8_t, std::uint8_t>(128, 128))); // 127.5 to even
        QCOMPARE(SquareBytes(QPoint(400, -20)), (std::pair<std::uint8_t, std::uint8_t>(255, 0))); // pinned to the edge
        QCOMPARE(SquareBytes(QPoint(0, 151)), (std::pair<std::uint8_t, std::uint8_t>(0, 255)));
    }
};

QTEST_MAIN(tst_HuePicker)
#include "tst_HuePicker.moc"
