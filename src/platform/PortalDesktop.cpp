#include "platform/PortalDesktop.h"
#include "platform/Logging.h"

#include "platform/KWinScreenShot.h"
#include "platform/QtScreenGeometry.h"
#include "platform/ScreenCopy.h"
#include "platform/ScreenshotFile.h"
#include "platform/WindowSystem.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr auto PortalService = "org.freedesktop.portal.Desktop";
constexpr auto PortalPath = "/org/freedesktop/portal/desktop";
constexpr auto ScreenshotInterface = "org.freedesktop.portal.Screenshot";
constexpr auto RequestInterface = "org.freedesktop.portal.Request";
constexpr auto RegistryInterface = "org.freedesktop.host.portal.Registry";

// The desktop may first ask the user; after this long without an answer, give up.
constexpr int AnswerTimeoutMs = 60000;
// A compositor's own capture comes with its next frame.
constexpr int ScreenCopyTimeoutMs = 2000;

QString Failure(const char* reason) { return QStringLiteral("无法截取屏幕：") + QString::fromUtf8(reason); }

// Requests sent and not answered yet: their screenshots are still to be removed.
int PendingRequests = 0;

// Our own connection to the session bus, for the portal alone. The portal knows a program
// by its connection: one registered under the launcher's id before its first portal call
// is asked about, and remembered, as that program. Qt's own portal calls (settings, the
// tray) go over the shared connection and cannot come first here.
class TPortalConnection {
public:
    static TPortalConnection& Get()
    {
        static TPortalConnection connection;
        return connection;
    }

    QDBusConnection Bus() const { return FBus; }

    // Registers once, where the portal offers it (1.19 and later); an older portal, or
    // any error, leaves the program unregistered and changes nothing else.
    void Register(const QString& appId)
    {
        if (appId.isEmpty() || FRegistration || !FBus.isConnected())
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(PortalService), QString::fromLatin1(PortalPath),
            QString::fromLatin1(RegistryInterface), QStringLiteral("Register"));
        call << appId << QVariantMap();
        FRegistration = FBus.asyncCall(call);
    }

    // Runs `then` once the registration (if any) has been answered.
    void WhenRegistered(QObject* context, std::function<void()> then) const
    {
        if (!FRegistration || FRegistration->isFinished()) {
            then();
            return;
        }
        auto* watcher = new QDBusPendingCallWatcher(*FRegistration, context);
        QObject::connect(
            watcher, &QDBusPendingCallWatcher::finished, context, [then = std::move(then)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                then();
            });
    }

private:
    TPortalConnection()
        : FBus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tintora-portal")))
    {
    }

    QDBusConnection FBus;
    std::optional<QDBusPendingCall> FRegistration;
};

// One screenshot request, from the call until the portal's Response signal (or an error,
// or the timeout); then it hands over the result and deletes itself. It waits for the
// answer even when nobody wants the picture any more (the pick given up, the window
// closed), since the screenshot file it brings is ours to remove.
class TScreenshotRequest final : public QObject {
    Q_OBJECT

public:
    TScreenshotRequest(QRect desktop, QRect part, QObject* context, Desktop::TFreezeDone done)
        : FDesktop(desktop)
        , FPart(part)
        , FContext(context)
        , FDone(std::move(done))
    {
        ++PendingRequests;
    }
    ~TScreenshotRequest() override { --PendingRequests; }

    void Start()
    {
        TPortalConnection::Get().WhenRegistered(this, [this] { Call(); });
    }

private:
    void Call()
    {
        QDBusConnection bus = TPortalConnection::Get().Bus();
        if (!bus.isConnected()) {
            Finish(Failure("没有可用的桌面会话总线（D-Bus），无法请求桌面截屏。"));
            return;
        }
        // The request's object path is known before the call (the sender's name and our
        // token), so the answer is listened for first and cannot be missed.
        static int serial = 0;
        const QString token = QStringLiteral("tintora%1").arg(++serial);
        QString sender = bus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        FRequestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        bus.connect(QString::fromLatin1(PortalService), FRequestPath, QString::fromLatin1(RequestInterface),
            QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));

        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(PortalService), QString::fromLatin1(PortalPath),
            QString::fromLatin1(ScreenshotInterface), QStringLiteral("Screenshot"));
        const QVariantMap options {
            { QStringLiteral("handle_token"), token },
            { QStringLiteral("interactive"), false },
            { QStringLiteral("modal"), true },
        };
        // The desktop attaches its questions (may this program take screenshots?) to our
        // window; without a parent GNOME shows them detached, or not at all.
        const QString parent = WindowSystem::PortalParent(qobject_cast<QWidget*>(FContext.data()));
        call << parent << options;
        FRequestedAtMs = QDateTime::currentMSecsSinceEpoch();
        qCDebug(lcPortal) << "Screenshot asked of the portal, parent window" << parent << "request" << FRequestPath;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) {
            reply->deleteLater();
            if (reply->isError())
                Finish(Failure("桌面没有提供截屏服务（xdg-desktop-portal）。请安装与桌面相应的 xdg-desktop-portal 组件后再试。"));
        });
        QTimer::singleShot(AnswerTimeoutMs, this, [this] { GiveUp(); });
    }

