// Run inside a Wayland session with the desktop portal (bench/wayland_freeze.sh):
// from a click on the swatch to the frozen view painted on the screen, and from a pick
// asked for from outside (what `tintora --pick`, bound to a key, hands the running
// copy) to the view painted with its crosshair on the pointer's pixel, with the main
// window shown (it steps out of the picture first) and hidden; against the floor, the
// bare capture the program uses there: a wlroots compositor's screencopy (sway), KWin's
// own screenshot (KDE, when it trusts us), else a Screenshot call to the portal answered
// (the picture not even read). Alternates them, prints every time and the medians, in
// milliseconds.
//   bench_wayland_freeze [runs]
#include "main/mainRGB.h"
#include "pick/FrozenPicker.h"
#include "platform/Desktop.h"
#include "platform/KWinScreenShot.h"
#include "platform/QtScreenGeometry.h"
#include "platform/ScreenCopy.h"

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
#include <functional>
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

double BareKWinScreenShot()
{
    QEventLoop loop;
    bool taken = false;
    QElapsedTimer timer;
    timer.start();
    KWinScreenShot::CaptureDesktop(QtScreenGeometry::VirtualDesktop(), &loop, [&](std::optional<TFrozenScreen> screen) {
        taken = screen.has_value();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return taken ? timer.nsecsElapsed() / 1e6 : -1;
}

double BareScreenCopy()
{
    QElapsedTimer timer;
    timer.start();
    return ScreenCopy::CaptureDesktop(QtScreenGeometry::VirtualDesktop(), 2000) ? timer.nsecsElapsed() / 1e6 : -1;
}

// The capture the program's frozen screens come from here, bare.
const char* FloorName()
{
    return ScreenCopy::Available() ? "bare screencopy" : KWinScreenShot::Worth() ? "bare KWin screenshot" : "bare portal call";
}
double BareCapture(int serial)
{
    if (ScreenCopy::Available())
        return BareScreenCopy();
    if (KWinScreenShot::Worth())
        return BareKWinScreenShot();
    return BarePortalCall(serial);
}

// Notes the first paint of a frozen view that shows what is waited for.
class TPaintWatch final : public QObject {
public:
    explicit TPaintWatch(std::function<bool()> shows)
        : FShows(std::move(shows))
    {
    }
    bool Painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && FShows())
            Painted = true;
        return false;
    }

private:
    std::function<bool()> FShows;
};

// From `start` to the first frozen view painted (with the crosshair on a pixel of the
// picture when `crosshair`), flushed to the compositor; the pick then given up.
double ToFrozenView(TfrmMain& window, const std::function<void()>& start, bool crosshair)
{
    QElapsedTimer timer;
    timer.start();
    start();
    TPaintWatch watch([&window, crosshair] {
        const TFrozenPicker* picker = window.FrozenPicker();
        return !crosshair || (picker && picker->Screen().Image.rect().contains(picker->Pixel()));
    });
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
    if (TFrozenPicker* picker = window.FrozenPicker())
        picker->Cancel();
    return -1;
}

double ClickToFrozenView(TfrmMain& window)
{
    return ToFrozenView(
        window,
        [&window] {
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                QMouseEvent event(type, QPointF(3, 3), window.lblColor->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(window.lblColor, &event);
            }
        },
        false);
}

double OutsideToFrozenView(TfrmMain& window)
{
    return ToFrozenView(
        window, [&window] { window.PickFromOutside(); }, true);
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
    BareCapture(0); // the portal and its back end started once, outside the figures
    std::vector<double> floor, frozen, outsideShown, outsideHidden;
    const auto keep = [](std::vector<double>& into, double ms) {
        if (ms > 0)
            into.push_back(ms);
    };
    for (int i = 1; i <= runs; ++i) {
        const double bare = BareCapture(i);
        Pause(300);
        const double view = ClickToFrozenView(window);
        Pause(300);
        const double shown = OutsideToFrozenView(window);
        Pause(300);
        window.hide();
        Pause(300);
        const double hidden = OutsideToFrozenView(window);
        Pause(300);
        window.show();
        Pause(500);
        std::printf("run %d: %s %.1f ms, click to frozen view %.1f ms, "
                    "from outside to the crosshair: window shown %.1f ms, hidden %.1f ms\n",
            i, FloorName(), bare, view, shown, hidden);
        keep(floor, bare);
        keep(frozen, view);
        keep(outsideShown, shown);
        keep(outsideHidden, hidden);
    }
    const double floorMedian = Median(floor);
    const auto ratio = [floorMedian](double ms) { return floorMedian > 0 ? ms / floorMedian : 0.0; };
    std::printf("median of %zu: %s %.1f ms; click to frozen view %.1f ms (%.2fx); from outside to the "
                "crosshair, window shown %.1f ms (%.2fx), hidden %.1f ms (%.2fx)\n",
        floor.size(), FloorName(), floorMedian, Median(frozen), ratio(Median(frozen)), Median(outsideShown),
        ratio(Median(outsideShown)), Median(outsideHidden), ratio(Median(outsideHidden)));
    return floor.empty() || frozen.empty() || outsideShown.empty() || outsideHidden.empty() ? 1 : 0;
}

#include "bench_wayland_freeze.moc"
