/*
 * Tests the pop-up track bar of the track editors in two fixtures. tst_PopupTrackBar runs on a
 * full main window built by MainWindowFixture over a FakeDesktop and checks the placement and
 * value rules, drags, the presses that close the pop-up, keys and the wheel. tst_TrackEditPopup
 * builds two bare TbsSkinTrackEdit editors on a plain parent widget to check the control alone.
 * Each fixture resets the fake work area to one 1920x1040 screen in init and builds a fresh
 * window, which cleanup deletes, so no row sees another's state. Mouse and wheel events go through
 * sendEvent, so each one is handled before the next line runs.
 */
#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "controls/PaintBox.h"
#include "controls/PopupTrackRules.h"
#include "controls/bsSkinPopupTrackBar.h"
#include "controls/bsSkinTrackEdit.h"
#include "core/TintoraApplication.h"
#include "main/mainRGB.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace PopupTrackRules;

// Lets Anchor be a QTest data column, so placement_data can add it and placement can QFETCH it.
Q_DECLARE_METATYPE(PopupTrackRules::Anchor)

class tst_PopupTrackBar : public QObject, MainWindowFixture {
    Q_OBJECT

    FakeDesktop desktop { QSize(400, 300), qRgb(10, 20, 30) };

    // The red channel's editor; most tests open this one and watch red while green and blue stay
    // at 255.
    TbsSkinPopupTrackBar* Popup() const { return w->edtR->Popup(); }

