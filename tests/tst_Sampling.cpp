// How much screen a pick reads and how its colour is made: zoom steps, blocks, and the
// mean of 3 x 3 and 5 x 5 squares, also at the screen's edge.
#include "pick/Sampling.h"

#include <QTest>

class tst_Sampling : public QObject {
    Q_OBJECT

    // A 7 x 5 block whose pixel (x, y) is (10 x, 10 y, x + y).
    static QImage Ramp()
    {
        QImage block(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                block.setPixel(x, y, qRgb(10 * x, 10 * y, x + y));
        return block;
    }

private slots:
    void zoom_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("to");
        QTest::addColumn<QSize>("block");
        QTest::newRow("start") << 4 << 0 << 4 << QSize(32, 24);
        QTest::newRow("in") << 4 << 1 << 8 << QSize(16, 12);
        QTest::newRow("in twice at once") << 4 << 2 << 16 << QSize(8, 6);
        QTest::newRow("in at the end") << 16 << 1 << 16 << QSize(8, 6);
        QTest::newRow("out") << 4 << -1 << 2 << QSize(64, 48);
        QTest::newRow("out at the end") << 2 << -4 << 2 << QSize(64, 48);
        QTest::newRow("not a step: from 4") << 5 << 1 << 8 << QSize(16, 12);
    }

    void zoom()
    {
        QFETCH(int, from);
        QFETCH(int, steps);
        QFETCH(int, to);
        QFETCH(QSize, block);
        QCOMPARE(NextZoom(from, steps), to);
        QCOMPARE(BlockForZoom(to), block);
        // The block fills the magnifier's 128 x 96 exactly at every step.
        QCOMPARE(BlockForZoom(to) * to, QSize(128, 96));
    }

    // The keys and the wheel while picking.
    void nudgeKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("delta");
        QTest::newRow("left") << int(Qt::Key_Left) << false << QPoint(-1, 0);
        QTest::newRow("right, Shift") << int(Qt::Key_Right) << true << QPoint(10, 0);
        QTest::newRow("up, Shift") << int(Qt::Key_Up) << true << QPoint(0, -10);
        QTest::newRow("down") << int(Qt::Key_Down) << false << QPoint(0, 1);
        QTest::newRow("not an arrow") << int(Qt::Key_Escape) << false << QPoint();
    }

    void nudgeKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QPoint, delta);
        const std::optional<QPoint> nudge = NudgeOf(QKeyEvent(QEvent::KeyPress, key, shift ? Qt::ShiftModifier : Qt::NoModifier));
        QCOMPARE(nudge.value_or(QPoint()), delta);
        QCOMPARE(nudge.has_value(), !delta.isNull());
    }

    void wheelSteps()
    {
        TWheelSteps wheel;
        QCOMPARE(wheel.Add(60), 0); // half a step: kept
        QCOMPARE(wheel.Add(60), 1);
        QCOMPARE(wheel.Add(-360), -3);
        QCOMPARE(wheel.Add(-100), 0);
        QCOMPARE(wheel.Add(220), 1); // -100 + 220: one step, 0 left
        QCOMPARE(wheel.Add(119), 0);
    }

    void sampleColor_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QRect>("read");
        QTest::addColumn<QRgb>("colour");
        const QRect all(0, 0, 7, 5);
        // The centre is (3, 2): (30, 20, 5).
        QTest::newRow("one pixel") << 1 << all << qRgb(30, 20, 5);
        QTest::newRow("3 x 3: a ramp's mean is its centre") << 3 << all << qRgb(30, 20, 5);
        QTest::newRow("5 x 5") << 5 << all << qRgb(30, 20, 5);
        // Only x 3..6 read (the screen's left edge at x 3): 3 x 3 covers x 3..4, mean x 3.5.
        QTest::newRow("3 x 3 at the left edge") << 3 << QRect(3, 0, 4, 5) << qRgb(35, 20, 6);
        // Rows 0..2 read (the bottom edge below row 2): 5 x 5 covers x 1..5, y 0..2.
        QTest::newRow("5 x 5 at the bottom edge") << 5 << QRect(0, 0, 7, 3) << qRgb(30, 10, 4);
        QTest::newRow("an unknown size is one pixel") << 4 << all << qRgb(30, 20, 5);
    }

    void sampleColor()
    {
        QFETCH(int, size);
        QFETCH(QRect, read);
        QFETCH(QRgb, colour);
        QCOMPARE(SampleColor(Ramp(), read, size), FromQRgb(colour));
    }

    // Halves round up; the centre off the screen picks nothing.
    void roundingAndNothing()
    {
        QImage block(3, 3, QImage::Format_RGB32);
        block.fill(qRgb(0, 0, 0));
        block.setPixel(0, 0, qRgb(5, 9, 0)); // 5 / 9 and 9 / 9 over the square
        block.setPixel(1, 0, qRgb(0, 0, 4)); // 4 / 9 = 0.44
        QCOMPARE(SampleColor(block, block.rect(), 3), PackColor(1, 1, 0));
        QImage two(3, 3, QImage::Format_RGB32);
        two.fill(qRgb(0, 0, 0));
        two.setPixel(1, 1, qRgb(1, 1, 1));
        two.setPixel(2, 1, qRgb(2, 2, 2));
        QCOMPARE(SampleColor(two, QRect(1, 1, 2, 1), 3), PackColor(2, 2, 2)); // 1.5 up
        QCOMPARE(SampleColor(block, QRect(2, 0, 1, 3), 3), InvalidColor);
        QCOMPARE(SampleColor(block, QRect(), 1), InvalidColor);
    }

    // The outline of the sampled square, one pixel outside its cells, and the crosshair
    // on the picked pixel's cell.
    void outlineAndCrosshair()
    {
        QCOMPARE(SampledSquare(4, 3), QRect(60, 44, 12, 12));
        QCOMPARE(SampledSquare(16, 5), QRect(32, 16, 80, 80));
        QCOMPARE(CrosshairAt(4), QPoint(64, 48));
        QCOMPARE(CrosshairAt(2), QPoint(64, 48));
        QCOMPARE(CrosshairAt(16), QPoint(70, 54));
        QImage picture(128, 96, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 0));
        OutlineSample(picture, 4, 1, qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(59, 43), qRgb(0, 0, 0)); // one pixel: no outline
        OutlineSample(picture, 4, 3, qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(59, 43), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(72, 56), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(60, 44), qRgb(0, 0, 0)); // the cells themselves untouched
        QCOMPARE(picture.pixel(71, 55), qRgb(0, 0, 0));
    }
};

QTEST_GUILESS_MAIN(tst_Sampling)
#include "tst_Sampling.moc"
