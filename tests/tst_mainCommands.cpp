/*
 * Drives the main window's commands on a FakeDesktop: the tray and system menus, the stay-on-top
 * switch, every close route, tray clicks and the minimise-to-tray flag, the About box and the link
 * label. init builds and shows a fresh window w before each slot, and cleanup deletes it, so no
 * slot sees another slot's state. Modal boxes are handled from a zero-delay timer queued before
 * the click that opens them, because that click only returns once the box has closed.
 */
#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "about/About.h"
#include "controls/bsSkinLinkLabel.h"
#include "controls/bsTrayIcon.h"
#include "core/MakerInfo.h"
#include "core/TintoraApplication.h"
#include "main/mainRGB.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

// Receives the addresses the link labels hand to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // Every URL passed to Open, in order; linkLabel checks both what it holds and that a click
    // with no address adds nothing.
    QList<QUrl> Opened;

public slots:
    // Registered by its name "Open" as the http handler in linkLabel, so it must stay a slot under
    // that name.
    void Open(const QUrl& url) { Opened << url; }
};

class tst_mainCommands : public QObject, MainWindowFixture {
    Q_OBJECT

    FakeDesktop desktop { QSize(400, 300), qRgb(10, 20, 30) };

    // Returns the first action whose text matches exactly, or nullptr; callers QVERIFY the result
    // before using it.
    static QAction* ItemNamed(const QMenu* menu, const QString& text)
    {
        for (QAction* item : menu->actions()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }

    // Runs `inspect` on the About box while ShowModal waits, then closes it with Enter.
    void WithAboutBox(const std::function<void(TfrmAbout*)>& inspect)
    {
        bool seen = false;
        // The timer fires inside the modal loop that the click on bsSkinButton5 starts, which is
        // the only point where the box can be reached.
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
            QVERIFY(about);
            seen = true;
            inspect(about);
            QTest::keyClick(about, Qt::Key_Return);
            // If Enter leaves the box open, it is closed before QFAIL so the modal loop returns
            // and the run is not left waiting.
            if (about->isVisible()) {
                about->close();
                QFAIL("Enter did not close the About box");
            }
        });
        w->bsSkinButton5->click();
        // A QVERIFY inside the lambda returns only from the lambda, so seen is what tells this
        // slot whether the box was found at all.
        QVERIFY(seen);
    }

    // Feeds input straight into the icon's click state machine without going through the platform
    // tray.
    void Tray(TTrayClickMachine::Input input) { w->bsTrayIcon1->MouseEvent(input); }

