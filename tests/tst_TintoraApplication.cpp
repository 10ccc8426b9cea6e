/*
 * Tests how the application reports failures and shows its message boxes. init() installs a
 * recorder as the error sink, so exceptions from event handlers, Guarded slots and CreateGuarded
 * steps end up as texts in errors, with ErrorBoxText's full stop added. realBoxes and
 * framedBoxAnswers clear the sink and switch the presenter so that real QMessageBox windows
 * appear, either bare or inside a TSkinDialog. Because a shown box runs its own loop, these tests
 * inspect and answer it from a zero-delay timer. startUpOrder runs CreateApplicationWindows
 * against a FakeDesktop and records which windows exist when an error is reported. main builds the
 * TintoraApplication before QTest runs the slots.
 */
#include "ActiveWindow.h"
#include "FakeDesktop.h"
#include "app/Startup.h"
#include "controls/FramedMessageBox.h"
#include "controls/ModalKeeper.h"
#include "controls/SkinForm.h"
#include "core/Errors.h"
#include "core/Guarded.h"
#include "core/MessageBox.h"
#include "core/TintoraApplication.h"
#include "library/dm.h"
#include "main/mainRGB.h"
#include "measure/Display.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Raises from inside event delivery, as a failing handler would.
class Thrower : public QObject {
public:
    // Counts the User events that arrived before the throw, so the test can show that the second
    // event was still delivered after the first one threw.
    int Delivered = 0;

protected:
    // For QEvent::User, increments Delivered and then throws a TintoraError; any other event type
    // goes to QObject::event unchanged.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            ++Delivered;
            throw TintoraError(QStringLiteral("store unreachable"));
        }
        return QObject::event(event);
    }
};

} // namespace

class tst_TintoraApplication : public QObject {
    Q_OBJECT

    QStringList errors;

private slots:
    // Runs before every test function and every data row, so errors starts empty and the recorder
    // is the active sink even after realBoxes or startUpOrder replaced it.
    void init()
    {
        errors.clear();
        // With an empty sink, as realBoxes sets, the default handler shows a real box; this
        // recorder collects the text instead, so no window opens.
        TintoraApplication::SetErrorSink([this](const QString& text) { errors << text; });
    }

    // Per these rows, a full stop is appended after letters, digits, Chinese characters, a quote,
    // a slash and even a question mark. It is not appended after a full stop, '!', '-' or ')', and
    // an empty message stays empty.
    void boxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Bad value"
                                << "Bad value.";
        QTest::newRow("full stop already") << "Done."
                                           << "Done.";
        QTest::newRow("quote sorts after") << "'x' is not a valid integer value"
                                           << "'x' is not a valid integer value.";
        QTest::newRow("slash sorts after") << "path/"
                                           << "path/.";
        QTest::newRow("digit sorts after") << "code 7"
                                           << "code 7.";
        QTest::newRow("question mark sorts after") << "Why?"
                                                   << "Why?.";
        QTest::newRow("exclamation sorts before") << "Stop!"
                                                  << "Stop!";
        QTest::newRow("hyphen sorts before") << "a-"
                                             << "a-";
        QTest::newRow("closing bracket sorts before") << "(x)"
                                                      << "(x)";
        QTest::newRow("Chinese sorts after") << "无法打开数据库"
                                             << "无法打开数据库.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void boxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    void exceptionFromAHandlerIsShownAndTheRunGoesOn()
    {
        Thrower thrower;
        // Both events are queued before any is delivered; each delivery throws.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        bool timerRan = false;
        QTimer::singleShot(0, [&] { timerRan = true; });
        // Spins the event loop until the timer has run. Two deliveries and two reports then mean
        // the first throw did not stop the second event from arriving.
        QTRY_VERIFY(timerRan);
        QCOMPARE(thrower.Delivered, 2);
        QCOMPARE(errors, (QStringList { QStringLiteral("store unreachable."), QStringLiteral("store unreachable.") }));
    }

