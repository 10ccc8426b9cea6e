#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A later start, as from another process: it waits for the running copy's answer, so it
// cannot share the running copy's thread.
std::future<bool> StartLater(const QString& name, const TActivation& activation = {})
{
    return std::async(std::launch::async, [name, activation] {
        TSingleInstance later(name);
        return later.HandOverToRunningCopy(activation);
    });
}

bool Ready(const std::future<bool>& start) { return start.wait_for(0ms) == std::future_status::ready; }

constexpr uid_t Nobody = 65534;

// Another user's process (nobody), forked: runs `work` with the write end of a pipe whose
// read end is returned, after the parent's `stop` end; ends when `work` returns.
struct TOtherUser {
    pid_t Pid = -1;
    int Result = -1; // what the child writes
    int Stop = -1; // closed by the parent to end the child

    ~TOtherUser()
    {
        if (Stop >= 0)
            ::close(Stop);
        if (Pid > 0)
            ::waitpid(Pid, nullptr, 0);
        if (Result >= 0)
            ::close(Result);
    }

    template <typename Work> bool Start(Work work)
    {
        int result[2], stop[2];
        if (::pipe(result) != 0 || ::pipe(stop) != 0)
            return false;
        Pid = ::fork();
        if (Pid == 0) {
            ::close(result[0]);
            ::close(stop[1]);
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(3);
            work(result[1], stop[0]);
            ::_exit(0);
        }
        ::close(result[1]);
        ::close(stop[0]);
        Result = result[0];
        Stop = stop[1];
        return Pid > 0;
    }

    // The child's next line, read without blocking the caller's event loop for long.
    QByteArray Line(int timeoutMs = 3000)
    {
        QByteArray line;
        char ch;
        pollfd wait { Result, POLLIN, 0 };
        while (::poll(&wait, 1, timeoutMs) > 0 && ::read(Result, &ch, 1) == 1 && ch != '\n')
            line += ch;
        return line;
    }
};

// In the child: listens at each socket (with the lock file beside it, held) until told
// to stop; reports "ready" as soon as it listens, then how many bytes reached it. The
// names are made before the fork: a forked child of a threaded program must not
// allocate.
struct TPlanted {
    QByteArray Socket, Lock;
};

