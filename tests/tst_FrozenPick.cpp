// Picking on a frozen screen (the Wayland route): where the picture's pixels lie under
// logical positions, the full-screen view with its lens and keys, and the main window
// fed by it.
#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "core/MessageBox.h"
#include "main/mainRGB.h"
#include "pick/FrozenPicker.h"
#include "pick/LiveLens.h"
#include "platform/FrozenScreen.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every pixel a colour of its own, so a pixel shows where it was taken from.
QImage Pattern(QSize size)
{
    // Red is x's low byte and green y's low byte. Blue packs x's high bits in its upper half and
    // y's in its lower half. Every pixel thus differs while both sides stay below 4096; for
    // example (300, 20) gives 44, 20, 0x10.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) << 4 | (y >> 8)) & 255));
    return image;
}

// The offscreen monitor (800 x 600 logical) frozen at 150 %.
TFrozenScreen ScaledMonitor()
{
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    // The 800 × 600 logical monitor gets an 1800 / 2 by ... no: 800 × 600 × 3 / 2 = 1200 × 900
    // picture pixels, 1.5 per logical unit.
    return { Pattern(monitor.size() * 3 / 2), monitor };
}

} // namespace

class tst_FrozenPick : public QObject, MainWindowFixture {
    Q_OBJECT

    FakeDesktop desktop;

    // Sends a left press and then a release with no buttons held at (3, 3) on the colour swatch.
    // In these tests that click starts a frozen pick.
    void ClickSwatch()
    {
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, QPointF(3, 3), w->lblColor->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->lblColor, &event);
        }
    }

    // Keeps red, green and blue and drops the alpha.
    static TRGBColor RgbOf(QRgb c) { return { std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)) }; }

