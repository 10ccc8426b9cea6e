#include "platform/PortalDesktop.h"

#include "platform/QtScreenGeometry.h"
#include "platform/ScreenshotFile.h"
#include "platform/WindowSystem.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

constexpr auto PortalService = "org.freedesktop.portal.Desktop";
constexpr auto PortalPath = "/org/freedesktop/portal/desktop";
constexpr auto ScreenshotInterface = "org.freedesktop.portal.Screenshot";
constexpr auto RequestInterface = "org.freedesktop.portal.Request";

// The desktop may first ask the user; after this long without an answer, give up.
constexpr int AnswerTimeoutMs = 60000;

QString Failure(const char* reason) { return QStringLiteral("无法截取屏幕：") + QString::fromUtf8(reason); }

// Requests sent and not answered yet: their screenshots are still to be removed.
int PendingRequests = 0;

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
        QDBusConnection bus = QDBusConnection::sessionBus();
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

        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(PortalService),
            QString::fromLatin1(PortalPath), QString::fromLatin1(ScreenshotInterface), QStringLiteral("Screenshot"));
        const QVariantMap options {
            { QStringLiteral("handle_token"), token },
            { QStringLiteral("interactive"), false },
            { QStringLiteral("modal"), true },
        };
        // The desktop attaches its questions (may this program take screenshots?) to our
        // window; without a parent GNOME shows them detached, or not at all.
        call << WindowSystem::PortalParent(qobject_cast<QWidget*>(FContext.data())) << options;
        FRequestedAtMs = QDateTime::currentMSecsSinceEpoch();
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) {
            reply->deleteLater();
            if (reply->isError())
                Finish(Failure("桌面没有提供截屏服务（xdg-desktop-portal）。请安装与桌面相应的 xdg-desktop-portal 组件后再试。"));
        });
        QTimer::singleShot(AnswerTimeoutMs, this, [this] { Finish(Failure("桌面的截屏服务没有回应。")); });
    }

private slots:
    void Response(uint response, const QVariantMap& results)
    {
        if (response != 0) {
            Finish(Failure("桌面拒绝了截屏请求。要取色或测距，请在桌面的隐私设置中允许本程序截取屏幕。"));
            return;
        }
        const QUrl uri(results.value(QStringLiteral("uri")).toString());
        const TScreenshotFile file = TakeScreenshotFile(uri.toLocalFile(), FRequestedAtMs);
        const QImage& image = file.Image;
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
        QDBusConnection::sessionBus().disconnect(QString::fromLatin1(PortalService), FRequestPath,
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

    void FreezeScreen(TFreezeScope scope, QObject* context, TFreezeDone done) const override
    {
        const QRect desktop = QtScreenGeometry::VirtualDesktop();
        const QRect part = scope == TFreezeScope::PrimaryScreen ? PrimaryScreen() : desktop;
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
    std::uint32_t PixelAt(QPoint) const override { return 0xFFFFFFFFu; }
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

std::unique_ptr<Desktop> CreatePortalDesktop(std::unique_ptr<Desktop> windowing)
{
    return std::make_unique<PortalDesktop>(std::move(windowing));
}

#include "PortalDesktop.moc"
