/*
 * Checks the X11 Desktop against a real screen. A frameless Pattern window at the top-left asks to
 * stay on top and paints each pixel with red and green equal to its own coordinates, so every
 * expected colour can be worked out from a position. initTestCase creates the desktop and waits
 * until a read at (10, 20) returns the pattern, and every later slot relies on that. Off the 1920
 * x 1080 screen the tests expect, PixelAt gives 0xFFFFFFFF, CopyBlock gives the fill it was
 * passed, and Snapshot gives black.
 */
#include "platform/Desktop.h"

#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

// A window in the top-left corner whose pixel (x, y) has red x and green y.
class Pattern final : public QWidget {
public:
    Pattern()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        // At 200 x 100, x runs 0..199 and y runs 0..99, both inside a channel's 0..255 range, so
        // qRgb(x, y, 77) never clips.
        setGeometry(0, 0, 200, 100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Each pixel is set one by one and the image is drawn once, so screen pixel (150, 99) must
        // read exactly qRgb(150, 99, 77).
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                image.setPixel(x, y, qRgb(x, y, 77));
        QPainter(this).drawImage(0, 0, image);
    }
};

// Packs red into bits 0-7, green into 8-15 and blue into 16-23, leaving the top byte zero;
// Value(10, 20, 77) is 0x004D140A. This is the layout PixelAt's result is compared with.
std::uint32_t Value(int r, int g, int b) { return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16); }

} // namespace

class tst_X11Desktop : public QObject {
    Q_OBJECT

    std::unique_ptr<Desktop> desktop;
    // A member, so the pattern is shown once in initTestCase and stays up for every slot.
    Pattern pattern;

private slots:
    void initTestCase()
    {
        desktop = CreateDesktop();
        pattern.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pattern));
        // QTRY waits for the server's contents to catch up with the exposed window; (10, 20) lies
        // inside the pattern.
        QTRY_COMPARE(desktop->PixelAt({ 10, 20 }), Value(10, 20, 77));
    }

    void pixelReads_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<quint32>("value");
        QTest::newRow("origin") << QPoint(0, 0) << quint32(Value(0, 0, 77));
        QTest::newRow("inside") << QPoint(150, 99) << quint32(Value(150, 99, 77));
        // One pixel past each of the four edges gives the all-ones value, which no Value(...)
        // result can equal because Value leaves the top byte zero.
        QTest::newRow("left of the screen") << QPoint(-1, 5) << quint32(0xFFFFFFFFu);
        QTest::newRow("above the screen") << QPoint(5, -1) << quint32(0xFFFFFFFFu);
        QTest::newRow("right of the screen") << QPoint(1920, 5) << quint32(0xFFFFFFFFu);
        QTest::newRow("below the screen") << QPoint(5, 1080) << quint32(0xFFFFFFFFu);
    }

    void pixelReads()
    {
        QFETCH(QPoint, pos);
        QFETCH(quint32, value);
        QCOMPARE(desktop->PixelAt(pos), value);
    }

    void blockCopyPartlyOffScreen()
    {
        const QRgb outside = qRgb(128, 128, 128);
        // The block starts at (-16, -12), so columns 0..15 and rows 0..11 are off screen and take
        // the fill. Block pixel (16, 12) is screen (0, 0), and (31, 23) is screen (15, 11).
        const QImage block = desktop->CopyBlock({ -16, -12, 32, 24 }, outside);
        QCOMPARE(block.size(), QSize(32, 24));
        QCOMPARE(block.pixel(0, 0), outside);
        QCOMPARE(block.pixel(15, 23), outside);
        QCOMPARE(block.pixel(16, 12), qRgb(0, 0, 77));
        QCOMPARE(block.pixel(31, 23), qRgb(15, 11, 77));

        // This block spans 1910..1941 by 1070..1093 and so crosses the right and bottom edges; its
        // pixel (31, 23) is screen (1941, 1093). A block wholly off screen is all fill.
        const QImage corner = desktop->CopyBlock({ 1910, 1070, 32, 24 }, outside);
        QCOMPARE(corner.pixel(31, 23), outside);
        QCOMPARE(desktop->CopyBlock({ 5000, 5000, 4, 4 }, outside).pixel(0, 0), outside);
    }

    // The pointer from the server and the block around it, read together; the arrow
    // keys' nudge moves the pointer by device pixels.
    void sampleAroundThePointer()
    {
        // MovePointerBy is relative, so it is given the difference from the present position; QTRY
        // waits for the server to report the new one.
        desktop->MovePointerBy(QPoint(100, 50) - desktop->PointerPos());
        QTRY_COMPARE(desktop->PointerPos(), QPoint(100, 50));
        const TScreenSample sample = desktop->SampleAroundPointer(QSize(32, 24), qRgb(128, 128, 128));
        QCOMPARE(sample.Pointer, QPoint(100, 50));
        QVERIFY(sample.PointerOnScreen && !sample.Refused);
        QCOMPARE(sample.Block.pixel(16, 12), qRgb(100, 50, 77));
        // The 32 x 24 block is centred on the pointer at block (16, 12), so block (0, 0) is screen
        // (100 - 16, 50 - 12) = (84, 38).
        QCOMPARE(sample.Block.pixel(0, 0), qRgb(84, 38, 77));
        desktop->MovePointerBy(QPoint(3, -1));
        // After the nudge by (3, -1), screen (103, 49) sits under the centre; the fill is 0
        // because the block stays on screen.
        QTRY_COMPARE(desktop->SampleAroundPointer(QSize(32, 24), 0).Block.pixel(16, 12), qRgb(103, 49, 77));
    }

    void screenSizes()
    {
        QCOMPARE(desktop->PrimaryScreenSize(), QSize(1920, 1080));
        QCOMPARE(desktop->PrimaryScreenPixels(), QRect(0, 0, 1920, 1080));
        QCOMPARE(desktop->VirtualDesktop(), QRect(0, 0, 1920, 1080));
        QCOMPARE(desktop->WorkAreaNear(&pattern), QRect(0, 0, 1920, 1080));
    }

    // The whole-screen copy through shared memory holds exactly what the plain read
    // does, and a window hidden before the copy is gone from it.
    void snapshot()
    {
        const QRect screen(QPoint(0, 0), desktop->PrimaryScreenSize());
        const QImage shot = desktop->Snapshot(screen);
        QCOMPARE(shot.size(), screen.size());
        QCOMPARE(shot.pixel(150, 99), qRgb(150, 99, 77));
        // The whole shared-memory shot must equal the plain whole-screen copy, pixel for pixel.
        QCOMPARE(shot, desktop->CopyBlock(screen, qRgb(0, 0, 0)));
        // Past the screen's edge the copy is black.
        QCOMPARE(desktop->Snapshot(QRect(1910, 0, 20, 5)).pixel(15, 2), qRgb(0, 0, 0));

        QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        cover.setGeometry(0, 0, 60, 60);
        cover.setStyleSheet(QStringLiteral("background: #123456"));
        cover.show();
        // The 60 x 60 cover sits over the pattern, so (10, 10) turns to its colour once the server
        // has drawn it.
        QTRY_COMPARE(desktop->Snapshot(screen).pixel(10, 10), qRgb(0x12, 0x34, 0x56));
        cover.hide();
        desktop->Flush();
        QTRY_COMPARE(desktop->Snapshot(screen).pixel(10, 10), qRgb(10, 10, 77));
    }
};

QTEST_MAIN(tst_X11Desktop)
#include "tst_X11Desktop.moc"
