#include "app/SingleInstance.h"
#include "core/Logging.h"

#include "core/DataPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a later start waits for the running copy to take its request and answer.
constexpr int AnswerMs = 1000;
constexpr char Answer[] = "shown\n";
// A request is one short line; anything longer is not from a copy of ours.
constexpr qsizetype MaxRequest = 4096;

// A token is handed on as one word: nothing that could end or split the line.
bool IsPlainWord(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x20 && ch.unicode() < 0x7F; });
}

// Whether the process at the other end of a local socket runs as this user.
bool PeerIsThisUser(qintptr descriptor)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , FName(std::move(name))
{
}

TSingleInstance::~TSingleInstance()
{
    if (FLock >= 0)
        ::close(FLock);
}

bool TSingleInstance::IsPrivateFolder(const QString& path)
{
    struct stat info { };
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

QString TSingleInstance::PrivateFolder(const QString& runtimeFolder, const QString& cacheFolder)
{
    const auto made = [](const QString& folder) {
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        return IsPrivateFolder(folder) ? folder : QString();
    };
    // A runtime folder others may enter (a shared /tmp named as one) is not the user's.
    if (QDir::isAbsolutePath(runtimeFolder) && IsPrivateFolder(runtimeFolder)) {
        if (const QString folder = made(QDir(runtimeFolder).filePath(QStringLiteral("tintora"))); !folder.isEmpty())
            return folder;
        // Something else holds the name there (a file of that name): the cache then.
    }
    if (!QDir::isAbsolutePath(cacheFolder))
        return {};
    // The cache may be shared by several machines (a home on the network): one folder
    // per machine, since a socket only joins programs on one.
    QString host = QHostInfo::localHostName();
    for (QChar& ch : host) {
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('-') || ch == QLatin1Char('.')))
            ch = QLatin1Char('_');
    }
    QDir().mkpath(cacheFolder);
    return made(QDir(cacheFolder).filePath(QStringLiteral("tintora-%1").arg(host.isEmpty() ? QStringLiteral("host") : host)));
}

QString TSingleInstance::DisplayKey(const QString& waylandDisplay, const QString& x11Display)
{
    QString key;
    if (!waylandDisplay.isEmpty()) {
        key = QStringLiteral("wayland-") + waylandDisplay;
    } else if (!x11Display.isEmpty()) {
        // ":0" and ":0.0" are one display: the screen number after the last colon goes.
        key = x11Display;
        const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
        if (colon >= 0 && dot > colon)
            key.truncate(dot);
        key.prepend(QStringLiteral("x11"));
    }
    // A Wayland display may be a path; the name stays one plain file name.
    for (QChar& ch : key) {
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('-') || ch == QLatin1Char('.') || ch == QLatin1Char(':')))
            ch = QLatin1Char('_');
    }
    return key;
}

QString TSingleInstance::DefaultName()
{
    const QString folder = PrivateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), DataPaths::CacheFolder());
    if (folder.isEmpty())
        return {};
    const QString display = DisplayKey(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"));
    return QDir(folder).filePath((display.isEmpty() ? QStringLiteral("default") : display) + QStringLiteral(".socket"));
}

QByteArray TSingleInstance::ShowRequest(const TActivation& activation)
{
    QByteArray line = activation.Pick ? "pick" : "show";
    if (!activation.WaylandToken.isEmpty() && IsPlainWord(activation.WaylandToken))
        line += " XDG_ACTIVATION_TOKEN=" + activation.WaylandToken.toLatin1();
    if (!activation.StartupId.isEmpty() && IsPlainWord(activation.StartupId))
        line += " DESKTOP_STARTUP_ID=" + activation.StartupId.toLatin1();
    return line + '\n';
}

bool TSingleInstance::ParseShowRequest(const QByteArray& line, TActivation& activation)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.isEmpty() || (words.first() != "show" && words.first() != "pick"))
        return false;
    activation = {};
    activation.Pick = words.first() == "pick";
    for (const QByteArray& word : words.mid(1)) {
        const qsizetype equals = word.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray name = word.left(equals);
        const QString value = QString::fromLatin1(word.mid(equals + 1));
        if (!IsPlainWord(value))
            continue;
        if (name == "XDG_ACTIVATION_TOKEN")
            activation.WaylandToken = value;
        else if (name == "DESKTOP_STARTUP_ID")
            activation.StartupId = value;
    }
    return true;
}

bool TSingleInstance::HandOverToRunningCopy(const TActivation& activation)
{
    if (FName.isEmpty())
        return false;
    QString lockName = FName;
    if (lockName.endsWith(QLatin1String(".socket")))
        lockName.chop(7);
    lockName += QLatin1String(".lock");
    const int lock = ::open(QFile::encodeName(lockName).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return false;
    struct stat info { };
    if (::fstat(lock, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(lock); // someone else's file: not ours to use
        return false;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        // The lock's holder owns the socket: whatever is left there is from a copy that
        // has ended.
        FLock = lock;
        QLocalServer::removeServer(FName);
        FServer = new QLocalServer(this);
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        if (FServer->listen(FName)) {
            qCDebug(lcInstance) << "the first copy: listening on" << FName;
            Listen();
        } else {
            qCDebug(lcInstance) << "the first copy, but cannot listen on" << FName << ":" << FServer->errorString();
            delete FServer;
            FServer = nullptr;
        }
        return false;
    }
    ::close(lock);
    const bool told = TellRunningCopy(activation);
    qCDebug(lcInstance) << "another copy runs (" << FName
                        << "):" << (told ? "handed over" : "no answer; this one runs on its own");
    return told;
}

bool TSingleInstance::TellRunningCopy(const TActivation& activation)
{
    // The holder may have taken the lock a moment ago and not be listening yet.
    const QDeadlineTimer deadline(AnswerMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(FName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    if (!PeerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(ShowRequest(activation));
    // Written is not taken: a copy that is stopped or hangs never answers, and this
    // start then runs on its own.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine(MaxRequest) == Answer;
}

void TSingleInstance::Listen()
{
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = FServer->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            if (!PeerIsThisUser(peer->socketDescriptor())) {
                peer->abort();
                continue;
            }
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > MaxRequest)
                        peer->abort();
                    return;
                }
                const QByteArray line = peer->readLine(MaxRequest);
                TActivation activation;
                if (ParseShowRequest(line, activation)) {
                    qCDebug(lcInstance) << "a later start asks:" << (activation.Pick ? "a pick" : "the window") << "token"
                                        << !activation.WaylandToken.isEmpty() << "startup id" << !activation.StartupId.isEmpty();
                    emit ShowRequested(activation);
                    peer->write(Answer);
                }
                peer->disconnectFromServer();
            });
        }
    });
}