    // Builds a mouse event by hand so a move can carry the held button, which QTest's own move
    // helper does not send.
    static void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // On a release no button is held any more; on a press, double click or move, the given
        // button is, as real events report.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // The global position is mapped from the target, so code that reads either position sees
        // the same point.
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // The delta is a vertical angle in eighths of a degree: 120 is one notch, and positive means
    // turned away from the user.
    static void Wheel(QWidget* target, int delta)
    {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    // A void helper, so QVERIFY may be used in it.
    void OpenR()
    {
        QTest::mouseClick(w->edtR->FrameButton(), Qt::LeftButton);
        QVERIFY(Popup()->isVisible());
    }

private slots:
    void initTestCase() { FailOnErrors(); }

    void init()
    {
        // Set before the window is built, because a test may have narrowed the work area.
        desktop.WorkAreas = { QRect(0, 0, 1920, 1040) };
        NewMainWindow(desktop);
        ShowActive();
    }

    void cleanup() { DeleteMainWindow(); }

    void placement_data()
    {
        QTest::addColumn<QRect>("editor");
        QTest::addColumn<int>("width");
        QTest::addColumn<Anchor>("anchor");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("expected");
        // In every row the bar is as tall as the editor (18).
        const QRect screen(0, 0, 1920, 1040);
        QTest::newRow("middle") << QRect(500, 400, 60, 18) << 128 << Anchor::Right << screen << QPoint(500, 418);
        // 1850 + 128 = 1978 passes 1920, so x becomes 1920 - 128 = 1792.
        QTest::newRow("right edge: shifted left")
            << QRect(1850, 400, 60, 18) << 128 << Anchor::Right << screen << QPoint(1792, 418);
        // 1792 + 128 = 1920 exactly: fits, so nothing moves.
        QTest::newRow("ends exactly at the edge")
            << QRect(1792, 400, 60, 18) << 128 << Anchor::Right << screen << QPoint(1792, 418);
        // Below would need 1048 + 18 = 1066 > 1040, so it goes above: 1030 - 18 = 1012.
        QTest::newRow("bottom: above the editor")
            << QRect(500, 1030, 60, 18) << 128 << Anchor::Right << screen << QPoint(500, 1012);
        // 1022 + 18 = 1040 ends right at the bottom and still fits below.
        QTest::newRow("touches the bottom") << QRect(500, 1004, 60, 18) << 128 << Anchor::Right << screen << QPoint(500, 1022);
        QTest::newRow("right and bottom") << QRect(1900, 1030, 60, 18) << 128 << Anchor::Right << screen << QPoint(1792, 1012);
        // A left anchor lines up the right edges: 500 + 60 - 200 = 360.
        QTest::newRow("left anchor, wider bar") << QRect(500, 400, 60, 18) << 200 << Anchor::Left << screen << QPoint(360, 418);
        QTest::newRow("left anchor, same width") << QRect(500, 400, 60, 18) << 60 << Anchor::Left << screen << QPoint(500, 418);
        // 50 + 60 - 200 = -90 is left of the screen, so it is pulled in to 0.
        QTest::newRow("left anchor past the left edge")
            << QRect(50, 400, 60, 18) << 200 << Anchor::Left << screen << QPoint(0, 418);
        // 1930 + 60 - 250 = 1740 lies off this monitor, whose left edge is 1920.
        QTest::newRow("second monitor, left edge")
            << QRect(1930, 100, 60, 18) << 250 << Anchor::Left << QRect(1920, 0, 1280, 1024) << QPoint(1920, 118);
        // 28 would pass this monitor's right edge at 0, so x becomes 0 - 128 = -128.
        QTest::newRow("monitor left of the primary")
            << QRect(-100, 500, 60, 18) << 128 << Anchor::Right << QRect(-1280, 0, 1280, 1024) << QPoint(-128, 518);
        // The area's bottom is 30 + 1000 = 1030; below would end at 1036, so it goes above at 982.
        QTest::newRow("panel at the top, bottom kept")
            << QRect(10, 1000, 60, 18) << 128 << Anchor::Right << QRect(0, 30, 1920, 1000) << QPoint(10, 982);
    }

    void placement()
    {
        QFETCH(QRect, editor);
        QFETCH(int, width);
        QFETCH(Anchor, anchor);
        QFETCH(QRect, workArea);
        QFETCH(QPoint, expected);
        QCOMPARE(PlacePopup(editor, width, editor.height(), anchor, workArea), QRect(expected, QSize(width, editor.height())));
    }

    // Expected is min + (max - min) * p / L rounded half to even, kept within the range; with L =
    // 0 the result is min.
    void valueMapping_data()
    {
        QTest::addColumn<int>("minValue");
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("L");
        QTest::addColumn<int>("expected");
        QTest::newRow("start") << 0 << 255 << 0 << 113 << 0;
        QTest::newRow("end") << 0 << 255 << 113 << 113 << 255;
        // 255 * 54 / 113 = 121.86, rounded to 122.
        QTest::newRow("middle") << 0 << 255 << 54 << 113 << 122; // 121.86
        QTest::newRow("before the start") << 0 << 255 << -40 << 113 << 0;
        QTest::newRow("past the end") << 0 << 255 << 500 << 113 << 255;
        QTest::newRow("no track") << 7 << 255 << 30 << 0 << 7;
        QTest::newRow("half down to even") << 0 << 5 << 1 << 2 << 2; // 2.5
        QTest::newRow("half up to even") << 0 << 3 << 1 << 2 << 2; // 1.5
        QTest::newRow("half to zero") << 0 << 1 << 1 << 2 << 0; // 0.5
        QTest::newRow("hue half") << 0 << 359 << 125 << 250 << 180; // 179.5
        // 10 + 10 * 1 / 4 = 12.5, and to even gives 12.
        QTest::newRow("offset range") << 10 << 20 << 1 << 4 << 12; // 10 + 2.5
        // 5 * 1 / 2 = 2.5 rounds to 2, so -5 + 2 = -3.
        QTest::newRow("negative range, half") << -5 << 0 << 1 << 2 << -3; // -5 + 2.5
    }

    void valueMapping()
    {
        QFETCH(int, minValue);
        QFETCH(int, maxValue);
        QFETCH(int, p);
        QFETCH(int, L);
        QFETCH(int, expected);
        QCOMPARE(ValueAt(minValue, maxValue, p, L), expected);
    }

    // A drag across the whole track: every step reaches the red channel, the swatch
    // and the texts; green and blue stay.
    void dragFromEndToEnd()
    {
        OpenR();
        TbsSkinPopupTrackBar* bar = Popup();
        const QPoint grip = bar->ThumbRect().center();
        // The press lands on the thumb, so the moves that follow drag it rather than jump.
        Mouse(bar, QEvent::MouseButtonPress, grip);
        QSet<int> seen;
        // Created after the press, so it counts only what the release sends.
        QSignalSpy lastChange(bar, &TbsSkinPopupTrackBar::OnLastChange);
        // Going 20 pixels past the left end makes sure the smallest value is reached and held.
        for (int x = grip.x(); x >= -20; --x) {
            Mouse(bar, QEvent::MouseMove, QPoint(x, grip.y()));
            seen << w->edtR->Value();
        }
        QCOMPARE(w->edtR->Value(), 0);
        for (int x = -20; x <= bar->width() + 20; ++x) {
            Mouse(bar, QEvent::MouseMove, QPoint(x, grip.y()));
            const int red = w->edtR->Value();
            seen << red;
            QCOMPARE(bar->Value(), red);
            QCOMPARE(int(CurrentColor.R), red);
            // The hex text puts red as two upper-case digits ahead of green and blue, FF each.
            QCOMPARE(w->edtHC->text(), QStringLiteral("#%1FFFF").arg(red, 2, 16, QLatin1Char('0')).toUpper());
            QCOMPARE(w->lblColor->palette().color(QPalette::Window), QColor(red, 255, 255));
            QCOMPARE(w->edtG->text(), QStringLiteral("255"));
            QCOMPARE(w->edtB->text(), QStringLiteral("255"));
        }
        QVERIFY(seen.contains(0) && seen.contains(255));
        // No last-change signal while dragging; only the release sends one.
        QCOMPARE(lastChange.count(), 0);
        Mouse(bar, QEvent::MouseButtonRelease, QPoint(bar->width() + 20, grip.y()));
        QCOMPARE(lastChange.count(), 1);
        QVERIFY(bar->isVisible()); // stays open after a drag
        QCOMPARE(w->edtR->Value(), 255);
    }

    // The cancel rule: presses elsewhere in the same window close the pop-up.
    void closingPresses_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("closes");
        QTest::newRow("editor's text area") << "text" << true;
        QTest::newRow("double click in the text") << "double" << true;
        QTest::newRow("group box") << "group" << true;
        QTest::newRow("another editor's frame button") << "otherButton" << true;
        QTest::newRow("context menu in the editor") << "context" << true;
        QTest::newRow("right press in the text") << "right" << false;
        // A right click where no menu opens is no cancel: only an opening menu is.
        QTest::newRow("right click on the magnifier") << "magnifier" << false;
        QTest::newRow("right click on a label") << "label" << false;
        QTest::newRow("system menu from the title bar") << "system" << true;
    }