private slots:
    void initTestCase() { FailOnErrors(); }

    void init()
    {
        NewMainWindow(desktop);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup() { DeleteMainWindow(); }

    void trayMenuItems()
    {
        QStringList texts;
        for (const QAction* item : w->bsSkinPopupMenu1->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        // Separators are recorded as "-", so the test checks where both separators sit as well as
        // the item texts.
        QCOMPARE(texts, QStringList({ "显示", "隐藏", "-", "总在最上", "-", "退出" }));
        QCOMPARE(w->bsTrayIcon1->PopupMenu(), w->bsSkinPopupMenu1);
        QCOMPARE(w->bsTrayIcon1->Hint(), QStringLiteral("朱砚 岚舟出品"));
        QVERIFY(w->bsTrayIcon1->IconVisible());
        QCOMPARE(w->bsTrayIcon1->Icon()->icon().availableSizes(), QList<QSize>({ QSize(32, 32) }));
        QVERIFY(!w->bsTrayIcon1->MinimizeToTray);
    }

    // The menu asks its actions to update each time it opens.
    void showHideFollowVisibility()
    {
        emit w->bsSkinPopupMenu1->aboutToShow();
        QVERIFY(!w->aShow->isEnabled());
        QVERIFY(w->aHide->isEnabled());

        w->aHide->trigger();
        QVERIFY(!w->isVisible());
        emit w->bsSkinPopupMenu1->aboutToShow();
        QVERIFY(w->aShow->isEnabled());
        QVERIFY(!w->aHide->isEnabled());

        w->aShow->trigger();
        QVERIFY(w->isVisible());
        emit w->bsSkinPopupMenu1->aboutToShow();
        QVERIFY(!w->aShow->isEnabled());
        QVERIFY(w->aHide->isEnabled());
    }

    void stayOnTopSwitches()
    {
        QAction* radio = ItemNamed(w->bsSkinPopupMenu1, QStringLiteral("总在最上"));
        QAction* check = ItemNamed(w->SystemMenu(), QStringLiteral("总在最上"));
        QVERIFY(radio && check);
        QVERIFY(radio->actionGroup() && radio->actionGroup()->isExclusive()); // drawn with a bullet
        QVERIFY(!check->actionGroup()); // drawn with a check mark

        // Checks five views of one state together; each trigger in either menu must flip all of
        // them. The window starts on top.
        const auto expectOn = [&](bool on) {
            QCOMPARE(w->StaysOnTop(), on);
            QCOMPARE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
            QCOMPARE(w->actStayOnTop->isChecked(), on);
            QCOMPARE(radio->isChecked(), on);
            QCOMPARE(check->isChecked(), on);
            QVERIFY(w->isVisible()); // switching never hides the window
        };
        expectOn(true);
        check->trigger();
        expectOn(false);
        check->trigger();
        expectOn(true);
        radio->trigger();
        expectOn(false);
        radio->trigger();
        expectOn(true);
    }

    // A desktop that alone decides what stays on top (Wayland): both items greyed, with
    // the reason, and no promise of a tick.
    void stayOnTopWhereTheDesktopDecides()
    {
        // Live = false describes a desktop that decides stacking itself; this window is only
        // built, never shown, and only its menus are inspected.
        FakeDesktop frozenOnly { QSize(400, 300) };
        frozenOnly.Live = false;
        TfrmMain window(frozenOnly);
        for (QMenu* menu : { window.bsSkinPopupMenu1, window.SystemMenu() }) {
            QAction* item = ItemNamed(menu, QStringLiteral("总在最上"));
            QVERIFY(item);
            QVERIFY(!item->isEnabled());
            QVERIFY(!item->isChecked());
            QVERIFY(item->toolTip().contains(QStringLiteral("Wayland")));
            QVERIFY(menu->toolTipsVisible());
        }
        QVERIFY(w->actStayOnTop->isEnabled()); // where the window system keeps it, as ever
    }

    void systemMenu()
    {
        QStringList texts;
        for (const QAction* item : w->SystemMenu()->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(texts, QStringList({ "最小化(&N)", "总在最上", "取样大小", "拾取后复制", "复制为", "-", "关闭(&C)" }));
        // The last item is the close command, and Alt+F4 is its shortcut.
        QCOMPARE(w->SystemMenu()->actions().last()->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
        QVERIFY(w->IconButton()->isVisible());
        QVERIFY(w->MinimizeButton()->isVisible());
    }

    // Closing ends the run by every route, never to the tray, and writes the history.
    void closeRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("退出 button") << "button";
        QTest::newRow("frame close") << "frame";
        QTest::newRow("system menu") << "menu";
        QTest::newRow("Alt+F4") << "key";
        QTest::newRow("tray 退出 while hidden") << "tray";
    }

    void closeRoutes()
    {
        QFETCH(QString, route);
        // A fresh spy for each row; exactly one FormClosed per route, so no route closes twice.
        QSignalSpy closed(w, &TfrmMain::FormClosed);
        // The file is removed first, so the check afterwards proves that this close wrote it.
        QFile::remove(HistoryPath());
        if (route == QLatin1String("button"))
            w->bsSkinButton1->click();
        else if (route == QLatin1String("frame"))
            w->CloseButton()->click();
        else if (route == QLatin1String("menu"))
            w->SystemMenu()->actions().last()->trigger();
        else if (route == QLatin1String("key"))
            QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
        else {
            // Hiding first means the tray's exit arrives while the window is hidden.
            w->aHide->trigger();
            w->aExit->trigger();
        }
        QCOMPARE(closed.count(), 1);
        QVERIFY(QFile::exists(HistoryPath()));
        QVERIFY(!w->isVisible());
    }

    void minimiseWithoutTrayHost()
    {
        // Runs only where no notification area exists. The minimise is then an ordinary one, yet
        // MinimizeToTray is still set.
        if (TbsTrayIcon::HostAvailable())
            QSKIP("this platform has a notification area");
        w->MinimizeButton()->click();
        // An ordinary minimise: the window keeps its place in the task list.
        QVERIFY(w->isMinimized());
        QVERIFY(w->isVisible());
        QVERIFY(w->bsTrayIcon1->MinimizeToTray);
    }

    void trayClickRestores()
    {
        QSignalSpy clicks(w->bsTrayIcon1, &TbsTrayIcon::OnClick);
        w->SendToTray();
        w->hide();
        QVERIFY(w->bsTrayIcon1->MinimizeToTray);
        Tray(TTrayClickMachine::Input::LeftPress);
        Tray(TTrayClickMachine::Input::LeftRelease);
        // A single click acts only after the double-click interval has passed, so right away the
        // window is still hidden and QTRY waits for it to appear.
        QVERIFY(!w->isVisible()); // waits out the double-click time
        QTRY_VERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!w->bsTrayIcon1->MinimizeToTray);
    }

    void trayDoubleClickRestoresOnce()
    {
        QSignalSpy clicks(w->bsTrayIcon1, &TbsTrayIcon::OnClick);
        QSignalSpy doubles(w->bsTrayIcon1, &TbsTrayIcon::OnDblClick);
        w->hide();
        Tray(TTrayClickMachine::Input::LeftPress);
        Tray(TTrayClickMachine::Input::LeftRelease);
        // Press, release, double-click, release. The window shows at once, and after waiting the
        // interval plus 100 ms there is one OnDblClick and no delayed OnClick.
        Tray(TTrayClickMachine::Input::LeftDoubleClick);
        Tray(TTrayClickMachine::Input::LeftRelease);
        QVERIFY(w->isVisible()); // at once
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(clicks.count(), 0);
    }

    void showLeavesMinimizeToTraySet()
    {
        w->SendToTray();
        w->hide();
        // aShow brings the window back but leaves the flag set, whereas RestoreFromTray clears it.
        w->aShow->trigger();
        QVERIFY(w->isVisible());
        QTRY_VERIFY(!w->isMinimized()); // shown means shown normally
        QVERIFY(w->bsTrayIcon1->MinimizeToTray);
        w->RestoreFromTray();
        QVERIFY(!w->bsTrayIcon1->MinimizeToTray);
    }

    void aboutBox()
    {
        w->move(200, 150);
        WithAboutBox([](TfrmAbout* about) {
            // With w at (200, 150), the box opens 30 pixels right of and below it.
            QCOMPARE(about->pos(), QPoint(230, 180));
            QCOMPARE(about->windowTitle(), QStringLiteral("关于"));
            QCOMPARE(about->Client()->size(), QSize(378, 270));
            QCOMPARE(about->lblVersion->text(), QStringLiteral("Version 1.1.2"));
            QCOMPARE(about->bsSkinLinkImage1->pixmap().size(), QSize(360, 80)); // the JPEG decoded
            QVERIFY(about->CloseButton()->isVisible());
            QVERIFY(!about->IconButton()->isVisible());
            QVERIFY(!about->MinimizeButton()->isVisible());
            QVERIFY(about->bsSkinButton1->isDefault());
            QCOMPARE(about->bsSkinLinkLabel2->URL(), QUrl(MakerWebAddress));
        });
        // Freed once closed; the next use makes a new one.
        QVERIFY(w->findChildren<TfrmAbout*>().isEmpty());
        // Opening a second time gives a new box at the same place, and it is freed again when
        // closed.
        WithAboutBox([](TfrmAbout* about) { QCOMPARE(about->pos(), QPoint(230, 180)); });
        QVERIFY(w->findChildren<TfrmAbout*>().isEmpty());
    }

    // Every way of closing the box frees it and gives the main window back.
    void aboutBoxCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("确定") << "button";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("frame close") << "frame";
    }

    void aboutBoxCloses()
    {
        QFETCH(QString, how);
        bool seen = false;
        bool stillOpen = false;
        // The lambda records stillOpen instead of failing inside, so this slot's own QVERIFY
        // reports the result.
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
            QVERIFY(about);
            seen = true;
            if (how == QLatin1String("button"))
                about->bsSkinButton1->click();
            else if (how == QLatin1String("enter"))
                QTest::keyClick(about, Qt::Key_Enter, Qt::KeypadModifier);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(about, Qt::Key_Escape);
            else
                about->CloseButton()->click();
            stillOpen = about->isVisible();
            // Closing a box that is still open lets the click at bsSkinButton5 return.
            if (stillOpen)
                about->close(); // do not leave the test waiting on the box
        });
        w->bsSkinButton5->click();
        QVERIFY(seen);
        QVERIFY(!stillOpen);
        QVERIFY(w->findChildren<TfrmAbout*>().isEmpty());
        // No modal widget remains and the main window is still shown: the box gave the window
        // back.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(w->isVisible());
    }

    void linkLabel()
    {
        UrlRecorder recorder;
        // Sends http URLs to the recorder instead of the desktop; the handler is removed at the
        // end so later code gets the usual handling.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "Open");
        TbsSkinLinkLabel* link = w->bsSkinLinkLabel1;
        QVERIFY(link->font().underline());
        QCOMPARE(link->toolTip(), QStringLiteral("Lanzo Software Studio "));
        const QColor normal = link->palette().color(QPalette::WindowText);

        // A hand-made enter event turns the label's text blue (0, 0, 255), and the leave event
        // brings back the colour saved before it.
        QEnterEvent enter(QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)), link->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->palette().color(QPalette::WindowText), normal);

        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(recorder.Opened, QList<QUrl>({ QUrl(MakerWebAddress) }));

        // Without an address a click does nothing.
        link->SetURL(QUrl());
        // With the address emptied, the click must leave the recorder at one URL.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(recorder.Opened.size(), 1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
};

QTEST_MAIN(tst_mainCommands)
#include "tst_mainCommands.moc"
