/*
 * Checks the contrast ratio between two colours, and the choice of a mark colour that reads over a
 * fill. Rows give 0xRRGGBB values, which Rgb turns into TRGBColor. Ratios must match within 0.002.
 * Every mark chosen must itself reach ReadableRatio against its fill.
 */
#include "color/Contrast.h"

#include <QTest>

namespace {
TRGBColor Rgb(QRgb value) { return RGBOfQRgb(value); }
} // namespace

class tst_Contrast : public QObject {
    Q_OBJECT

private slots:
    // Ratios as WCAG's own examples and any contrast checker give them.
    void ratios_data()
    {
        QTest::addColumn<QRgb>("a");
        QTest::addColumn<QRgb>("b");
        QTest::addColumn<double>("ratio");
        // Black on white is (1 + 0.05) / (0 + 0.05) = 21.
        QTest::newRow("black on white") << QRgb(0x000000) << QRgb(0xFFFFFF) << 21.0;
        QTest::newRow("the same colour") << QRgb(0x3C8D2F) << QRgb(0x3C8D2F) << 1.0;
        QTest::newRow("#777777 on white") << QRgb(0x777777) << QRgb(0xFFFFFF) << 4.478;
        // The ratio puts the lighter colour on top, so swapping the two gives the same 4.478.
        QTest::newRow("white on #777777 (order)") << QRgb(0xFFFFFF) << QRgb(0x777777) << 4.478;
        QTest::newRow("#808080 on white") << QRgb(0x808080) << QRgb(0xFFFFFF) << 3.949;
        QTest::newRow("pure red on white") << QRgb(0xFF0000) << QRgb(0xFFFFFF) << 3.998;
        QTest::newRow("blue on yellow") << QRgb(0x0000FF) << QRgb(0xFFFF00) << 8.0;
        // Below 0.04045 the channel is linear (10 / 255 = 0.0392).
        QTest::newRow("near black, linear part") << QRgb(0x0A0A0A) << QRgb(0x000000) << 1.0606;
    }

    void ratios()
    {
        QFETCH(QRgb, a);
        QFETCH(QRgb, b);
        QFETCH(double, ratio);
        // On failure the message shows the ratio actually computed, to four places.
        QVERIFY2(qAbs(ContrastRatio(Rgb(a), Rgb(b)) - ratio) < 0.002,
            qPrintable(QString::number(ContrastRatio(Rgb(a), Rgb(b)), 'f', 4)));
    }

    // Text and marks on a fill: the complement where it reads (ratio 3 or more), else
    // black or white, whichever stands out more.
    void readableComplement_data()
    {
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<QRgb>("mark");
        QTest::newRow("white: black, its complement") << QRgb(0xFFFFFF) << QRgb(0x000000);
        QTest::newRow("black: white, its complement") << QRgb(0x000000) << QRgb(0xFFFFFF);
        QTest::newRow("blue: yellow, its complement") << QRgb(0x0000FF) << QRgb(0xFFFF00);
        // The complement #7F7F7F is almost the same grey, far below 3. Black gives about 5.3
        // against this fill and white only 3.95, so black is chosen.
        QTest::newRow("#808080: black (complement #7F7F7F)") << QRgb(0x808080) << QRgb(0x000000);
        QTest::newRow("#7F7F7F: black (complement #808080)") << QRgb(0x7F7F7F) << QRgb(0x000000);
        QTest::newRow("#707070: white (complement #8F8F8F)") << QRgb(0x707070) << QRgb(0xFFFFFF);
        QTest::newRow("orange: black (complement #007FFF, 1.5)") << QRgb(0xFF8000) << QRgb(0x000000);
        QTest::newRow("dark red: its complement #3FFFFF") << QRgb(0xC00000) << QRgb(0x3FFFFF);
        QTest::newRow("green #3C8D2F: black (complement #C372D0, 1.3)") << QRgb(0x3C8D2F) << QRgb(0x000000);
    }

    void readableComplement()
    {
        QFETCH(QRgb, fill);
        QFETCH(QRgb, mark);
        // The expected mark is rebuilt with qRgb from its red, green and blue, so it is compared
        // as an opaque value.
        QCOMPARE(ToQRgb(ReadableComplementOf(Rgb(fill))), qRgb(qRed(mark), qGreen(mark), qBlue(mark)));
        QVERIFY(ContrastRatio(Rgb(fill), ReadableComplementOf(Rgb(fill))) >= ReadableRatio);
    }
};

// Neither test needs an application object.
QTEST_APPLESS_MAIN(tst_Contrast)
#include "tst_Contrast.moc"
