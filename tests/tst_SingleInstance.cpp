#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// One running copy per user and display, and what a later start hands over to it.
class tst_SingleInstance : public QObject {
    Q_OBJECT

private slots:
    // The display part of the socket's name: one per desktop, the same for every way of
    // writing the same display, always one plain file name.
    void displayKey_data()
    {
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("key");
        const auto row = [](const char* name, const char* wayland, const char* x11, const char* key) {
            QTest::newRow(name) << QString::fromUtf8(wayland) << QString::fromUtf8(x11) << QString::fromUtf8(key);
        };
        row("Wayland", "wayland-0", ":0", "wayland-wayland-0");
        row("Wayland by path", "/run/user/1000/wayland-1", "", "wayland-_run_user_1000_wayland-1");
        row("X11", "", ":0", "x11:0");
        row("X11 with a screen number", "", ":0.0", "x11:0");
        row("X11 over ssh", "", "localhost:10.0", "x11localhost:10");
        row("a second X display", "", ":1", "x11:1");
        row("no display", "", "", "");
    }

    void displayKey()
    {
        QFETCH(QString, wayland);
        QFETCH(QString, x11);
        QFETCH(QString, key);
        QCOMPARE(TSingleInstance::DisplayKey(wayland, x11), key);
    }

    // The request line: tokens pass as they are; anything that could break the line or
    // smuggle a second word is dropped; an older copy's bare "show" still counts.
    void request_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("startupId");
        QTest::addColumn<QString>("tokenRead");
        QTest::addColumn<QString>("startupIdRead");
        const auto row
            = [](const char* name, const char* token, const char* startupId, const char* tokenRead, const char* startupIdRead) {
                  QTest::newRow(name) << QString::fromUtf8(token) << QString::fromUtf8(startupId) << QString::fromUtf8(tokenRead)
                                      << QString::fromUtf8(startupIdRead);
              };
        row("none", "", "", "", "");
        row("both", "abc123", "launcher-42_TIME1234", "abc123", "launcher-42_TIME1234");
        row("a token with a space", "abc DESKTOP_STARTUP_ID=x", "", "", "");
        row("a token with a line break", "abc\nshow", "id", "", "id");
    }

    void request()
    {
        QFETCH(QString, token);
        QFETCH(QString, startupId);
        QFETCH(QString, tokenRead);
        QFETCH(QString, startupIdRead);
        const QByteArray line = TSingleInstance::ShowRequest({ token, startupId });
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.endsWith('\n'));
        TActivation read;
        QVERIFY(TSingleInstance::ParseShowRequest(line, read));
        QCOMPARE(read.WaylandToken, tokenRead);
        QCOMPARE(read.StartupId, startupIdRead);
    }

    void notARequest()
    {
        TActivation read { QStringLiteral("kept"), QString() };
        QVERIFY(!TSingleInstance::ParseShowRequest("hello\n", read));
        QVERIFY(!TSingleInstance::ParseShowRequest("", read));
        QVERIFY(TSingleInstance::ParseShowRequest("show\n", read)); // an older copy's request
        QVERIFY(read.WaylandToken.isEmpty());
    }

    // A second start on the same display hands over and ends; on another display it runs.
    void handOver()
    {
        QTemporaryDir runtime;
        const QString name = runtime.filePath(QStringLiteral("tintora-wayland-0.socket"));
        TSingleInstance first(name);
        QVERIFY(!first.HandOverToRunningCopy());
        QSignalSpy shown(&first, &TSingleInstance::ShowRequested);

        TSingleInstance second(name);
        QVERIFY(second.HandOverToRunningCopy({ QStringLiteral("token-1"), QString() }));
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().value<TActivation>().WaylandToken, QStringLiteral("token-1"));

        TSingleInstance elsewhere(runtime.filePath(QStringLiteral("tintora-wayland-1.socket")));
        QVERIFY(!elsewhere.HandOverToRunningCopy());
        QCOMPARE(shown.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
