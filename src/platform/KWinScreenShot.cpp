#include "platform/KWinScreenShot.h"

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr auto KWinService = "org.kde.KWin";
constexpr auto ScreenShotPath = "/org/kde/KWin/ScreenShot2";
constexpr auto ScreenShotInterface = "org.kde.KWin.ScreenShot2";
// KWin answers at its next frame; beyond this, something is wrong and the portal is asked.
constexpr int AnswerTimeoutMs = 5000;

bool Refused = false;

// One capture: the call, and the pipe KWin writes the pixels into. KWin answers the call
// while it is still writing, so both are awaited side by side.
class TCapture final : public QObject {
public:
    TCapture(QRect desktop, QObject* context, KWinScreenShot::TDone done)
        : FDesktop(desktop)
        , FContext(context)
        , FDone(std::move(done))
    {
    }
    ~TCapture() override
    {
        if (FReadEnd >= 0)
            close(FReadEnd);
    }

    void Start()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            QTimer::singleShot(0, this, [this] { Finish(false); });
            return;
        }
        FReadEnd = ends[0];
        // KWin blocks on its own copy of the write end; ours is closed once sent, so the
        // end of the data shows as the end of the pipe.
        fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) & ~O_NONBLOCK);
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(KWinService), QString::fromLatin1(ScreenShotPath),
            QString::fromLatin1(ScreenShotInterface), QStringLiteral("CaptureWorkspace"));
        const QVariantMap options {
            { QStringLiteral("include-cursor"), false },
            { QStringLiteral("native-resolution"), true },
        };
        call << options << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, AnswerTimeoutMs), this);
        close(ends[1]);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) { Answered(reply); });
        FNotifier = new QSocketNotifier(FReadEnd, QSocketNotifier::Read, this);
        connect(FNotifier, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(AnswerTimeoutMs, this, [this] {
            qCDebug(lcPortal) << "KWin sent no picture in time";
            Finish(false);
        });
    }

private:
    void Answered(QDBusPendingCallWatcher* reply)
    {
        reply->deleteLater();
        const QDBusPendingReply<QVariantMap> answer = *reply;
        if (answer.isError()) {
            // Not allowed (no launcher of KWin's trust), or no such interface: the portal,
            // from now on.
            qCDebug(lcPortal) << "KWin's screenshot refused:" << answer.error().name() << answer.error().message();
            Refused = true;
            Finish(false);
            return;
        }
        FResults = answer.value();
        FExpected = FResults.value(QStringLiteral("stride")).toLongLong() * FResults.value(QStringLiteral("height")).toLongLong();
        FAnswered = true;
        FinishWhenRead();
    }

    // Qt's call keeps a copy of the pipe's writing end while the call lives, so the end
    // of the pipe may come late: the answer says how much there is to read.
    void FinishWhenRead()
    {
        if (FAnswered && (FAtEnd || FData.size() >= FExpected))
            Finish(true);
    }

    void Read()
    {
        char chunk[65536];
        for (;;) {
            const ssize_t got = read(FReadEnd, chunk, sizeof chunk);
            if (got > 0) {
                FData.append(chunk, got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN) {
                FinishWhenRead();
                return;
            }
            break; // the end, or an error: either way nothing more comes
        }
        FNotifier->setEnabled(false);
        FAtEnd = true;
        FinishWhenRead();
    }

    QImage Picture() const
    {
        if (FResults.value(QStringLiteral("type")).toString() != QLatin1String("raw"))
            return {};
        const int width = FResults.value(QStringLiteral("width")).toInt();
        const int height = FResults.value(QStringLiteral("height")).toInt();
        const qsizetype stride = FResults.value(QStringLiteral("stride")).toLongLong();
        const auto format = QImage::Format(FResults.value(QStringLiteral("format")).toInt());
        if (width <= 0 || height <= 0 || stride <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats
            || stride * height > FData.size())
            return {};
        const QImage wrapped(reinterpret_cast<const uchar*>(FData.constData()), width, height, stride, format);
        return wrapped.convertToFormat(QImage::Format_RGB32);
    }

    void Finish(bool ok)
    {
        if (FFinished)
            return;
        FFinished = true;
        deleteLater();
        std::optional<TFrozenScreen> screen;
        if (ok) {
            const QImage picture = Picture();
            if (!picture.isNull()) {
                screen = TFrozenScreen { picture, FDesktop, {} };
                for (const QScreen* monitor : QGuiApplication::screens())
                    screen->Outputs.append({ monitor->geometry(), std::min(monitor->devicePixelRatio(), screen->ScaleX()) });
            } else {
                qCDebug(lcPortal) << "KWin's picture not read:" << FResults;
            }
        }
        qCDebug(lcPortal) << "KWin's screenshot without the pointer:" << (screen ? "taken" : "not taken");
        if (FContext)
            FDone(std::move(screen));
    }

    QRect FDesktop;
    QPointer<QObject> FContext;
    KWinScreenShot::TDone FDone;
    int FReadEnd = -1;
    QSocketNotifier* FNotifier = nullptr;
    QByteArray FData;
    QVariantMap FResults;
    qint64 FExpected = 0;
    bool FAnswered = false;
    bool FAtEnd = false;
    bool FFinished = false;
};

} // namespace

bool KWinScreenShot::Worth()
{
    if (Refused || qEnvironmentVariable("TINTORA_CAPTURE") == QLatin1String("portal"))
        return false;
    static const bool kde = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QLatin1String("KDE"));
    return kde;
}

void KWinScreenShot::CaptureDesktop(const QRect& desktop, QObject* context, TDone done)
{
    // Not a child of the context: it must read the pipe to its end even when nobody
    // wants the picture any more; the context only decides whether anyone is told.
    auto* capture = new TCapture(desktop, context, std::move(done));
    capture->Start();
}
