// The eyedropper on its own, over an in-memory desktop: what each way of picking reads,
// and how a pick ends, without the main window.
#include "FakeDesktop.h"
#include "color/ColorForms.h"
#include "pick/Eyedropper.h"
#include "pick/FrozenPicker.h"
#include "platform/FrozenScreen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

Q_DECLARE_METATYPE(TEyedropper::TOutcome)

namespace {

// Every pixel a colour of its own, so a sample shows where it was read.
QImage Pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
    return image;
}

} // namespace

class tst_Eyedropper : public QObject {
    Q_OBJECT

    FakeDesktop desktop;
    // What one pick said, in order: "started", "sample X,Y #RRGGBB", "picked" ...
    QStringList said;

    void Listen(TEyedropper& dropper)
    {
        connect(&dropper, &TEyedropper::Started, this, [this] { said << QStringLiteral("started"); });
        connect(&dropper, &TEyedropper::Sampled, this, [this](const TScreenSample& sample, TColor colour) {
            said << QStringLiteral("sample %1,%2 %3")
                        .arg(sample.Pointer.x())
                        .arg(sample.Pointer.y())
                        .arg(colour == InvalidColor ? QStringLiteral("none") : QString::number(colour, 16));
        });
        connect(&dropper, &TEyedropper::Finished, this, [this](TEyedropper::TOutcome outcome) {
            said << (outcome == TEyedropper::TOutcome::Picked   ? QStringLiteral("picked")
                    : outcome == TEyedropper::TOutcome::GivenUp ? QStringLiteral("given up")
                                                                : QStringLiteral("unreadable"));
        });
        connect(&dropper, &TEyedropper::Failed, this, [this](const QString& message) { said << "failed: " + message; });
    }

    static QString Hex(int x, int y) { return QString::number(FromQRgb(qRgb(x & 255, y & 255, (x + y) & 255)), 16); }

private slots:
    void init()
    {
        desktop = FakeDesktop(QSize(400, 300));
        desktop.Screen = Pattern(QSize(400, 300));
        said.clear();
    }

    // A drag: the samples follow the pointer from the press on; the release picks.
    void drag()
    {
        TEyedropper dropper(desktop);
        Listen(dropper);
        dropper.Move(); // no press: nothing read
        QVERIFY(said.isEmpty());
        desktop.Pointer = { 10, 20 };
        dropper.Press();
        QVERIFY(dropper.Dragging());
        dropper.Move();
        desktop.Pointer = { 399, 299 };
        dropper.Move();
        desktop.Pointer = { 400, 120 }; // past the right edge
        dropper.Move();
        dropper.Release();
        QVERIFY(!dropper.Dragging());
        QCOMPARE(said,
            QStringList({ "started", "sample 10,20 " + Hex(10, 20), "sample 399,299 " + Hex(399, 299), "sample 400,120 none",
                "picked" }));
    }

    // The block read is the one asked for, centred on the pointer's pixel.
    void sampleBlock()
    {
        TEyedropper dropper(desktop);
        TScreenSample last;
        connect(&dropper, &TEyedropper::Sampled, this, [&](const TScreenSample& sample, TColor) { last = sample; });
        desktop.Pointer = { 100, 50 };
        dropper.Press();
        dropper.Move();
        QCOMPARE(last.Block.size(), QSize(32, 24));
        QCOMPARE(last.Block.pixel(16, 12), desktop.Screen.pixel(100, 50));
        QCOMPARE(last.Block.pixel(0, 0), desktop.Screen.pixel(100 - 16, 50 - 12));
        QCOMPARE(dropper.ColorOf(last), FromQRgb(desktop.Screen.pixel(100, 50)));
    }

    // A display that lets nothing be read: no sample, and the release says so.
    void refusedReads()
    {
        desktop.RefuseReads = true;
        TEyedropper dropper(desktop);
        Listen(dropper);
        dropper.Press();
        dropper.Move();
        dropper.Release();
        QCOMPARE(said, QStringList({ "started", "unreadable" }));
    }

