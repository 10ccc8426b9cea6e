/*
 * Qt Test suite for the screen-measuring window that the main window opens. It first checks the
 * pure helpers Distance and InvertLine from MeasureRules, then drives TfrmDisplay against a
 * FakeDesktop whose screen picture, primary size, scale ratio, live or still-picture mode and
 * freeze answer stand in for the real desktop. init resets that desktop and builds a fresh main
 * window before every test, and cleanup deletes it again. Each test opens the measuring window by
 * clicking the main window's button, then reads its four position and result labels, its canvas,
 * its snapshot and its magnifier bitmap.
 */
#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "core/MessageBox.h"
#include "core/TintoraApplication.h"
#include "main/mainRGB.h"
#include "measure/Display.h"
#include "measure/MeasureRules.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace MeasureRules;

// One test object runs every slot, so the desktop member carries over from test to test; init
// writes back the fields the tests change before each main window is built.
class tst_Measure : public QObject, MainWindowFixture {
    Q_OBJECT

    FakeDesktop desktop { QSize(400, 300) };

    static QImage Pattern(QSize size)
    {
        // Every channel differs from its neighbour's, so an XOR with 0x00FFFFFF changes each pixel
        // and two regions of the picture rarely match by chance.
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x & 255, y & 255, (x * 7 + y) & 255));
        return image;
    }

    TfrmDisplay* Open()
    {
        // With a live desktop the window exists as soon as the click returns; with a still-picture
        // desktop frmDisplay stays null until the picture arrives, so frozenByTheDesktop waits for
        // it instead of calling Open.
        w->bsSkinButton11->click();
        return w->frmDisplay;
    }

    static QStringList Labels(const TfrmDisplay* d)
    {
        // The order is current position, start, end and result, and the comparisons in every test
        // depend on it.
        return { d->lblCurPos->text(), d->lblStartPos->text(), d->lblEndPos->text(), d->lblResult->text() };
    }