    void closingPresses()
    {
        QFETCH(QString, where);
        QFETCH(bool, closes);
        OpenR();
        // Each row opens the pop-up, does one kind of press, then checks whether it closed.
        if (where == QLatin1String("text"))
            Mouse(w->edtR, QEvent::MouseButtonPress, QPoint(8, 9));
        else if (where == QLatin1String("double"))
            Mouse(w->edtR, QEvent::MouseButtonDblClick, QPoint(8, 9));
        else if (where == QLatin1String("group"))
            Mouse(w->bsSkinGroupBox1, QEvent::MouseButtonPress, QPoint(5, 110));
        else if (where == QLatin1String("otherButton"))
            Mouse(w->edtG->FrameButton(), QEvent::MouseButtonPress, QPoint(3, 3));
        else if (where == QLatin1String("right"))
            Mouse(w->edtR, QEvent::MouseButtonPress, QPoint(8, 9), Qt::RightButton);
        else if (where == QLatin1String("magnifier") || where == QLatin1String("label")) {
            QWidget* target = where == QLatin1String("label") ? static_cast<QWidget*>(w->lblMousePos)
                                                              : static_cast<QWidget*>(w->pbCaptureScreen);
            Mouse(target, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(target, &menu);
            // Lets any menu that the event opens show before the check.
            QApplication::processEvents();
        } else if (where == QLatin1String("system")) {
            Mouse(w->TitleBar(), QEvent::MouseButtonPress, QPoint(100, 10), Qt::RightButton);
            // The system menu shows from the title bar's right press; it is closed so no menu is
            // left open for the next row.
            QTRY_VERIFY(w->SystemMenu()->isVisible());
            w->SystemMenu()->close();
        } else {
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(8, 9), w->edtR->mapToGlobal(QPoint(8, 9)));
            QApplication::sendEvent(w->edtR, &menu);
            QApplication::processEvents();
            // Closes the context menu the keyboard event opened, so it does not outlive the row.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->inherits("QMenu"))
                    top->close();
            }
        }
        // Compares "hidden" with the row's expectation, so false rows check that the pop-up is
        // still open.
        QCOMPARE(!Popup()->isVisible(), closes);
    }

    void keysAndWheelMoveThePopup()
    {
        OpenR();
        QSignalSpy changes(Popup(), &TbsSkinPopupTrackBar::OnChange);
        // Starts at 255: Down gives 254 and the next Up gives 255 again; the second Up is clamped
        // and sends nothing, hence two changes.
        QTest::keyClick(w->edtR, Qt::Key_Down);
        QCOMPARE(Popup()->Value(), 254);
        QCOMPARE(w->edtR->Value(), 254);
        QTest::keyClick(w->edtR, Qt::Key_Up);
        QTest::keyClick(w->edtR, Qt::Key_Up); // clamped at the top: no change
        QCOMPARE(Popup()->Value(), 255);
        QCOMPARE(changes.count(), 2);
        Wheel(w->edtR, 120); // away from the user: lower
        QCOMPARE(Popup()->Value(), 254);
        // The -360 delta is three notches, but over the bar it moves a single step, 254 to 255.
        Wheel(Popup(), -360); // over the bar, one step whatever its size
        QCOMPARE(Popup()->Value(), 255);
        QCOMPARE(int(CurrentColor.R), 255);
        QCOMPARE(w->edtHC->text(), QStringLiteral("#FFFFFF"));
        Wheel(Popup(), 120);
        // 120 over the bar lowers red to 254, 0xFE.
        QCOMPARE(w->edtHC->text(), QStringLiteral("#FEFFFF"));
    }

    void valueWritesAreClampedAndQuiet()
    {
        // A bar with no parent and no editor, for its default range 0 to 100 and value 50.
        TbsSkinPopupTrackBar bar(nullptr);
        QCOMPARE(bar.MinValue(), 0);
        QCOMPARE(bar.MaxValue(), 100);
        QCOMPARE(bar.Value(), 50);
        QSignalSpy changes(&bar, &TbsSkinPopupTrackBar::OnChange);
        // Writes are clamped into the range, and OnChange is sent only when the stored value
        // changes.
        bar.SetValue(300);
        QCOMPARE(bar.Value(), 100);
        QCOMPARE(changes.count(), 1);
        bar.SetValue(100);
        bar.SetValue(1000);
        QCOMPARE(changes.count(), 1); // still 100: nothing changed
        bar.SetValue(-5);
        QCOMPARE(bar.Value(), 0);
        // Raising the minimum above the value of 0 moves it to 10, the third change.
        bar.SetMinValue(10); // a narrower range pulls the value in
        QCOMPARE(bar.Value(), 10);
        QCOMPARE(changes.count(), 3);
    }
};