private slots:
    void Response(uint response, const QVariantMap& results)
    {
        qCDebug(lcPortal) << "the portal answered" << response << "after" << QDateTime::currentMSecsSinceEpoch() - FRequestedAtMs
                          << "ms:" << results.value(QStringLiteral("uri")).toString();
        if (response != 0) {
            const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            Finish(ScreenshotRefusal(
                response, qEnvironmentVariable("XDG_CURRENT_DESKTOP"), QFileInfo(pictures).isDir() ? QString() : pictures));
            return;
        }
        const QUrl uri(results.value(QStringLiteral("uri")).toString());
        const TScreenshotFile file = TakeScreenshotFile(uri.toLocalFile(), FRequestedAtMs);
        const QImage& image = file.Image;
        qCDebug(lcPortal) << "screenshot file" << uri.toLocalFile() << (image.isNull() ? "not read" : "read") << image.size()
                          << (file.Removed ? "and removed" : "and left (not ours to remove)");
        if (image.isNull()) {
            Finish(Failure("无法读取桌面提供的截屏文件。"));
            return;
        }
        TFreezeResult result;
        result.Screen = { image.convertToFormat(QImage::Format_RGB32), FDesktop, {} };
        for (const QScreen* screen : QGuiApplication::screens())
            result.Screen.Outputs.append({ screen->geometry(), std::min(screen->devicePixelRatio(), result.Screen.ScaleX()) });
        if (FPart != FDesktop)
            result.Screen = result.Screen.Part(FPart);
        Finish(std::move(result));
    }

private:
    // No answer in time: most likely the desktop's question (may this program take
    // screenshots?) is still up with nobody answering it (GNOME 43 never gives up on
    // it). The request is withdrawn, which takes the question away.
    void GiveUp()
    {
        qCDebug(lcPortal) << "no answer from the portal in" << AnswerTimeoutMs << "ms; request withdrawn";
        TPortalConnection::Get().Bus().asyncCall(QDBusMessage::createMethodCall(
            QString::fromLatin1(PortalService), FRequestPath, QString::fromLatin1(RequestInterface), QStringLiteral("Close")));
        Finish(ScreenshotRefusal(2, qEnvironmentVariable("XDG_CURRENT_DESKTOP"), QString()));
    }

    void Finish(const QString& error)
    {
        TFreezeResult result;
        result.Error = error;
        Finish(std::move(result));
    }

    void Finish(TFreezeResult result)
    {
        if (FFinished)
            return;
        FFinished = true;
        TPortalConnection::Get().Bus().disconnect(QString::fromLatin1(PortalService), FRequestPath,
            QString::fromLatin1(RequestInterface), QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
        deleteLater();
        if (FContext)
            FDone(result);
    }

    QRect FDesktop;
    QRect FPart;
    QPointer<QObject> FContext;
    Desktop::TFreezeDone FDone;
    QString FRequestPath;
    std::int64_t FRequestedAtMs = 0;
    bool FFinished = false;
};

class PortalDesktop final : public Desktop {
public:
    explicit PortalDesktop(std::unique_ptr<Desktop> windowing)
        : FWindowing(std::move(windowing))
    {
    }

