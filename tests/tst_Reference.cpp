/*
 * Drives the colour reference panel through a real main window on a fake desktop. Each test opens
 * the panel by clicking a main-window button and inspects the window that comes back. init gives
 * every test a fresh main window on a 1920 x 1080 screen with no work area set, and cleanup
 * deletes it. The page the panel shows lives beside the test executable: initTestCase copies it
 * there, and tests that replace it restore it before they end, since later tests expect the copied
 * page.
 */
#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "core/TintoraApplication.h"
#include "main/mainRGB.h"
#include "reference/ColorPanel.h"

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <QTextBrowser>
#include <QToolButton>
#include <sys/stat.h>

// The fixture is a private base, so its helpers are called directly; desktop is a member so rows
// can change its screen and work area before a panel is opened.
class tst_Reference : public QObject, MainWindowFixture {
    Q_OBJECT

    FakeDesktop desktop { QSize(1920, 1080) };

    // Tests and the panel's expected source all resolve to this one path beside the executable, so
    // renaming or replacing the file here changes what the panel shows.
    static QString Page() { return QCoreApplication::applicationDirPath() + QStringLiteral("/ColorTable.htm"); }

    // Tests rely on a second call returning the same object while the panel is only hidden, and a
    // new one after it was discarded.
    TfrmColorPanel* Open()
    {
        w->bsSkinButton6->click();
        return w->frmColorPanel;
    }

private slots:
    void initTestCase()
    {
        FailOnErrors();
        // QFile::copy does not overwrite an existing file, so a page left by an earlier run is
        // removed first or the copy would fail.
        QFile::remove(Page());
        QVERIFY(QFile::copy(QStringLiteral(TINTORA_SOURCE_DIR "/resources/ColorTable.htm"), Page()));
    }

    void cleanupTestCase() { QFile::remove(Page()); }

    void init()
    {
        // placement rewrites origin, screen and work area for each row; resetting them here keeps
        // one row's desktop out of later tests, and the empty work area is what
        // hiddenAndShownAgain's full-screen geometry expects.
        desktop.Origin = QPoint(0, 0);
        desktop.Screen = QImage(1920, 1080, QImage::Format_RGB32);
        desktop.PrimaryArea = QRect();
        NewMainWindow(desktop);
        w->show();
        // Starting away from every row's work-area corner makes placement prove that opening the
        // panel moves the main window, rather than finding it there already.
        w->move(300, 200);
    }

    void cleanup() { DeleteMainWindow(); }