    // A handler connected through Guarded reports its failure and returns normally:
    // nothing unwinds through the signal's emission, and the emitter goes on.
    void guardedHandlerReportsAtItsEdge()
    {
        // The QTimer serves only as a QObject whose objectNameChanged signal fires on each new
        // name.
        QTimer source;
        int ran = 0;
        // Guarded wraps the throwing lambda; the test expects the failure to be reported to the
        // sink instead of propagating.
        QObject::connect(&source, &QTimer::objectNameChanged, &source, Guarded([&] {
            ++ran;
            throw EStoreError(QStringLiteral("database is locked"));
        }));
        bool emitterFinished = false;
        // If an exception unwound out of setObjectName, emitterFinished would stay false and the
        // second emission would not happen.
        try {
            source.setObjectName(QStringLiteral("first"));
            // A different name, so the signal fires a second time.
            source.setObjectName(QStringLiteral("second"));
            emitterFinished = true;
        } catch (...) {
        }
        QVERIFY(emitterFinished);
        QCOMPARE(ran, 2);
        QCOMPARE(errors, (QStringList { QStringLiteral("database is locked."), QStringLiteral("database is locked.") }));
    }

    // The real boxes, not the recorder: caption, icon, text and Chinese buttons; owned
    // by the active window and kept above it; modal to the program; centred on the
    // screen (offscreen: 800 x 800); as Qt shows them, and in the program's own frame
    // (Wayland), whose title bar offers the close button alone.
    void realBoxes_data()
    {
        // Each kind appears twice, once with the plain presenter and once framed, and the row name
        // gets " in our frame" for the second.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("framed");
        for (const bool framed : { false, true }) {
            const char* how = framed ? " in our frame" : "";
            QTest::addRow("error%s", how) << "error"
                                          << "Tintora " << int(QMessageBox::Critical) << QStringList { "确定" } << framed;
            QTest::addRow("information%s", how) << "information"
                                                << "提示" << int(QMessageBox::Information) << QStringList { "确定" } << framed;
            QTest::addRow("confirmation%s", how)
                << "confirmation"
                << "确认" << int(QMessageBox::Question) << QStringList { "确定", "取消" } << framed;
        }
    }

