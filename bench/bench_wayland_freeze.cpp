// Run inside a Wayland session with the desktop portal (bench/wayland_freeze.sh):
// from a click on the swatch to the frozen view painted on the screen, against the
// floor, a bare Screenshot call to the portal answered (the picture not even read).
// Alternates the two, prints every time and the medians, in milliseconds.
//   bench_wayland_freeze [runs]
#include "pick/FrozenPicker.h"
#include "main/mainRGB.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Receives the portal's Response signal for one request.
class TResponseWaiter final : public QObject {
    Q_OBJECT

public:
    QEventLoop Loop;
    uint Code = 99;

public slots:
    void Response(uint code, const QVariantMap&)
    {
        Code = code;
        Loop.quit();
    }
};

double BarePortalCall(int serial)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("bench%1").arg(serial);
    QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    TResponseWaiter waiter;
    bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), path, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), &waiter, SLOT(Response(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    call << QString() << QVariantMap { { QStringLiteral("handle_token"), token }, { QStringLiteral("interactive"), false } };
    QElapsedTimer timer;
    timer.start();
    bus.asyncCall(call);
    QTimer::singleShot(10000, &waiter.Loop, &QEventLoop::quit);
    waiter.Loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    bus.disconnect(QStringLiteral("org.freedesktop.portal.Desktop"), path, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), &waiter, SLOT(Response(uint, QVariantMap)));
    return waiter.Code == 0 ? ms : -1;
}

// Notes the end of the first paint of a frozen view.
class TPaintWatch final : public QObject {
public:
    bool Painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

double ClickToFrozenView(TfrmMain& window)
{
    QElapsedTimer timer;
    timer.start();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, QPointF(3, 3), window.lblColor->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.lblColor, &event);
    }
    TPaintWatch watch;
    bool watching = false;
    while (timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        TFrozenPicker* picker = window.FrozenPicker();
        if (!picker || picker->Views().isEmpty())
            continue;
        if (!watching) {
            picker->Views().first()->installEventFilter(&watch);
            watching = true;
        }
        if (watch.Painted) {
            // The painted frame goes to the compositor with the next flush.
            QCoreApplication::processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            picker->Cancel();
            return ms;
        }
    }
    return -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    auto desktop = CreateDesktop();
    TfrmMain window(*desktop);
    window.show();
    Pause(1000);
    BarePortalCall(0); // the portal and its back end started once, outside the figures
    std::vector<double> floor, frozen;
    for (int i = 1; i <= runs; ++i) {
        const double bare = BarePortalCall(i);
        Pause(300);
        const double view = ClickToFrozenView(window);
        Pause(300);
        std::printf("run %d: bare portal call %.1f ms, click to frozen view %.1f ms\n", i, bare, view);
        if (bare > 0)
            floor.push_back(bare);
        if (view > 0)
            frozen.push_back(view);
    }
    const double floorMedian = Median(floor), frozenMedian = Median(frozen);
    std::printf("median of %zu: bare portal call %.1f ms; median of %zu: click to frozen view %.1f ms (%.2fx)\n",
        floor.size(), floorMedian, frozen.size(), frozenMedian, floorMedian > 0 ? frozenMedian / floorMedian : 0.0);
    return floor.empty() || frozen.empty() ? 1 : 0;
}

#include "bench_wayland_freeze.moc"
