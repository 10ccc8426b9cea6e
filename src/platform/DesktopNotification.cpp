#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

namespace {

// The id the service gave the last notification: the next one takes its place.
uint LastId = 0;

// The icon goes to the service as a file of the user's own runtime folder.
QString IconFile(const QImage& icon)
{
    if (icon.isNull())
        return {};
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("tintora-notification.png"));
    return icon.save(path, "PNG") ? QUrl::fromLocalFile(path).toString() : QString();
}

} // namespace

void ShowDesktopNotification(const QString& summary, const QString& body, const QImage& icon)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString iconUrl = IconFile(icon);
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    QVariantMap hints;
    if (const QString launcher = QGuiApplication::desktopFileName(); !launcher.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), launcher);
    hints.insert(QStringLiteral("transient"), true); // a pick's result, not kept in a history
    if (!iconUrl.isEmpty())
        hints.insert(QStringLiteral("image-path"), iconUrl);
    call << QStringLiteral("Tintora") << LastId << iconUrl << summary << body << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        if (reply.isValid())
            LastId = reply.value();
        done->deleteLater();
    });
}