    void realBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(bool, framed);
        // An empty sink sends HandleException to the default handler, which shows a real error
        // box.
        TintoraApplication::SetErrorSink({});
        SetMessageBoxPresenter(framed ? MessageBoxPresenter(ExecInSkinFrame) : MessageBoxPresenter());
        // Restores the plain presenter however the function exits, including an early return from
        // a failed check.
        const auto plain = qScopeGuard([] { SetMessageBoxPresenter({}); });
        const TModalKeeper keeper;
        // The owner sits off-centre, with its centre at (675, 550), so the centring checks below
        // measure against the screen and not the owner.
        QWidget owner(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        owner.setGeometry(600, 500, 150, 100);
        owner.show();
        // The box takes the active window as its owner, so the owner must be active before the box
        // is shown.
        QVERIFY(MakeActive(&owner));

        bool seen = false;
        // Fires while the box's own loop is running, so the box is already on screen.
        QTimer::singleShot(0, [&] {
            // The window on the screen: the box itself, or the frame around it.
            QWidget* window = QApplication::activeModalWidget();
            QVERIFY(window);
            // Framed, the active modal widget is the TSkinDialog and the box is its child;
            // unframed, it is the box itself.
            auto* box = framed ? window->findChild<QMessageBox*>() : qobject_cast<QMessageBox*>(window);
            QVERIFY(box);
            seen = true;
            // Answered whatever the checks say, so a failing check cannot hang the test.
            const std::unique_ptr<QMessageBox, void (*)(QMessageBox*)> answer(
                box, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); });
            QCOMPARE(window->windowTitle(), caption);
            QCOMPARE(int(box->icon()), icon);
            // The default handler's "." rule.
            QCOMPARE(box->text(), kind == QLatin1String("error") ? QStringLiteral("无法保存.") : QStringLiteral("无法保存"));
            // Both lists are sorted, so the comparison ignores the order in which the buttons are
            // laid out.
            QStringList texts;
            for (QAbstractButton* button : box->buttons())
                texts << button->text();
            texts.sort();
            QStringList expected = buttons;
            expected.sort();
            QCOMPARE(texts, expected);
            // The parent is checked on the outer window, which is the frame when framed.
            QCOMPARE(window->parentWidget(), &owner);
            QCOMPARE(window->windowModality(), Qt::ApplicationModal);
            QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            if (framed) {
                auto* frame = qobject_cast<TSkinDialog*>(window);
                QVERIFY(frame);
                QVERIFY(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
                QVERIFY(frame->CloseButton()->isVisible());
                QVERIFY(!frame->MinimizeButton()->isVisible());
                QVERIFY(!frame->TitleBar()->MaximizeButton->isVisible());
                // The whole box shows inside the frame.
                QVERIFY(frame->Client()->rect().contains(box->geometry()));
                QCOMPARE(frame->Client()->size(), box->size());
                // The default button has the keyboard.
                QTRY_COMPARE(QApplication::focusWidget(), box->defaultButton());
            } else {
                // Without the frame, the box's own hints must leave out minimise and maximise and
                // set CustomizeWindowHint.
                QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
                QVERIFY(box->windowFlags().testFlag(Qt::CustomizeWindowHint));
            }
            // The offscreen screen is 800 x 800, so its centre is (400, 400); one pixel is allowed
            // for rounding.
            QVERIFY(qAbs(window->geometry().center().x() - 400) <= 1);
            QVERIFY(qAbs(window->geometry().center().y() - 400) <= 1);
            // Ctrl+C copies the message.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), box->text());
            // Ctrl+C must not close the box.
            QVERIFY(box->isVisible());
            // Minimised anyway (a window manager's own button or key): it comes back by
            // itself, in front.
            window->showMinimized();
            QVERIFY(window->isMinimized());
            QTRY_VERIFY(!window->isMinimized());
            QTRY_COMPARE(QApplication::activeWindow(), window);
            // Activating the window it blocks brings it in front too.
            owner.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), window);
        });
        // The error path returns nothing, so result stays 0 and is not checked for that kind.
        int result = 0;
        // Each call returns only after the timer's Escape has answered the box.
        if (kind == QLatin1String("error"))
            TintoraApplication::HandleException(TintoraError(QStringLiteral("无法保存")));
        else
            result = ShowMessageBox(QStringLiteral("无法保存"),
                kind == QLatin1String("information") ? TMsgDlgType::mtInformation : TMsgDlgType::mtConfirmation,
                kind == QLatin1String("information") ? mbOK : mbOK | mbCancel);
        // If no box had blocked, the call would return before the timer ran, and seen would still
        // be false.
        QVERIFY(seen);
        if (kind == QLatin1String("confirmation"))
            QCOMPARE(result, 2); // Esc is 取消
        else if (kind == QLatin1String("information"))
            QCOMPARE(result, 1); // Esc is 确定 when there is no 取消
    }

    // The program's frame around a box answers as the box does: Enter its default
    // button, the frame's close button (and Alt+F4) its escape button.
    void framedBoxAnswers_data()
    {
        // Enter answers with the default button (1); the other three ways give the cancel answer
        // (2).
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << "Enter" << 1;
        QTest::newRow("the close button") << "close" << 2;
        QTest::newRow("the frame closed") << "frame" << 2;
        QTest::newRow("取消 clicked") << "cancel" << 2;
    }

    void framedBoxAnswers()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        SetMessageBoxPresenter(ExecInSkinFrame);
        const auto plain = qScopeGuard([] { SetMessageBoxPresenter({}); });
        QTimer::singleShot(0, [&] {
            auto* frame = qobject_cast<TSkinDialog*>(QApplication::activeModalWidget());
            QVERIFY(frame);
            auto* box = frame->findChild<QMessageBox*>();
            QVERIFY(box);
            // Focus reaches the default button only after the box is shown, so the Return press
            // waits for it.
            if (how == QLatin1String("Enter")) {
                QTRY_COMPARE(QApplication::focusWidget(), box->defaultButton());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (how == QLatin1String("close"))
                frame->CloseButton()->click();
            else if (how == QLatin1String("frame"))
                frame->close();
            else
                box->buttons().at(box->buttons().at(0)->text() == QStringLiteral("取消") ? 0 : 1)->click();
        });
        // Blocks until the timer's lambda has answered the box in one of the four ways.
        QCOMPARE(ShowMessageBox(QStringLiteral("要删除这条记录吗?"), TMsgDlgType::mtConfirmation, mbOK | mbCancel), result);
        // Waits until the frame has gone, so no modal window is left for the next row.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Qt's own words read in Chinese: the edits' context menu, standard buttons.
    void qtWordsInChinese()
    {
        QLineEdit edit(QStringLiteral("text"));
        // The caller owns the menu that createStandardContextMenu returns; the unique_ptr deletes
        // it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QString words;
        // The action texts are joined into one string, so each word below is searched for once.
        for (const QAction* action : menu->actions())
            words += action->text();
        for (const char* word : { "撤消", "剪切", "复制", "粘贴", "全选" }) // Qt writes 撤消 for undo
            QVERIFY2(words.contains(QString::fromUtf8(word)), qPrintable(words));
        QVERIFY2(!words.contains(QLatin1String("Undo")), qPrintable(words));
        // The standard buttons of a QMessageBox must come out translated as well.
        QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    }

    // The real start-up in its order: the main window first, then the data module (its
    // failure shown while the main window exists and the measuring window does not yet),
    // then the measuring window, hidden.
    void startUpOrder()
    {
        QTemporaryDir folder; // no colour library here
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // The file is also removed from beside the executable, so opening the colour library fails
        // in this run.
        QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/HisColors.dat"));
        FakeDesktop desktop(QSize(400, 300));
        QStringList seen;
        TApplicationWindows windows;
        // Records each reported text together with which of the three windows exist at that
        // moment. A message starting with 无法打开颜色库 is shortened to "no library", so the expected
        // line does not depend on the rest of it.
        TintoraApplication::SetErrorSink([&](const QString& text) {
            seen << QStringLiteral("%1 main:%2 data:%3 measuring:%4")
                        .arg(text.startsWith(QStringLiteral("无法打开颜色库 ")) ? QStringLiteral("no library") : text)
                        .arg(!windows.Main.isNull())
                        .arg(!windows.Store.isNull())
                        .arg(!windows.Display.isNull());
        });
        const bool created = CreateApplicationWindows(desktop, windows);
        // The sink is cleared before any check can return early, because the lambda refers to
        // locals of this function.
        TintoraApplication::SetErrorSink({});
        QVERIFY(created);
        // Exactly one report, made while only the main window existed: data module and measuring
        // window not yet created.
        QCOMPARE(seen, QStringList { "no library main:1 data:0 measuring:0" });
        QVERIFY(windows.Main && windows.Store && windows.Display);
        QVERIFY(!windows.Display->isVisible());
        // The main window works with what was made after it.
        QCOMPARE(windows.Main->frmDisplay.data(), windows.Display.data());
        DestroyApplicationWindows(windows);
        QDir::setCurrent(previous);
    }

    // Each CreateGuarded call runs its step; a throwing step is reported and returns, so the third
    // step still runs.
    void failedCreationIsShownAndStartUpGoesOn()
    {
        QStringList created;
        CreateGuarded([&] { created << "main window"; });
        CreateGuarded([&] { throw TintoraError(QStringLiteral("unable to open database file")); });
        CreateGuarded([&] { created << "measuring window"; });
        QCOMPARE(created, (QStringList { "main window", "measuring window" }));
        QCOMPARE(errors, QStringList { QStringLiteral("unable to open database file.") });
    }
};

int main(int argc, char** argv)
{
    // The application object is created before the test object and lives for the whole qExec run.
    TintoraApplication app(argc, argv);
    tst_TintoraApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TintoraApplication.moc"
