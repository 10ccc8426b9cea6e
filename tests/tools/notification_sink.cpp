// A desktop notification service for the end-to-end runs: owns the freedesktop name on
// the session bus (so that no real one is started), and writes each notification it is
// given as one line, "summary|body|icon", to standard output.
//   notification_sink
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

class Sink final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    uint Notify(const QString&, uint replaces, const QString& icon, const QString& summary, const QString& body,
        const QStringList&, const QVariantMap&, int)
    {
        std::printf("%s|%s|%s\n", qPrintable(summary), qPrintable(body), qPrintable(icon));
        std::fflush(stdout);
        return replaces != 0 ? replaces : ++FLast;
    }
    QStringList GetCapabilities() { return { QStringLiteral("body") }; }
    void CloseNotification(uint) { }

private:
    uint FLast = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Sink sink;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &sink, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fputs("notification_sink: the name is taken or there is no session bus\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "notification_sink.moc"