// The pop-up on editors of a bare window: the control alone, without the main window.
class tst_TrackEditPopup : public QObject {
    Q_OBJECT

    FakeDesktop desktop { QSize(400, 300), qRgb(10, 20, 30) };
    // Owned by the parent; deleting the parent in cleanup deletes both editors.
    QWidget* parent = nullptr;
    TbsSkinTrackEdit* edtR = nullptr;
    TbsSkinTrackEdit* edtG = nullptr;

    TbsSkinPopupTrackBar* Popup() const { return edtR->Popup(); }

    static void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    void OpenR()
    {
        QTest::mouseClick(edtR->FrameButton(), Qt::LeftButton);
        QVERIFY(Popup()->isVisible());
    }

    // Builds an editor at height y with range 0 to 255, step 1, up and down keys, a 128-wide
    // pop-up anchored to the right and a value of 255; the fake desktop supplies the work areas
    // the pop-up is placed in.
    TbsSkinTrackEdit* Editor(int y)
    {
        auto* editor = new TbsSkinTrackEdit(parent);
        editor->setGeometry(20, y, 60, 18);
        editor->SetDesktop(&desktop);
        editor->SetMinValue(0);
        editor->SetMaxValue(255);
        editor->SetIncrement(1);
        editor->SetSupportUpDownKeys(true);
        editor->PopupKind = TbsSkinTrackEdit::tbpRight;
        editor->TrackBarWidth = 128;
        editor->SetValue(255);
        return editor;
    }

private slots:
    void initTestCase()
    {
        // Any error the application reports fails the running test.
        TintoraApplication::SetErrorSink([](const QString& text) { QFAIL(qPrintable(text)); });
    }

    void init()
    {
        desktop.WorkAreas = { QRect(0, 0, 1920, 1040) };
        parent = new QWidget;
        parent->resize(200, 120);
        edtR = Editor(20);
        edtG = Editor(50);
        parent->show();
        parent->activateWindow();
        // The focus and active-window checks need the parent active first.
        QVERIFY(QTest::qWaitForWindowActive(parent));
    }

    void cleanup()
    {
        delete parent;
        parent = nullptr;
    }

