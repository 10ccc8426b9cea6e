#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr int AnswerMs = 1000;
// A request is one short line; anything longer is not from a copy of ours.
constexpr qsizetype MaxRequest = 4096;

// A token is handed on as one word: nothing that could end or split the line.
bool IsPlainWord(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x20 && ch.unicode() < 0x7F; });
}

} // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , FName(std::move(name))
{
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
    const QString display = DisplayKey(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"));
    const QString suffix = display.isEmpty() ? QString() : QLatin1Char('-') + display;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QStringLiteral("tintora%1.socket").arg(suffix));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tintora-%1%2.socket").arg(::getuid()).arg(suffix));
}

QByteArray TSingleInstance::ShowRequest(const TActivation& activation)
{
    QByteArray line = "show";
    if (!activation.WaylandToken.isEmpty() && IsPlainWord(activation.WaylandToken))
        line += " XDG_ACTIVATION_TOKEN=" + activation.WaylandToken.toLatin1();
    if (!activation.StartupId.isEmpty() && IsPlainWord(activation.StartupId))
        line += " DESKTOP_STARTUP_ID=" + activation.StartupId.toLatin1();
    return line + '\n';
}

bool TSingleInstance::ParseShowRequest(const QByteArray& line, TActivation& activation)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.isEmpty() || words.first() != "show")
        return false;
    activation = {};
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
    // Twice at most: a copy that starts listening between our look and our own listen
    // is found on the second look.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(FName);
        if (socket.waitForConnected(AnswerMs)) {
            socket.write(ShowRequest(activation));
            const bool sent = socket.waitForBytesWritten(AnswerMs);
            socket.disconnectFromServer();
            if (sent)
                return true;
        }
        FServer = new QLocalServer(this);
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        if (FServer->listen(FName)) {
            Listen();
            return false;
        }
        // Nobody answered: what is left there is from a copy that did not end cleanly.
        if (FServer->serverError() == QAbstractSocket::AddressInUseError && socket.error() != QLocalSocket::SocketTimeoutError)
            QLocalServer::removeServer(FName);
        delete FServer;
        FServer = nullptr;
    }
    return false; // no socket to be had: run without one
}

void TSingleInstance::Listen()
{
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = FServer->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > MaxRequest)
                        peer->abort();
                    return;
                }
                const QByteArray line = peer->readLine(MaxRequest);
                peer->disconnectFromServer();
                TActivation activation;
                if (ParseShowRequest(line, activation))
                    emit ShowRequested(activation);
            });
        }
    });
}