    bool ReadsLive() const override { return false; }
    bool KeepsWindowsOnTop() const override { return false; }
    // Only natively: X programs keep their places under XWayland.
    bool KeepsWindowPlaces() const override { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

    // The desktop's own capture where it has one that can leave the pointer out (a
    // wlroots compositor's screencopy, KWin's screenshot interface), else the portal.
    void FreezeScreen(TFreezeScope scope, QObject* context, TFreezeDone done) const override
    {
        const QRect desktop = QtScreenGeometry::VirtualDesktop();
        const QRect part = scope == TFreezeScope::PrimaryScreen ? PrimaryScreen() : desktop;
        auto deliver = [part, done](TFrozenScreen screen) {
            TFreezeResult result;
            result.Screen = screen.Logical == part ? std::move(screen) : screen.Part(part);
            done(result);
        };
        qCDebug(lcPortal) << "picture of" << desktop << "asked for; screencopy" << ScreenCopy::Available() << "KWin"
                          << KWinScreenShot::Worth();
        if (ScreenCopy::Available()) {
            if (std::optional<TFrozenScreen> screen = ScreenCopy::CaptureDesktop(desktop, ScreenCopyTimeoutMs)) {
                // Answered on the event loop, as the portal's answer is.
                QTimer::singleShot(0, context, [deliver, screen = std::move(*screen)]() mutable { deliver(std::move(screen)); });
                return;
            }
        }
        if (KWinScreenShot::Worth()) {
            KWinScreenShot::CaptureDesktop(
                desktop, context, [desktop, part, context, deliver, done](std::optional<TFrozenScreen> screen) {
                    if (screen)
                        deliver(std::move(*screen));
                    else
                        (new TScreenshotRequest(desktop, part, context, done))->Start();
                });
            return;
        }
        auto* request = new TScreenshotRequest(desktop, part, context, std::move(done));
        request->Start();
    }

    // Nothing on the screen can be read directly in this session.
    QPoint PointerPos() const override { return FWindowing->PointerPos(); }
    TScreenSample SampleAroundPointer(QSize size, QRgb outside) const override
    {
        TScreenSample sample;
        sample.Pointer = PointerPos();
        sample.Block = QImage(size, QImage::Format_RGB32);
        sample.Block.fill(outside);
        sample.Refused = true;
        return sample;
    }
    void MovePointerBy(QPoint delta) const override { FWindowing->MovePointerBy(delta); }
    TColor PixelAt(QPoint) const override { return InvalidColor; }
    QImage CopyBlock(const QRect& area, QRgb outside) const override
    {
        QImage block(area.size(), QImage::Format_RGB32);
        block.fill(outside);
        return block;
    }
    void Flush() const override { FWindowing->Flush(); }

    QRect PrimaryScreen() const override { return FWindowing->PrimaryScreen(); }
    QRect PrimaryScreenPixels() const override { return FWindowing->PrimaryScreenPixels(); }
    QRect VirtualDesktop() const override { return FWindowing->VirtualDesktop(); }
    QRect WorkAreaNear(const QWidget* widget) const override { return FWindowing->WorkAreaNear(widget); }

private:
    std::unique_ptr<Desktop> FWindowing;
};

} // namespace

QString ScreenshotRefusal(uint response, const QString& desktop, const QString& missingPictures)
{
    // KDE's portal stores each screenshot in the pictures folder first, and answers
    // "cancelled" when that folder is not there.
    if (response == 1 && !missingPictures.isEmpty() && desktop.split(QLatin1Char(':')).contains(QLatin1String("KDE")))
        return QStringLiteral("无法截取屏幕：KDE 的截屏服务要先把截屏存入图片文件夹 %1，但这个文件夹不存在。请建立它后再试。")
            .arg(missingPictures);
    // 1 is "cancelled" and 2 "ended otherwise": GNOME answers 2 when its question about
    // screenshots is left unanswered, so neither means the user said no.
    return Failure("桌面没有允许截屏，或没有等到回答。要取色或测距，请在桌面询问时允许本程序截取屏幕，"
                   "或在桌面的隐私设置中允许它。");
}

bool InWaylandSession()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform != QLatin1String("xcb"))
        return false; // offscreen and the like: no desktop at all
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
}

void FinishPendingScreenshots(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (PendingRequests > 0 && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

std::unique_ptr<Desktop> CreatePortalDesktop(std::unique_ptr<Desktop> windowing, const QString& appId)
{
    TPortalConnection::Get().Register(appId);
    return std::make_unique<PortalDesktop>(std::move(windowing));
}

#include "PortalDesktop.moc"