    void nudge_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("left") << int(Qt::Key_Left) << false << QPoint(99, 50);
        QTest::newRow("right, Shift") << int(Qt::Key_Right) << true << QPoint(110, 50);
        QTest::newRow("up") << int(Qt::Key_Up) << false << QPoint(100, 49);
        QTest::newRow("down, Shift") << int(Qt::Key_Down) << true << QPoint(100, 60);
    }

    // The arrow keys move the pointer by device pixels during a drag, and read there.
    void nudge()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QPoint, to);
        TEyedropper dropper(desktop);
        Listen(dropper);
        desktop.Pointer = { 100, 50 };
        const QKeyEvent press(QEvent::KeyPress, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!dropper.Nudge(press)); // not picking: the key is not ours
        QCOMPARE(desktop.Pointer, QPoint(100, 50));
        dropper.Press();
        QVERIFY(dropper.Nudge(press));
        QCOMPARE(desktop.Pointer, to);
        QVERIFY(!dropper.Nudge(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier)));
        QCOMPARE(said, QStringList({ "started", QStringLiteral("sample %1,%2 ").arg(to.x()).arg(to.y()) + Hex(to.x(), to.y()) }));
    }

    // Where the screen is not read live, a click freezes it and the pick is made in the
    // frozen view; it ends picked or given up, and a second click starts a new one.
    void frozen_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("picked") << true;
        QTest::newRow("given up") << false;
    }

    void frozen()
    {
        QFETCH(bool, keep);
        const QRect monitor = QGuiApplication::primaryScreen()->geometry();
        desktop = FakeDesktop(monitor.size());
        desktop.Live = false;
        desktop.FreezeAnswer.Screen = { Pattern(monitor.size()), monitor };
        TEyedropper dropper(desktop);
        Listen(dropper);
        dropper.Press();
        QVERIFY(!dropper.Dragging()); // nothing is read live
        QCOMPARE(desktop.FreezeRequests, 0);
        dropper.Release();
        QCOMPARE(desktop.FreezeRequests, 1);
        TFrozenPicker* picker = dropper.FrozenPicker();
        QVERIFY(picker);
        dropper.StartFrozen(); // one at a time
        QCOMPARE(desktop.FreezeRequests, 1);
        QCOMPARE(said.value(0), QStringLiteral("started"));
        said.clear(); // and the view's first position, which is no pick
        picker->PointerAt(QPointF(30, 40));
        if (keep)
            picker->Pick();
        else
            picker->Cancel();
        QCOMPARE(said, QStringList({ "sample 30,40 " + Hex(30, 40), keep ? "picked" : "given up" }));
        QTRY_VERIFY(!dropper.FrozenPicker());
        dropper.Press();
        dropper.Release();
        QCOMPARE(desktop.FreezeRequests, 2);
        QVERIFY(dropper.FrozenPicker());
    }

    // The wheel over the frozen view zooms the lens and the samples; 5 x 5 averages.
    void frozenZoomAndSampleSize()
    {
        const QRect monitor = QGuiApplication::primaryScreen()->geometry();
        desktop = FakeDesktop(monitor.size());
        desktop.Live = false;
        desktop.FreezeAnswer.Screen = { Pattern(monitor.size()), monitor };
        TEyedropper dropper(desktop);
        TScreenSample last;
        TColor colour = 0;
        connect(&dropper, &TEyedropper::Sampled, this, [&](const TScreenSample& sample, TColor c) {
            last = sample;
            colour = c;
        });
        dropper.StartFrozen();
        TFrozenPicker* picker = dropper.FrozenPicker();
        QVERIFY(picker && !picker->Views().isEmpty());
        picker->PointerAt(QPointF(100, 50));
        QCOMPARE(last.Block.size(), QSize(32, 24));
        QWheelEvent wheel(
            QPointF(100, 50), QPointF(100, 50), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker->Views().first(), &wheel);
        QCOMPARE(dropper.Zoom(), 16);
        QCOMPARE(last.Block.size(), QSize(8, 6)); // read again at once
        QCOMPARE(picker->Lens().pixel(0, 0), desktop.FreezeAnswer.Screen.Image.pixel(100 - 4, 50 - 3));
        dropper.SetSampleSize(5);
        // The pattern's mean over x 98..102, y 48..52 is its centre pixel.
        QCOMPARE(colour, FromQRgb(desktop.FreezeAnswer.Screen.Image.pixel(100, 50)));
        QCOMPARE(picker->LensText(), WebForm(FromTColor(colour)));
        dropper.GiveUp();
        QTRY_VERIFY(!dropper.FrozenPicker());
    }

    // The desktop's questions about the screenshot belong to the window that picks.
    void frozenScreenAskedForTheWindow()
    {
        desktop.Live = false;
        desktop.FreezeAnswer.Error = QStringLiteral("no portal");
        QWidget window;
        auto* dropper = new TEyedropper(desktop, &window);
        dropper->StartFrozen();
        QCOMPARE(desktop.FreezeContext, &window);
    }

    // No frozen screen to be had: the reason, and no pick under way.
    void freezeFails()
    {
        desktop.Live = false;
        desktop.FreezeAnswer.Error = QStringLiteral("no portal");
        TEyedropper dropper(desktop);
        Listen(dropper);
        dropper.Press();
        dropper.Release();
        QCOMPARE(said, QStringList({ "failed: no portal" }));
        QVERIFY(!dropper.Freezing());
        QVERIFY(!dropper.FrozenPicker());
    }
};

QTEST_MAIN(tst_Eyedropper)
#include "tst_Eyedropper.moc"