    void frameButtonOpensThenCloses()
    {
        edtG->setFocus();
        OpenR();
        QVERIFY(edtR->hasFocus()); // the button gives the editor the focus
        const QRect editor(edtR->mapToGlobal(QPoint(0, 0)), edtR->size());
        // QRect's bottomLeft is the last row, so +1 puts the bar just below the editor, 128 wide
        // and as tall as it.
        QCOMPARE(Popup()->geometry(), QRect(editor.bottomLeft() + QPoint(0, 1), QSize(128, editor.height())));
        QCOMPARE(Popup()->MinValue(), 0);
        QCOMPARE(Popup()->MaxValue(), 255);
        QCOMPARE(Popup()->Value(), 255);
        QCOMPARE(Popup()->windowOpacity(), 1.0);
        QTest::mouseClick(edtR->FrameButton(), Qt::LeftButton);
        QVERIFY(!Popup()->isVisible());
        QVERIFY(edtR->hasFocus());
    }

    void opensInTheWorkAreaNearTheEditor()
    {
        desktop.WorkAreas = { QRect(0, 0, 100, 1040) };
        OpenR();
        // The right-anchored 128 bar would pass the 100-wide work area, so it is pulled in until
        // it ends on its last pixel, 99.
        QCOMPARE(Popup()->geometry().right(), 99);
    }

    void pressOnTheTrackDoesNothingWithoutJump()
    {
        OpenR();
        QSignalSpy changes(Popup(), &TbsSkinPopupTrackBar::OnChange);
        // Without JumpWhenClick, a press on the track away from the thumb, released without
        // moving, changes nothing.
        Mouse(Popup(), QEvent::MouseButtonPress, QPoint(10, 9));
        Mouse(Popup(), QEvent::MouseButtonRelease, QPoint(10, 9));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(edtR->Value(), 255);
    }

    void jumpWhenClickCentresTheThumb()
    {
        edtR->JumpWhenClick = true;
        OpenR();
        TbsSkinPopupTrackBar* bar = Popup();
        // L = 128 - 2*3 - 9 = 113; a release at x puts the thumb at x - 3 - 4.
        Mouse(bar, QEvent::MouseButtonPress, QPoint(20, 9));
        Mouse(bar, QEvent::MouseButtonRelease, QPoint(61, 9));
        // 61 - 7 = 54 gives 255 * 54 / 113 = 121.86, so 122, as in the "middle" mapping row.
        QCOMPARE(bar->Value(), ValueAt(0, 255, 61 - 7, 113));
        QCOMPARE(edtR->Value(), 122);
        QCOMPARE(bar->ThumbRect().center().x(), 61);
    }

    void pressOnThePopupKeepsItAndTheFocus()
    {
        OpenR();
        // A click on the pop-up keeps the keyboard in the editor and the parent the active window.
        QTest::mouseClick(Popup(), Qt::LeftButton, {}, QPoint(10, 9));
        QVERIFY(Popup()->isVisible());
        QVERIFY(edtR->hasFocus());
        QCOMPARE(QApplication::activeWindow(), parent);
    }

    void focusLeavingTheEditorCloses()
    {
        OpenR();
        // Moving the focus to the other editor closes R's pop-up.
        edtG->setFocus(Qt::TabFocusReason);
        QVERIFY(!Popup()->isVisible());
    }

    void hidingTheWindowCloses()
    {
        OpenR();
        // The pop-up does not outlive a hidden window.
        parent->hide();
        QVERIFY(!Popup()->isVisible());
    }

    void alphaBlend()
    {
        TbsSkinTrackEdit* edit = edtG;
        // The opacity is given out of 255, so 200 should be read back as 200/255.
        edit->AlphaBlend = true;
        edit->AlphaBlendValue = 200;
        QTest::mouseClick(edit->FrameButton(), Qt::LeftButton);
        QCOMPARE(qRound(edit->Popup()->windowOpacity() * 255), 200);
        // A second click on the frame button closes the pop-up before it opens again with the
        // fade.
        QTest::mouseClick(edit->FrameButton(), Qt::LeftButton);
        edit->AlphaBlendAnimation = true;
        edit->AlphaBlendValue = 95;
        QTest::mouseClick(edit->FrameButton(), Qt::LeftButton);
        QCOMPARE(qRound(edit->Popup()->windowOpacity() * 255), 95);
        // The fade lets events through; the pop-up stays and the keyboard with the editor.
        QVERIFY(edit->Popup()->isVisible());
        QVERIFY(edit->hasFocus());
    }
};

int main(int argc, char** argv)
{
    // One QApplication serves both test objects; the bare editors run first.
    QApplication app(argc, argv);
    tst_TrackEditPopup bare;
    tst_PopupTrackBar inTheMainWindow;
    // OR keeps any failure in the exit code, so it is nonzero if either object fails.
    return QTest::qExec(&bare, argc, argv) | QTest::qExec(&inTheMainWindow, argc, argv);
}
#include "tst_PopupTrackBar.moc"