private slots:
    // Every helper here dereferences the primary screen, so the run stops early if there is none.
    void initTestCase() { QVERIFY(QGuiApplication::primaryScreen()); }

    // The picture is the logical size times the scale, and its corner lies at the origin. Each row
    // gives a logical point and the picture pixel that must lie under it.
    void pixelUnderALogicalPoint_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPoint>("origin"); // the picture's corner on the desktop, logical
        QTest::addColumn<QPointF>("logical");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("100 %") << 1.0 << QPoint(0, 0) << QPointF(10, 20) << QPoint(10, 20);
        QTest::newRow("100 %, inside the pixel") << 1.0 << QPoint(0, 0) << QPointF(10.99, 20.5) << QPoint(10, 20);
        QTest::newRow("200 %, whole") << 2.0 << QPoint(0, 0) << QPointF(800, 300) << QPoint(1600, 600);
        QTest::newRow("200 %, half") << 2.0 << QPoint(0, 0) << QPointF(800.5, 300.5) << QPoint(1601, 601);
        QTest::newRow("150 %, whole") << 1.5 << QPoint(0, 0) << QPointF(100, 100) << QPoint(150, 150);
        // 100.5 × 1.5 = 150.75 and 100.6 × 1.5 = 150.9, both inside pixel 150.
        QTest::newRow("150 %, inside the pixel") << 1.5 << QPoint(0, 0) << QPointF(100.5, 100.6) << QPoint(150, 150);
        // 100.7 × 1.5 = 151.05 and 101 × 1.5 = 151.5, both inside pixel 151.
        QTest::newRow("150 %, next pixel") << 1.5 << QPoint(0, 0) << QPointF(100.7, 101) << QPoint(151, 151);
        // X11 gives device pixels as exact fractions; the division must not round down.
        QTest::newRow("150 %, a device pixel's fraction")
            << 1.5 << QPoint(0, 0) << QPointF(1601 / 1.5, 1603 / 1.5) << QPoint(1601, 1603);
        // Positions are taken from the picture's corner, so logical −1920 is pixel 0.
        QTest::newRow("a desktop left of 0") << 1.0 << QPoint(-1920, 0) << QPointF(-1920, 0) << QPoint(0, 0);
        // Logical x 0 is 1920 units past the corner; at 200 % that is 3840, and y 5 is 10.
        QTest::newRow("a desktop left of 0, its primary") << 2.0 << QPoint(-1920, 0) << QPointF(0, 5) << QPoint(3840, 10);
    }

    void pixelUnderALogicalPoint()
    {
        QFETCH(qreal, scale);
        QFETCH(QPoint, origin);
        QFETCH(QPointF, logical);
        QFETCH(QPoint, pixel);
        const QSize size(3840, 1080);
        // The image is left unfilled, as only the mapping is checked.
        const TFrozenScreen screen { QImage((QSizeF(size) * scale).toSize(), QImage::Format_RGB32), QRect(origin, size) };
        QCOMPARE(screen.PixelAt(logical), pixel);
        // And back: the pixel's square holds the point.
        const QRectF square = screen.LogicalOf(QRect(pixel, QSize(1, 1)));
        // The tolerance of 1e-3 on each side absorbs the floating-point error of dividing by the
        // scale.
        QVERIFY(square.adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(logical));
    }

    void rectanglesBothWays()
    {
        const TFrozenScreen screen { QImage(1200, 900, QImage::Format_RGB32), QRect(0, 0, 800, 600) };
        QCOMPARE(screen.PixelsOf(QRect(0, 0, 800, 600)), QRect(0, 0, 1200, 900));
        QCOMPARE(screen.PixelsOf(QRect(1, 1, 1, 1)), QRect(1, 1, 2, 2)); // 1.5..3: pixels 1 and 2
        // Logical 2..4 is picture 3..6 at 1.5, so pixels 3, 4 and 5.
        QCOMPARE(screen.PixelsOf(QRect(2, 2, 2, 2)), QRect(3, 3, 3, 3));
        QCOMPARE(screen.LogicalOf(QRect(3, 3, 3, 3)), QRectF(2, 2, 2, 2));
    }

    void samplesAtThePictureEdge()
    {
        const TFrozenScreen screen { Pattern({ 100, 80 }), QRect(0, 0, 100, 80) };
        const QRgb outside = qRgb(128, 128, 128);
        // A 32 × 24 block puts the pointer's pixel at (16, 12). At the corner, the part of the
        // block off the picture is filled with the given outside colour.
        const TScreenSample corner = screen.SampleAt({ 0, 0 }, { 32, 24 }, outside);
        QVERIFY(corner.PointerOnScreen);
        QCOMPARE(corner.Block.pixel(16, 12), screen.Image.pixel(0, 0));
        QCOMPARE(corner.Block.pixel(15, 12), outside);
        QCOMPARE(corner.Block.pixel(31, 23), screen.Image.pixel(15, 11));
        const TScreenSample inside = screen.SampleAt({ 50, 40 }, { 32, 24 }, outside);
        // Around (50, 40) the block starts at 50 − 16, 40 − 12 = 34, 28.
        QCOMPARE(inside.Block, screen.Image.copy(34, 28, 32, 24));
        // x 100 is one past the last column, so the pointer is off the picture and even the centre
        // is the outside colour.
        const TScreenSample beyond = screen.SampleAt({ 100, 40 }, { 32, 24 }, outside);
        QVERIFY(!beyond.PointerOnScreen);
        QCOMPARE(beyond.Block.pixel(16, 12), outside);
        // Off the picture the value is all ones. Inside, red is the low byte and green the next,
        // with no alpha: qRgb(3, 4, 0) gives 0x0403.
        QCOMPARE(screen.PixelValue({ 100, 40 }), 0xFFFFFFFFu);
        QCOMPARE(screen.PixelValue({ 3, 4 }), 3u | (4u << 8));
    }

    void partOfTheDesktop()
    {
        // Two monitors side by side at 200 %; the right one's part.
        const TFrozenScreen desktop2 { Pattern({ 1600, 600 }), QRect(0, 0, 800, 300) };
        // The 400 logical units at 200 % become 800 × 600 picture pixels starting at picture x
        // 800. Positions in the part count from its own corner, so logical (401, 1) is (2, 2).
        const TFrozenScreen right = desktop2.Part(QRect(400, 0, 400, 300));
        QCOMPARE(right.Logical, QRect(400, 0, 400, 300));
        QCOMPARE(right.Image.size(), QSize(800, 600));
        QCOMPARE(right.Image.pixel(0, 0), desktop2.Image.pixel(800, 0));
        QCOMPARE(right.PixelAt(QPointF(401, 1)), QPoint(2, 2));
    }

    // Monitors at different scales, one picture at the largest: positions are each
    // monitor's own device pixels, colours the picture's.
    void mixedScales_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("shown");
        // 100 % primary at 0,0 (1920 x 1080), 200 % to its right; the picture at 200 %.
        QTest::newRow("100 %: the corner") << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("100 %: both picture pixels of one of its own") << QPoint(801, 1401) << QPoint(400, 700);
        QTest::newRow("100 %: its last pixel") << QPoint(3839, 2159) << QPoint(1919, 1079);
        QTest::newRow("200 %: at the picture's scale") << QPoint(3840, 0) << QPoint(3840, 0);
        QTest::newRow("200 %: inside") << QPoint(4801, 541) << QPoint(4801, 541);
    }

    void mixedScales()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, shown);
        // The picture is at 200 % throughout, twice its 2880 × 1080 logical size. The outputs say
        // the first 1920 logical units are shown at 100 % and the rest at 200 %.
        TFrozenScreen picture { Pattern({ 5760, 2160 }), QRect(0, 0, 2880, 1080) };
        picture.Outputs = { { QRect(0, 0, 1920, 1080), 1.0 }, { QRect(1920, 0, 960, 1080), 2.0 } };
        // On the 100 % monitor the picture pixel is halved, so (801, 1401) becomes (400, 700). On
        // the 200 % monitor it comes back unchanged.
        QCOMPARE(picture.OutputPixelAt(pixel), shown);
        const TScreenSample sample = picture.SampleAt(pixel, { 32, 24 }, qRgb(0, 0, 0));
        QCOMPARE(sample.Pointer, shown);
        // Only the position reported changes; the colour is still the picture's pixel.
        QCOMPARE(sample.Block.pixel(16, 12), picture.Image.pixel(pixel));
    }

    // The measuring window's monitor, at 100 % beside one at 200 %: its part comes back in
    // its own pixels, one per block of the picture, and measures as such.
    void partAtItsOwnScale()
    {
        TFrozenScreen picture { Pattern({ 5760, 2160 }), QRect(0, 0, 2880, 1080) };
        picture.Outputs = { { QRect(0, 0, 1920, 1080), 1.0 }, { QRect(1920, 0, 960, 1080), 2.0 } };
        // The part for the 100 % monitor is shrunk to 1920 × 1080, one pixel for each 2 × 2 block,
        // and ScaleX becomes 1.
        const TFrozenScreen primary = picture.Part(QRect(0, 0, 1920, 1080));
        QCOMPARE(primary.Image.size(), QSize(1920, 1080));
        QCOMPARE(primary.ScaleX(), 1.0);
        for (const QPoint own : { QPoint(0, 0), QPoint(400, 700), QPoint(1919, 1079) }) {
            const QRect block(own * 2, QSize(2, 2));
            // The centre of each own pixel, own + 0.5, falls inside its 2 × 2 block of the
            // picture.
            QVERIFY(block.contains(picture.PixelAt(QPointF(own) + QPointF(0.5, 0.5))));
            // Each shrunk pixel equals the top-left pixel of its block.
            QCOMPARE(primary.Image.pixel(own), picture.Image.pixel(block.topLeft()));
        }
        QCOMPARE(primary.PixelAt(QPointF(400.5, 700.5)), QPoint(400, 700));
        const TFrozenScreen right = picture.Part(QRect(1920, 0, 960, 1080));
        // 960 logical units at 200 % stay 1920 × 2160.
        QCOMPARE(right.Image.size(), QSize(1920, 2160)); // already at its own scale
    }

    void pickerFollowsPointerAndKeys()
    {
        TFrozenPicker picker(ScaledMonitor());
        QSignalSpy moved(&picker, &TFrozenPicker::Moved);
        QSignalSpy picked(&picker, &TFrozenPicker::Picked);
        // The offscreen platform has one monitor, so one view is made.
        picker.Show(QPointF(400, 300));
        QCOMPARE(picker.Views().size(), 1);
        TFrozenView* view = picker.Views().first();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        picker.PointerAt(QPointF(400, 300));
        // 400 × 1.5 = 600 and 300 × 1.5 = 450.
        QCOMPARE(picker.Pixel(), QPoint(600, 450));
        QCOMPARE(moved.last()[0].toPoint(), QPoint(600, 450));

        // The lens: the enlarged surroundings, the crosshair, and the colour's text.
        const QImage& picture = picker.Screen().Image;
        // The lens text is "#" and six upper-case hex digits of the pixel's colour, without alpha.
        QCOMPARE(
            picker.LensText(), QStringLiteral("#%1").arg(picture.pixel(600, 450) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
        // The first and last lens pixels checked show the 32 × 24 block around the picked pixel,
        // from (−16, −12) to (+15, +11).
        QCOMPARE(picker.Lens().pixel(1, 1), picture.pixel(600 - 16, 450 - 12));
        QCOMPARE(picker.Lens().pixel(127, 95), picture.pixel(600 + 15, 450 + 11));

        picker.PointerAt(QPointF(100.5, 100.7));
        QCOMPARE(picker.Pixel(), QPoint(150, 151));
        // An arrow moves one picture pixel; with Shift the move is ten, so 151 becomes 161.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(picker.Pixel(), QPoint(151, 151));
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(picker.Pixel(), QPoint(151, 161));
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(picker.Pixel(), QPoint(150, 160));
        // A press where the pointer already was keeps what the keys did.
        picker.PointerAt(QPointF(100.5, 100.7));
        // The same point would map to (150, 151), but the nudged (150, 160) is kept.
        QCOMPARE(picker.Pixel(), QPoint(150, 160));
        // The keys stop at the picture's edge.
        picker.PointerAt(QPointF(0, 0));
        QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
        // Shift+Left would reach −10; the pixel stays at 0.
        QCOMPARE(picker.Pixel(), QPoint(0, 0));

        // Return picks the current pixel. The views close later, hence QTRY_VERIFY.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked[0][0].toPoint(), QPoint(0, 0));
        QTRY_VERIFY(picker.Views().isEmpty());
        const qsizetype moves = moved.size();
        picker.PointerAt(QPointF(10, 10)); // over: nothing moves any more
        QCOMPARE(moved.size(), moves);
    }

    void clickPicksThePixelUnderThePointer()
    {
        TFrozenPicker picker(ScaledMonitor());
        QSignalSpy picked(&picker, &TFrozenPicker::Picked);
        picker.Show(QPointF(400, 300));
        TFrozenView* view = picker.Views().first();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // View point (201, 33) times 1.5 is (301.5, 49.5), inside pixel (301, 49), and the left
        // press picks it at once.
        QTest::mouseMove(view, QPoint(201, 33));
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(201, 33));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked[0][0].toPoint(), QPoint(301, 49));
    }

    // Started where the pointer's place is not known yet (a Wayland desktop tells it
    // as the pointer enters the view): no crosshair to pick at, the keys wait for it.
    void noPickBeforeThePointerShows()
    {
        TFrozenPicker picker(ScaledMonitor());
        QSignalSpy moved(&picker, &TFrozenPicker::Moved);
        QSignalSpy picked(&picker, &TFrozenPicker::Picked);
        // With no starting position there is no current pixel, so Nudge and Pick below do nothing.
        picker.Show(std::nullopt);
        // (Before any event: the offscreen platform soon tells the view a pointer entered.)
        picker.Nudge(QPoint(1, 0));
        picker.Pick();
        QCOMPARE(moved.size(), 0);
        QCOMPARE(picked.size(), 0);
        QCOMPARE(picker.Views().size(), 1);
        picker.PointerAt(QPointF(100.5, 100.7));
        picker.Nudge(QPoint(1, 0));
        picker.Pick();
        QCOMPARE(picked.size(), 1);
        // (100.5, 100.7) maps to (150, 151), and one step right gives (151, 151).
        QCOMPARE(picked[0][0].toPoint(), QPoint(151, 151));
    }

    void givingUp_data()
    {
        // 0 is Esc, 1 the right button, 2 the desktop closing the view, and 3 the middle button.
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << 0;
        QTest::newRow("right button") << 1;
        QTest::newRow("closed by the desktop") << 2;
        QTest::newRow("middle button") << 3;
    }

    void givingUp()
    {
        QFETCH(int, how);
        TFrozenPicker picker(ScaledMonitor());
        QSignalSpy picked(&picker, &TFrozenPicker::Picked);
        QSignalSpy cancelled(&picker, &TFrozenPicker::Cancelled);
        picker.Show(QPointF(400, 300));
        TFrozenView* view = picker.Views().first();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        if (how == 1)
            QTest::mousePress(view, Qt::RightButton, {}, QPoint(10, 10));
        else if (how == 3)
            QTest::mousePress(view, Qt::MiddleButton, {}, QPoint(10, 10));
        else if (how == 2)
            view->close();
        else
            QTest::keyClick(view, Qt::Key_Escape);
        // Every way of giving up emits Cancelled once and never Picked.
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(picked.size(), 0);
        QTRY_VERIFY(picker.Views().isEmpty());
    }

    // The live lens (X11): the left button picks, the right and the middle give up.
    void liveLensButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("picks");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false;
    }

    void liveLensButtons()
    {
        QFETCH(int, button);
        QFETCH(bool, picks);
        TLiveLens lens;
        QSignalSpy picked(&lens, &TLiveLens::Picked);
        QSignalSpy givenUp(&lens, &TLiveLens::GivenUp);
        // The resize makes sure the press at (10, 10) lands inside the lens.
        lens.resize(100, 100);
        QTest::mousePress(&lens, Qt::MouseButton(button), {}, QPoint(10, 10));
        QCOMPARE(picked.size(), picks ? 1 : 0);
        QCOMPARE(givenUp.size(), picks ? 0 : 1);
    }

    // Each main-window test gets a fresh desktop that cannot read live and whose freeze returns
    // the 150 % picture. A new main window is built on it and shown.
    void init()
    {
        desktop = FakeDesktop(QGuiApplication::primaryScreen()->geometry().size());
        desktop.Live = false;
        desktop.FreezeAnswer.Screen = ScaledMonitor();
        NewMainWindow(desktop);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup() { DeleteMainWindow(); }

    void mainWindowFollowsAndStores()
    {
        // One click asks for exactly one frozen screen.
        ClickSwatch();
        QCOMPARE(desktop.FreezeRequests, 1);
        TFrozenPicker* picker = w->FrozenPicker();
        QVERIFY(picker);
        QVERIFY(!w->Picking()); // nothing is read live
        const QImage& picture = picker->Screen().Image;

        picker->PointerAt(QPointF(100, 200)); // pixel 150, 300
        QCOMPARE(CurrentColor, RgbOf(picture.pixel(150, 300)));
        // The label shows the picture pixel, 100 × 1.5 and 200 × 1.5.
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X:150 ,Y:300 "));
        // The zoom bitmap starts at the same block corner as the lens, (134, 288).
        QCOMPARE(w->ZoomBitmap().pixel(0, 0), picture.pixel(150 - 16, 300 - 12));
        QCOMPARE(w->NextSlot(), 0); // moves store nothing

        picker->Pick();
        // A pick stores the colour in slot 0, so the next free slot becomes 1.
        QCOMPARE(w->NextSlot(), 1);
        QCOMPARE(w->History()[0], RgbOf(picture.pixel(150, 300)));
        QTRY_VERIFY(!w->FrozenPicker());
        // A second click starts a new pick.
        ClickSwatch();
        QCOMPARE(desktop.FreezeRequests, 2);
        QVERIFY(w->FrozenPicker());
    }

    void mainWindowGivenUpComesBack()
    {
        // The colour, text, zoom and position from before the pick are saved, so the test can show
        // that Cancel restores each of them.
        const QString web = w->edtHC->text();
        const TRGBColor colour = CurrentColor;
        const QImage zoom = w->ZoomBitmap();
        const QString position = w->lblMousePos->text();
        ClickSwatch();
        TFrozenPicker* picker = w->FrozenPicker();
        picker->PointerAt(QPointF(300, 20));
        // A move changes the current colour during the pick; Cancel must put it back.
        QVERIFY(CurrentColor != colour);
        picker->Cancel();
        QCOMPARE(CurrentColor, colour);
        QCOMPARE(w->edtHC->text(), web);
        QCOMPARE(w->ZoomBitmap(), zoom);
        QCOMPARE(w->lblMousePos->text(), position);
        QCOMPARE(w->NextSlot(), 0);
    }

    void noPictureSaysWhy()
    {
        // The answer is emptied first so that it carries only an error and no picture.
        desktop.FreezeAnswer = {};
        desktop.FreezeAnswer.Error = QStringLiteral("无法截取屏幕：桌面拒绝了截屏请求。");
        QStringList messages;
        // The sink collects each message box text instead of showing a dialog, and answers with
        // button 1.
        SetMessageBoxSink([&](const QString& text, TMsgDlgType, unsigned) {
            messages << text;
            return 1;
        });
        const TRGBColor colour = CurrentColor;
        ClickSwatch();
        // Clearing the sink here keeps later boxes from reaching a lambda whose captured list goes
        // out of scope.
        SetMessageBoxSink({});
        QCOMPARE(messages, QStringList { desktop.FreezeAnswer.Error });
        QVERIFY(!w->FrozenPicker());
        QCOMPARE(CurrentColor, colour);
    }
};

// The views and the main window are widgets, so the test runs with a full application.
QTEST_MAIN(tst_FrozenPick)

#include "tst_FrozenPick.moc"