void ListenAsOtherUser(const std::vector<TPlanted>& planted, int result, int stop)
{
    pollfd waits[8] = { { stop, POLLIN, 0 } };
    nfds_t count = 1;
    for (const TPlanted& place : planted) {
        const int lockFile = ::open(place.Lock.constData(), O_RDWR | O_CREAT, 0600);
        if (lockFile >= 0)
            ::flock(lockFile, LOCK_EX);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", place.Socket.constData());
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0)
            ::_exit(4);
        waits[count++] = { listener, POLLIN, 0 };
    }
    (void)!::write(result, "ready\n", 6);
    long received = 0;
    while (::poll(waits, count, 5000) > 0 && !(waits[0].revents & (POLLIN | POLLHUP))) {
        for (nfds_t i = 1; i < count; ++i) {
            if (!(waits[i].revents & POLLIN))
                continue;
            const int peer = ::accept(waits[i].fd, nullptr, nullptr);
            char buffer[256];
            pollfd data { peer, POLLIN, 0 };
            if (::poll(&data, 1, 500) > 0)
                received += std::max<ssize_t>(0, ::read(peer, buffer, sizeof buffer));
            ::close(peer);
        }
    }
    char report[32];
    const int length = std::snprintf(report, sizeof report, "%ld\n", received);
    (void)!::write(result, report, size_t(length));
}

} // namespace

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
        QVERIFY(!read.Pick);
    }

    // tintora --pick: the request says so, with what the launcher gave.
    void pickRequest()
    {
        TActivation asked { QStringLiteral("token"), QString(), true };
        const QByteArray line = TSingleInstance::ShowRequest(asked);
        QVERIFY(line.startsWith("pick "));
        TActivation read;
        QVERIFY(TSingleInstance::ParseShowRequest(line, read));
        QVERIFY(read.Pick);
        QCOMPARE(read.WaylandToken, QStringLiteral("token"));
        QVERIFY(TSingleInstance::ParseShowRequest("pick\n", read));
        QVERIFY(read.Pick);
        QVERIFY(!TSingleInstance::ParseShowRequest("picks\n", read));
    }

    // A second start on the same display hands over and ends once the running copy
    // answers; on another display it runs.
    void handOver()
    {
        QTemporaryDir runtime;
        const QString name = runtime.filePath(QStringLiteral("wayland-0.socket"));
        TSingleInstance first(name);
        QVERIFY(!first.HandOverToRunningCopy());
        QSignalSpy shown(&first, &TSingleInstance::ShowRequested);

        std::future<bool> second = StartLater(name, { QStringLiteral("token-1"), QString() });
        QTRY_VERIFY(Ready(second));
        QVERIFY(second.get());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().value<TActivation>().WaylandToken, QStringLiteral("token-1"));

        TSingleInstance elsewhere(runtime.filePath(QStringLiteral("wayland-1.socket")));
        QVERIFY(!elsewhere.HandOverToRunningCopy());
        QCOMPARE(shown.count(), 1);
    }

    // A running copy that does not answer (stopped, hanging): the next start runs on its
    // own after a second and leaves the socket to it; once it answers again, a start
    // after that hands over to it as before.
    void stuckCopy()
    {
        QTemporaryDir runtime;
        const QString name = runtime.filePath(QStringLiteral("x11:0.socket"));
        TSingleInstance first(name);
        QVERIFY(!first.HandOverToRunningCopy());
        QSignalSpy shown(&first, &TSingleInstance::ShowRequested);

        std::future<bool> second = StartLater(name);
        QCOMPARE(second.get(), false); // this thread, the running copy's, never looked

        std::future<bool> third = StartLater(name);
        QTRY_VERIFY(Ready(third));
        QVERIFY(third.get());
        // The request it missed as well, taken late: its window shows either way.
        QCOMPARE(shown.count(), 2);
    }

    // Where the lock and socket go: the runtime folder only when it is the user's alone;
    // otherwise a folder of the user's in the cache, one per machine.
    void privateFolder_data()
    {
        QTest::addColumn<int>("runtimeMode"); // 0: no runtime folder
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("the user's runtime folder") << 0700 << true;
        QTest::newRow("a runtime folder others may read") << 0755 << false;
        QTest::newRow("a shared folder given as the runtime folder") << 01777 << false;
        QTest::newRow("no runtime folder") << 0 << false;
    }

    void privateFolder()
    {
        QFETCH(int, runtimeMode);
        QFETCH(bool, inRuntime);
        QTemporaryDir root;
        const QString runtime = root.filePath(QStringLiteral("run"));
        const QString cache = root.filePath(QStringLiteral("cache"));
        if (runtimeMode != 0) {
            QVERIFY(QDir().mkdir(runtime));
            QVERIFY(::chmod(QFile::encodeName(runtime).constData(), mode_t(runtimeMode)) == 0);
        }
        const QString folder = TSingleInstance::PrivateFolder(runtimeMode ? runtime : QString(), cache);
        QCOMPARE(folder,
            inRuntime ? runtime + QStringLiteral("/tintora") : cache + QStringLiteral("/tintora-") + QHostInfo::localHostName());
        QVERIFY(TSingleInstance::IsPrivateFolder(folder));
        struct stat info { };
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &info) == 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
    }

    // What is in the way, planted or left: a link instead of the folder, a folder others
    // may enter. Nothing of it is used.
    void notPrivate()
    {
        QTemporaryDir root;
        const QString runtime = root.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        QVERIFY(QDir().mkdir(root.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("elsewhere")), runtime + QStringLiteral("/tintora")));
        QCOMPARE(TSingleInstance::PrivateFolder(runtime, QString()), QString());

        const QString open = root.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open));
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
        QVERIFY(!TSingleInstance::IsPrivateFolder(open));
        QVERIFY(!TSingleInstance::IsPrivateFolder(root.filePath(QStringLiteral("missing"))));
    }

    // Another user's listener where a start might look: in a shared folder named as the
    // runtime folder, and at the old fixed name in /tmp. The start runs, and the
    // listener receives nothing.
    void otherUsersListener()
    {
        if (::getuid() != 0)
            QSKIP("needs root, to be another user");
        QTemporaryDir root;
        const QString shared = root.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QByteArray planted = QFile::encodeName(shared + QStringLiteral("/tintora"));
        const QByteArray oldName = "/tmp/tintora-0-x11:0.socket";
        ::unlink(oldName.constData());
        const std::vector<TPlanted> places { { planted + "/x11:0.socket", planted + "/x11:0.lock" },
            { oldName, "/tmp/tintora-0-x11:0.lock" } };
        ::unlink(places[1].Lock.constData());
        TOtherUser other;
        QVERIFY(other.Start([&](int result, int stop) {
            ::mkdir(planted.constData(), 0777);
            ::chmod(planted.constData(), 0777);
            ListenAsOtherUser(places, result, stop);
        }));
        QCOMPARE(other.Line(), QByteArray("ready"));

        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR"), cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))));
        const QString name = TSingleInstance::DefaultName();
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        qputenv("XDG_CACHE_HOME", cacheBefore);
        QVERIFY2(name.startsWith(root.filePath(QStringLiteral("cache/"))), qPrintable(name));

        // Even when told to use the planted socket itself: its lock is not ours.
        for (const QString& tried : { name, QString::fromLocal8Bit(planted + "/x11:0.socket") }) {
            TSingleInstance start(tried);
            QVERIFY(!start.HandOverToRunningCopy());
        }
        ::close(other.Stop);
        other.Stop = -1;
        QCOMPARE(other.Line(), QByteArray("0"));
        ::unlink(oldName.constData());
        ::unlink(places[1].Lock.constData());
    }

    // Another user's program connecting to the running copy's socket (reachable here, in
    // a folder open to all) is dropped unheard.
    void otherUsersRequest()
    {
        if (::getuid() != 0)
            QSKIP("needs root, to be another user");
        QTemporaryDir root;
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0777) == 0);
        const QString name = root.filePath(QStringLiteral("wayland-0.socket"));
        TSingleInstance running(name);
        QVERIFY(!running.HandOverToRunningCopy());
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0777) == 0);
        QSignalSpy shown(&running, &TSingleInstance::ShowRequested);

        const QByteArray path = QFile::encodeName(name);
        TOtherUser other;
        QVERIFY(other.Start([&](int result, int) {
            const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
            if (::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                (void)!::write(result, "no connection\n", 14);
                return;
            }
            (void)!::write(peer, "show\n", 5);
            char answer[64];
            pollfd wait { peer, POLLIN, 0 };
            const ssize_t got = ::poll(&wait, 1, 2000) > 0 ? ::read(peer, answer, sizeof answer) : -1;
            (void)!::write(result, got > 0 ? "answered\n" : "dropped\n", got > 0 ? 9 : 8);
        }));
        QByteArray line;
        QTRY_VERIFY_WITH_TIMEOUT(!(line += other.Line(10)).isEmpty(), 5000);
        QCOMPARE(line, QByteArray("dropped"));
        QCOMPARE(shown.count(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