    // Side by side within the primary monitor's work area, also when the desktop has
    // more monitors or panels: neither window out of reach.
    void placement_data()
    {
        QTest::addColumn<QRect>("virtualDesktop");
        QTest::addColumn<QRect>("workArea");
        QTest::newRow("one screen") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1080);
        QTest::newRow("two side by side") << QRect(0, 0, 3840, 1080) << QRect(0, 0, 1920, 1080);
        QTest::newRow("a panel at the top") << QRect(0, 0, 1920, 1080) << QRect(0, 32, 1920, 1048);
        QTest::newRow("primary right of another") << QRect(-1920, 0, 3840, 1200) << QRect(0, 0, 1920, 1040);
    }

    void placement()
    {
        QFETCH(QRect, virtualDesktop);
        QFETCH(QRect, workArea);
        desktop.Origin = virtualDesktop.topLeft();
        desktop.Screen = QImage(virtualDesktop.size(), QImage::Format_RGB32);
        desktop.PrimaryArea = workArea;
        TfrmColorPanel* panel = Open();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(w->pos(), workArea.topLeft());
        // For the panel-at-the-top row, work area (0, 32, 1920, 1048) puts the main window at (0,
        // 32) and the panel at x = main width, y = 32, with width 1920 - main width and height
        // 1048.
        QCOMPARE(panel->geometry(),
            QRect(workArea.left() + w->width(), workArea.top(), workArea.width() - w->width(), workArea.height()));
        QCOMPARE(panel->windowTitle(), QStringLiteral("颜色参照表"));
        QCOMPARE(panel->focusWidget(), panel->bsSkinButton1);
        // The button stays in the bottom-right corner, the page fills the rest.
        QCOMPARE(panel->Client()->width() - panel->bsSkinButton1->geometry().right() - 1, 13);
        QCOMPARE(panel->bsSkinPanel1->width(), panel->Client()->width() - 13);
    }

    // A window of its own: not stacked with the main window (which stays on top), yet
    // gone with it.
    void ownWindowEndingWithTheMainWindow()
    {
        // A QPointer turns null when its object is destroyed, so the last check shows that
        // deleting the main window also deleted the panel, though it has no parent widget.
        QPointer<TfrmColorPanel> panel = Open();
        QCOMPARE(panel->windowType(), Qt::Window);
        QVERIFY(!panel->parentWidget());
        QVERIFY(!panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        DeleteMainWindow();
        QVERIFY(!panel);
    }

    void showsThePage()
    {
        TfrmColorPanel* panel = Open();
        QCOMPARE(panel->wbColors->source(), QUrl::fromLocalFile(Page()));
        const QString text = panel->wbColors->toPlainText();
        QVERIFY(text.contains(QStringLiteral("aliceblue")));
        QVERIFY(text.contains(QStringLiteral("RGB(240,248,255)")));
        QVERIFY(text.contains(QStringLiteral("#FFCC33"))); // a web-safe colour
        // A link inside the page is followed.
        panel->wbColors->setSource(QUrl::fromLocalFile(Page()).resolved(QUrl(QStringLiteral("#safe"))));
        QVERIFY(panel->wbColors->source().toString().endsWith(QLatin1String("#safe")));
    }

    // The frame's close only hides; the next "颜色参考" brings back the same window,
    // placed again, with its page as it was left.
    void hiddenAndShownAgain()
    {
        QPointer<TfrmColorPanel> panel = Open();
        // Size and scroll position are changed before closing so that reopening shows which of
        // them is restored: the geometry is placed anew, the scroll offset and the document are
        // kept.
        panel->resize(300, 200);
        panel->wbColors->verticalScrollBar()->setValue(120);
        // Only the pointer is kept and compared, to show the page was not reloaded into a new
        // document.
        const QTextDocument* page = panel->wbColors->document();
        panel->CloseButton()->click();
        QVERIFY(panel && !panel->isVisible());
        QCOMPARE(Open(), panel.data());
        QVERIFY(panel->isVisible());
        // With init's empty work area the expected place is the whole 1920 x 1080 screen: the
        // panel starts at x = main width and takes the rest of the width.
        QCOMPARE(panel->geometry(), QRect(w->width(), 0, 1920 - w->width(), 1080));
        QCOMPARE(panel->wbColors->document(), page);
        QCOMPARE(panel->wbColors->verticalScrollBar()->value(), 120);
    }

    void okDiscards()
    {
        QPointer<TfrmColorPanel> first = Open();
        first->bsSkinButton1->click();
        // QTRY_VERIFY keeps processing events until the check passes or times out, so a deletion
        // that happens through the event loop after the click is still seen.
        QTRY_VERIFY(!first);
        QVERIFY(!w->frmColorPanel);
        TfrmColorPanel* second = Open();
        QVERIFY(second && second->isVisible());
        QCOMPARE(second->wbColors->source(), QUrl::fromLocalFile(Page()));
    }

    void missingPageSaysSo()
    {
        QFile::rename(Page(), Page() + QStringLiteral(".away"));
        TfrmColorPanel* panel = Open();
        const QString text = panel->wbColors->toPlainText();
        // The page is renamed back before the check, since a failing QVERIFY returns at once and
        // would otherwise leave the page missing for every later test.
        QFile::rename(Page() + QStringLiteral(".away"), Page());
        QVERIFY(text.contains(QStringLiteral("找不到颜色参照表")));
    }

    // What is no plain page of at most 4 MB in the program's folder is as good as
    // missing: nothing of it is read (a 100 MB file would take minutes and gigabytes, a
    // FIFO would block for ever).
    void pageThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("100 MB") << QStringLiteral("huge");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a link out of the program's folder") << QStringLiteral("link");
    }

    void pageThatCannotBeRead()
    {
        QFETCH(QString, kind);
        QVERIFY(QFile::rename(Page(), Page() + QStringLiteral(".away")));
        // The guard runs even when a QVERIFY returns early; it removes whatever was planted first
        // because QFile::rename does not overwrite an existing name.
        const auto restore = qScopeGuard([] {
            QFile::remove(Page());
            QFile::rename(Page() + QStringLiteral(".away"), Page());
        });
        // Declared outside the branches so the link's target still exists when the panel opens the
        // page.
        QTemporaryDir elsewhere;
        if (kind == QLatin1String("huge")) {
            QFile huge(Page());
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // 100 MB is 104857600 bytes, 25 times the 4 MB limit of 4194304.
            QVERIFY(huge.resize(100LL * 1024 * 1024)); // sparse: no time to write
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(Page()).constData(), 0600) == 0);
        } else {
            const QString outside = elsewhere.filePath(QStringLiteral("page.htm"));
            QFile file(outside);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>from elsewhere</p>");
            file.close();
            QVERIFY(QFile::link(outside, Page()));
        }
        TfrmColorPanel* panel = Open();
        const QString text = panel->wbColors->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("找不到颜色参照表")), qPrintable(text));
    }

    // Pictures of the page come from the program's folder only: one from a device or
    // from elsewhere is left out, and the page opens at once.
    void picturesOnlyFromTheProgramsFolder()
    {
        QVERIFY(QFile::rename(Page(), Page() + QStringLiteral(".away")));
        const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/reference-test.png");
        const auto restore = qScopeGuard([&] {
            QFile::remove(Page());
            QFile::remove(picture);
            QFile::rename(Page() + QStringLiteral(".away"), Page());
        });
        QImage swatch(4, 4, QImage::Format_RGB32);
        swatch.fill(Qt::red);
        QVERIFY(swatch.save(picture));
        QFile page(Page());
        QVERIFY(page.open(QIODevice::WriteOnly));
        // Two absolute sources outside the program's folder and one relative name that resolves
        // beside the page; the text paragraph shows the page loaded at all.
        page.write("<p>pictures</p><img src=\"/dev/zero\"><img src=\"/etc/hostname\"><img src=\"reference-test.png\">");
        page.close();
        TfrmColorPanel* panel = Open();
        QVERIFY(panel->wbColors->toPlainText().contains(QStringLiteral("pictures")));
        const QTextDocument* document = panel->wbColors->document();
        const QUrl base = panel->wbColors->source();
        // The relative picture is looked up under the absolute URL it resolves to against the
        // page's source, the same URL the image tag points at.
        QVERIFY(!document->resource(QTextDocument::ImageResource, base.resolved(QUrl(QStringLiteral("reference-test.png"))))
                     .isNull());
        for (const char* refused : { "/dev/zero", "/etc/hostname" }) {
            const QVariant data = document->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(refused)));
            // A refused source may come back as an empty value of either kind, so both an empty
            // byte array and a null image count as left out.
            QVERIFY2(data.toByteArray().isEmpty() && data.value<QImage>().isNull(), refused);
        }
    }
};

// QTEST_MAIN rather than the GUI-less form, since these tests show widgets.
QTEST_MAIN(tst_Reference)
#include "tst_Reference.moc"
