#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

constexpr int AnswerMs = 1000;
const QByteArray ShowCommand = QByteArrayLiteral("show\n");

} // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , FName(std::move(name))
{
}

QString TSingleInstance::DefaultName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QStringLiteral("tintora.socket"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tintora-%1.socket").arg(::getuid()));
}

bool TSingleInstance::HandOverToRunningCopy()
{
    // Twice at most: a copy that starts listening between our look and our own listen
    // is found on the second look.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(FName);
        if (socket.waitForConnected(AnswerMs)) {
            socket.write(ShowCommand);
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
                if (peer->readAll().contains('\n'))
                    emit ShowRequested();
            });
        }
    });
}