private slots:
    void initTestCase() { FailOnErrors(); }

    void init()
    {
        desktop.Screen = Pattern(QSize(400, 300));
        desktop.Primary = QSize(400, 300);
        desktop.Live = true;
        desktop.FreezeAnswer = {};
        desktop.FreezeRequests = 0;
        NewMainWindow(desktop);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup()
    {
        DeleteMainWindow(); // the measuring window with it
    }

    void distance_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("pixels");
        QTest::newRow("same point") << QPoint(10, 10) << QPoint(10, 10) << 0;
        // The expected values are the rounded diagonal of the inclusive box. For example, 10 to 20
        // spans 11 pixels, and the 4 by 5 row gives sqrt(16+25)=6.4, which rounds to 6. The same
        // point is the only case that gives 0 rather than the 1 that a 1 by 1 box would give.
        QTest::newRow("horizontal counts both ends") << QPoint(10, 10) << QPoint(20, 10) << 11;
        QTest::newRow("vertical") << QPoint(10, 10) << QPoint(10, 15) << 6;
        QTest::newRow("4 by 5") << QPoint(10, 10) << QPoint(13, 14) << 6;
        // sqrt(4+4)=2.83 rounds up to 3, so the result is rounded to the nearest pixel, not
        // truncated.
        QTest::newRow("2 by 2") << QPoint(5, 5) << QPoint(6, 6) << 3;
        QTest::newRow("long diagonal") << QPoint(0, 0) << QPoint(99, 99) << 141;
        QTest::newRow("leftwards") << QPoint(20, 10) << QPoint(10, 10) << 11;
        QTest::newRow("up and left") << QPoint(13, 14) << QPoint(10, 10) << 6;
        QTest::newRow("across the origin") << QPoint(-5, 3) << QPoint(5, -3) << 13; // 11 by 7
    }

    void distance()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, pixels);
        QCOMPARE(Distance(from, to), pixels);
    }

    // Drawn and drawn again, a rubber line leaves every pixel as it was.
    void rubberLineRestores_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("touched");
        QTest::newRow("slanted") << QPoint(10, 10) << QPoint(50, 33) << 40;
        QTest::newRow("backwards, steep") << QPoint(50, 60) << QPoint(45, 2) << 58;
        QTest::newRow("left column") << QPoint(0, 0) << QPoint(0, 50) << 50;
        QTest::newRow("top row") << QPoint(70, 0) << QPoint(0, 0) << 70;
        // The x axis runs 90 to 150 on a 100-wide image, so only columns 90 to 99 are inverted;
        // pixels past the edge are skipped and cost nothing.
        QTest::newRow("leaving the image") << QPoint(90, 50) << QPoint(150, 70) << 10;
        QTest::newRow("a point") << QPoint(5, 5) << QPoint(5, 5) << 0;
    }

    void rubberLineRestores()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, touched);
        const QImage before = Pattern(QSize(100, 80));
        QImage canvas = before;
        InvertLine(canvas, from, to);
        int changed = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                changed += canvas.pixel(x, y) != before.pixel(x, y);
        QCOMPARE(changed, touched);
        if (touched > 0)
            QCOMPARE(canvas.pixel(from), before.pixel(from) ^ 0x00FFFFFFu); // the start is drawn
        InvertLine(canvas, from, to);
        QCOMPARE(canvas, before);
    }

    // The main window leaves, the primary screen is frozen as it was, the window covers it.
    void opens()
    {
        TfrmDisplay* display = Open();
        QVERIFY(display);
        QVERIFY(!w->isVisible());
        QVERIFY(display->isVisible());
        QCOMPARE(display->geometry(), QRect(0, 0, 400, 300));
        QVERIFY(display->SnapshotReady());
        QCOMPARE(display->Snapshot(), desktop.Screen);
        QCOMPARE(display->lblScreen->text(), QStringLiteral("当前屏幕分辨率：400 × 300"));
        QCOMPARE(display->lblScreen->palette().color(QPalette::WindowText), QColor(128, 128, 0));
        QCOMPARE(Labels(display), QStringList({ "(0,0)", "(0,0)", "(0,0)", "0" }));
        // Before any move the magnifier centres on (0,0), so its top-left shows ground left of and
        // above the screen, painted in the magnifier's own colour.
        QCOMPARE(display->ZoomBitmap().pixel(0, 0), qRgb(246, 247, 251));
        QCOMPARE(display->cursor().shape(), Qt::CrossCursor);
    }

    void measuring()
    {
        TfrmDisplay* d = Open();
        // A press alone changes no label; moves without a button only follow the pointer.
        QTest::mousePress(d, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(Labels(d), QStringList({ "(0,0)", "(0,0)", "(0,0)", "0" }));
        QTest::mouseRelease(d, Qt::RightButton, {}, QPoint(10, 10));
        QMouseEvent move(
            QEvent::MouseMove, QPointF(30, 40), d->mapToGlobal(QPointF(30, 40)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d, &move);
        QCOMPARE(Labels(d), QStringList({ "(30,40)", "(10,10)", "(0,0)", "0" }));

        // Any button measures.
        QTest::mousePress(d, Qt::MiddleButton, {}, QPoint(10, 10));
        d->FormMouseMove(QPoint(20, 10));
        QCOMPARE(Labels(d), QStringList({ "(20,10)", "(10,10)", "(20,10)", "11" }));
        d->FormMouseMove(QPoint(13, 14));
        QCOMPARE(Labels(d), QStringList({ "(13,14)", "(10,10)", "(13,14)", "6" }));
        d->FormMouseUp();
        // After the release the line and the labels stay.
        d->FormMouseMove(QPoint(200, 100));
        QCOMPARE(Labels(d), QStringList({ "(200,100)", "(10,10)", "(13,14)", "6" }));
        QVERIFY(d->Canvas() != d->Snapshot());
        QCOMPARE(d->Canvas().pixel(10, 10), d->Snapshot().pixel(10, 10) ^ 0x00FFFFFFu);
        // The next press erases it.
        d->FormMouseDown(QPoint(0, 0));
        // The new press inverts the old line again before it starts, so the canvas matches the
        // snapshot pixel for pixel.
        QCOMPARE(d->Canvas(), d->Snapshot());
    }

    void magnifier()
    {
        TfrmDisplay* d = Open();
        d->FormMouseMove(QPoint(300, 200));
        const QImage& zoom = d->ZoomBitmap();
        // The magnifier covers 32 by 24 screen pixels at 4 times the size. Zoom (0,0) maps to
        // screen (284,188) and zoom (127,95) maps to screen (315,211).
        QCOMPARE(zoom.size(), QSize(128, 96));
        QCOMPARE(zoom.pixel(0, 0), desktop.Screen.pixel(300 - 16, 200 - 12));
        QCOMPARE(zoom.pixel(127, 95), desktop.Screen.pixel(300 + 15, 200 + 11));
        QCOMPARE(zoom.pixel(64, 40), qRgb(0, 0, 0)); // the crosshair's vertical bar
        QCOMPARE(zoom.pixel(56, 48), qRgb(0, 0, 0)); // and its horizontal one
        QCOMPARE(zoom.pixel(67, 40), desktop.Screen.pixel(300, 200 - 2));
        // Near the edge the part beyond the screen is the magnifier's own colour.
        d->FormMouseMove(QPoint(398, 298));
        // Zoom (127,95) maps to screen (413,309), which lies outside the 400 by 300 screen.
        QCOMPARE(d->ZoomBitmap().pixel(127, 95), qRgb(246, 247, 251));

        // Beside the ruler panel the magnifier shows the panel, as the window does,
        // not the snapshot under it; right of the panel's edge, the snapshot.
        desktop.Screen.fill(qRgb(255, 0, 255));
        // The window is closed and opened again so that its new snapshot is the magenta-filled
        // screen.
        QTest::mouseClick(d->bsSkinButton1, Qt::LeftButton);
        d = Open();
        const QRect panel = d->sepRuler->geometry();
        // With the pointer 8 past the panel's edge, zoom columns 0 to 31 show the 8 screen columns
        // just inside the panel. Zoom row 0 is screen row 60-12=48, which is why the grab takes
        // row 48.
        d->FormMouseMove(QPoint(panel.right() + 1 + 8, 60));
        const QImage shown = d->grab(QRect(panel.right() + 1 - 8, 48, 8, 1)).toImage();
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(QColor(d->ZoomBitmap().pixel(x * 4, 0)), QColor(shown.pixel(x, 0)));
            QVERIFY(d->ZoomBitmap().pixel(x * 4, 0) != qRgb(255, 0, 255));
        }
        // Zoom column 33 falls in screen column 8 from the left of the region, the first column
        // right of the panel, so it shows the magenta snapshot.
        QCOMPARE(d->ZoomBitmap().pixel(8 * 4 + 1, 0), qRgb(255, 0, 255));
    }

    // On a screen scaled 200 % the window covers the monitor's 600 x 400 logical pixels,
    // while the copy, the positions and the distances are its 1200 x 800 device pixels.
    void devicePixelsOnAScaledScreen()
    {
        desktop.Screen = Pattern(QSize(1200, 800));
        desktop.Primary = QSize(600, 400);
        desktop.Ratio = 2;
        TfrmDisplay* d = Open();
        // Geometry stays in logical pixels, while Snapshot and the labels below are in device
        // pixels.
        QCOMPARE(d->geometry(), QRect(0, 0, 600, 400));
        QCOMPARE(d->Snapshot(), desktop.Screen);
        QCOMPARE(d->lblScreen->text(), QStringLiteral("当前屏幕分辨率：1200 × 800"));
        const auto send = [d](QEvent::Type type, QPointF at) {
            QMouseEvent event(type, at, d->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(d, &event);
        };
        send(QEvent::MouseButtonPress, QPointF(300, 200));
        send(QEvent::MouseMove, QPointF(350.5, 200)); // half a logical pixel: one device pixel
        send(QEvent::MouseButtonRelease, QPointF(350.5, 200));
        // A press at logical (300,200) lands at device (600,400), and a move to 350.5 lands at
        // device 701. The inclusive width is 701-600+1=102.
        QCOMPARE(Labels(d), QStringList({ "(701,400)", "(600,400)", "(701,400)", "102" }));
        // The line is drawn into the device-pixel copy, one device pixel wide.
        QCOMPARE(d->Canvas().pixel(650, 400), d->Snapshot().pixel(650, 400) ^ 0x00FFFFFFu);
        // The row below the line is untouched, so the line is one device pixel wide rather than
        // the two a logical pixel would cover.
        QCOMPARE(d->Canvas().pixel(650, 401), d->Snapshot().pixel(650, 401));
        // The magnifier shows the device pixels around the pointer's device pixel.
        QCOMPARE(d->ZoomBitmap().pixel(0, 0), desktop.Screen.pixel(701 - 16, 400 - 12));
        QCOMPARE(d->ZoomBitmap().pixel(127, 95), desktop.Screen.pixel(701 + 15, 400 + 11));
    }

    void frozenByTheDesktop()
    {
        // A desktop that hands out only still pictures: the window waits for the
        // picture, then shows it one to one at the picture's own scale (150 % here).
        desktop.Live = false;
        // A 600 by 450 picture covering a 400 by 300 logical rect makes the scale 1.5.
        desktop.FreezeAnswer.Screen = { Pattern(QSize(600, 450)), QRect(0, 0, 400, 300) };
        w->bsSkinButton11->click();
        QVERIFY(!w->isVisible());
        QVERIFY(!w->frmDisplay); // nothing on the screen before the picture
        QTRY_VERIFY(w->frmDisplay && w->frmDisplay->isVisible());
        TfrmDisplay* d = w->frmDisplay;
        // The picture is asked for exactly once per opening.
        QCOMPARE(desktop.FreezeRequests, 1);
        QCOMPARE(d->Snapshot(), desktop.FreezeAnswer.Screen.Image);
        QCOMPARE(d->lblScreen->text(), QStringLiteral("当前屏幕分辨率：600 × 450"));
        const auto send = [d](QEvent::Type type, QPointF at) {
            QMouseEvent event(type, at, d->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(d, &event);
        };
        send(QEvent::MouseButtonPress, QPointF(300, 200));
        send(QEvent::MouseMove, QPointF(340, 200));
        send(QEvent::MouseButtonRelease, QPointF(340, 200));
        // Logical 300 and 340 at a scale of 1.5 become device 450 and 510. The inclusive width is
        // 61.
        QCOMPARE(Labels(d), QStringList({ "(510,300)", "(450,300)", "(510,300)", "61" }));
        QCOMPARE(d->Canvas().pixel(480, 300), d->Snapshot().pixel(480, 300) ^ 0x00FFFFFFu);
        d->bsSkinButton1->click();
        QVERIFY(w->isVisible());
    }

    void fractionsOfALogicalPixel()
    {
        // At 150 % device pixel 200 is logical 133.33. Qt rounds what it hands the widget
        // to 133 (device 199.5); the window's own event keeps the fraction.
        desktop.Live = false;
        desktop.FreezeAnswer.Screen = { Pattern(QSize(600, 450)), QRect(0, 0, 400, 300) };
        w->bsSkinButton11->click();
        QTRY_VERIFY(w->frmDisplay && w->frmDisplay->isVisible());
        QWindow* window = w->frmDisplay->windowHandle();
        // Events go to the QWindow rather than the widget, so the window's own handling sees the
        // unrounded logical position.
        const auto send = [window](QEvent::Type type, QPointF at) {
            QMouseEvent event(type, at, window->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window, &event);
        };
        send(QEvent::MouseButtonPress, QPointF(200 / 1.5, 301 / 1.5));
        send(QEvent::MouseMove, QPointF(203 / 1.5, 305 / 1.5));
        // Device (200,301) to (203,305) is the 4 by 5 case from the distance table, giving 6.
        // Rounding through logical 133 would instead have moved the start.
        QCOMPARE(Labels(w->frmDisplay), QStringList({ "(203,305)", "(200,301)", "(203,305)", "6" }));
    }

    void noPictureFromTheDesktop()
    {
        desktop.Live = false;
        desktop.FreezeAnswer.Error = QStringLiteral("无法截取屏幕：桌面的截屏服务没有回应。");
        QStringList messages;
        // The sink collects each message text and answers 1.
        SetMessageBoxSink([&](const QString& text, TMsgDlgType, unsigned) {
            messages << text;
            return 1;
        });
        w->bsSkinButton11->click();
        // QTRY waits because the desktop's answer arrives after the click returns.
        QTRY_COMPARE(messages, QStringList { desktop.FreezeAnswer.Error });
        SetMessageBoxSink({});
        QVERIFY(w->isVisible()); // back at once
        // No measuring window is created when the picture fails.
        QVERIFY(!w->frmDisplay);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("by");
        QTest::newRow("结束") << QStringLiteral("button");
        QTest::newRow("panel close") << QStringLiteral("panel");
        QTest::newRow("Esc") << QStringLiteral("escape");
    }

    void closing()
    {
        QFETCH(QString, by);
        QPointer<TfrmDisplay> first = Open();
        if (by == QLatin1String("panel"))
            first->sepRuler->CloseButton()->click();
        else if (by == QLatin1String("button"))
            first->bsSkinButton1->click();
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : first.data(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(!w->frmDisplay);
        // The closed window is deleted after the close rather than at once, so the QPointer is
        // polled until it clears.
        QTRY_VERIFY(!first); // discarded
        QPointer<TfrmDisplay> second = Open();
        QVERIFY(second && second->isVisible());
        // Asked again while it shows: the same window, to the front.
        w->show();
        // Opening while the window is showing hides the main window again and does not build a
        // second window.
        QCOMPARE(Open(), second.data());
        QVERIFY(!w->isVisible());
    }

    // Presses on the ruler panel (its caption, a label, the picture) start nothing; a
    // press beside it does.
    void pressesOnThePanelAreItsOwn_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("caption") << QStringLiteral("sepRuler");
        QTest::newRow("a label") << QStringLiteral("lblResult");
        QTest::newRow("the picture") << QStringLiteral("pbCaptureScreen");
    }

    void pressesOnThePanelAreItsOwn()
    {
        QFETCH(QString, target);
        TfrmDisplay* d = Open();
        auto* widget = d->findChild<QWidget*>(target);
        QVERIFY(widget);
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
        // A move is needed here, because a start point only reaches the label on a move.
        d->FormMouseMove(QPoint(310, 200)); // the labels show the start once it moves
        QCOMPARE(d->lblStartPos->text(), QStringLiteral("(0,0)"));
        QCOMPARE(d->Canvas(), d->Snapshot());
        // A press on the window itself, beside the panel, starts a line.
        QTest::mousePress(d, Qt::LeftButton, {}, QPoint(300, 200));
        d->FormMouseMove(QPoint(310, 200));
        QVERIFY(d->lblStartPos->text() != QStringLiteral("(0,0)"));
        QVERIFY(d->Canvas() != d->Snapshot());
    }

    void panelRolls()
    {
        TbsSkinExPanel* panel = Open()->sepRuler;
        QCOMPARE(panel->windowTitle(), QStringLiteral("测距"));
        panel->RollButton()->click();
        // Rolling up leaves only the caption. The second click gives back the 158-pixel height.
        QCOMPARE(panel->height(), TbsSkinExPanel::CaptionHeight);
        panel->RollButton()->click();
        QCOMPARE(panel->height(), 158);
    }
};

QTEST_MAIN(tst_Measure)
#include "tst_Measure.moc"
