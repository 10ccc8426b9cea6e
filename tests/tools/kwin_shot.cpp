// The whole KWin desktop as the compositor draws it, into a picture file: what the
// tests look at on KDE Plasma, where no screenshot tool of the compositor's own is at
// hand. KWin hands the pixels over a pipe (org.kde.KWin.ScreenShot2); it takes the
// request only from a program it trusts (the tests run it with permission checks off).
//
//   kwin_shot FILE      (the format from FILE's suffix, e.g. .png or .ppm)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QImage>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kwin_shot FILE\n");
        return 2;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 1;
    QDBusPendingCall pending = [&] {
        QDBusMessage call
            = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
        const QVariantMap options { { QStringLiteral("include-cursor"), false }, { QStringLiteral("native-resolution"), true } };
        call << options << QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1]));
        return QDBusConnection::sessionBus().asyncCall(call, 20000);
    }();
    // The call keeps a copy of the pipe's writing end until it is answered, so KWin's
    // end of writing is no end of file here: read what comes until the answer says how
    // much that is.
    close(pipeEnds[1]);
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    QByteArray pixels;
    QSocketNotifier readable(pipeEnds[0], QSocketNotifier::Read);
    QDBusPendingCallWatcher answer(pending);
    QEventLoop loop;
    const auto expected = [&] {
        const QVariantMap info = QDBusPendingReply<QVariantMap>(pending).value();
        return qsizetype(info.value(QStringLiteral("stride")).toInt()) * info.value(QStringLiteral("height")).toInt();
    };
    const auto checkDone = [&] {
        if (answer.isFinished() && (answer.isError() || pixels.size() >= expected()))
            loop.quit();
    };
    QObject::connect(&readable, &QSocketNotifier::activated, [&] {
        char chunk[65536];
        const ssize_t count = read(pipeEnds[0], chunk, sizeof chunk);
        if (count > 0)
            pixels.append(chunk, count);
        else if (count == 0 || errno != EAGAIN)
            readable.setEnabled(false);
        checkDone();
    });
    QObject::connect(&answer, &QDBusPendingCallWatcher::finished, checkDone);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    close(pipeEnds[0]);
    const QDBusPendingReply<QVariantMap> reply = pending;
    if (!reply.isFinished() || reply.isError()) {
        std::fprintf(stderr, "kwin_shot: %s\n", reply.isFinished() ? qPrintable(reply.error().message()) : "no answer");
        return 1;
    }
    const QVariantMap info = reply.value();
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    const int stride = info.value(QStringLiteral("stride")).toInt();
    const auto format = static_cast<QImage::Format>(info.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || stride < width || pixels.size() < qsizetype(stride) * height) {
        std::fprintf(
            stderr, "kwin_shot: KWin sent %lld bytes for %d x %d\n", static_cast<long long>(pixels.size()), width, height);
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format);
    return image.convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
