#include "platform/WindowSystem.h"

#include "platform/X11Desktop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-foreign-unstable-v1-client-protocol.h"
#include "xdg-foreign-unstable-v2-client-protocol.h"

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// xdg-foreign (version 2, or 1 where the compositor has only that) on a queue of our own: Qt's Wayland thread never sees these
// objects, and a round trip here waits only for their answers. Set up once, on the first export.
class TForeignExporter {
public:
    static TForeignExporter& Instance()
    {
        static TForeignExporter exporter;
        return exporter;
    }

    // A handle for a toplevel surface, exported afresh: a surface of a window shown again
    // is a new one, and may even sit at the old one's address. The export before is
    // dropped; only the newest request needs its handle.
    QString HandleOf(wl_display* display, wl_surface* surface)
    {
        if (!Connect(display))
            return {};
        DropExport();
        FHandle.clear();
        if (FExporter) {
            FExported = zxdg_exporter_v2_export_toplevel(FExporter, surface);
            zxdg_exported_v2_add_listener(FExported, &ExportedListener, &FHandle);
        } else {
            FExportedV1 = zxdg_exporter_v1_export(FExporterV1, surface);
            zxdg_exported_v1_add_listener(FExportedV1, &ExportedListenerV1, &FHandle);
        }
        wl_display_roundtrip_queue(display, FQueue);
        return FHandle;
    }

private:
    bool Connect(wl_display* display)
    {
        if (FDisplay == display)
            return FExporter || FExporterV1;
        FDisplay = display;
        FQueue = wl_display_create_queue(display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), FQueue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry, &RegistryListener, this);
        wl_display_roundtrip_queue(display, FQueue);
        wl_registry_destroy(registry);
        return FExporter || FExporterV1;
    }

    void DropExport()
    {
        if (FExported)
            zxdg_exported_v2_destroy(FExported);
        if (FExportedV1)
            zxdg_exported_v1_destroy(FExportedV1);
        FExported = nullptr;
        FExportedV1 = nullptr;
    }

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* self = static_cast<TForeignExporter*>(data);
        if (qstrcmp(interface, zxdg_exporter_v2_interface.name) == 0 && !self->FExporter)
            self->FExporter = static_cast<zxdg_exporter_v2*>(wl_registry_bind(registry, name, &zxdg_exporter_v2_interface, 1));
        if (qstrcmp(interface, zxdg_exporter_v1_interface.name) == 0 && !self->FExporterV1)
            self->FExporterV1 = static_cast<zxdg_exporter_v1*>(wl_registry_bind(registry, name, &zxdg_exporter_v1_interface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) { }
    static void Handle(void* data, zxdg_exported_v2*, const char* handle)
    {
        *static_cast<QString*>(data) = QString::fromUtf8(handle);
    }
    static void HandleV1(void* data, zxdg_exported_v1*, const char* handle)
    {
        *static_cast<QString*>(data) = QString::fromUtf8(handle);
    }

    static constexpr wl_registry_listener RegistryListener { Global, GlobalRemove };
    static constexpr zxdg_exported_v2_listener ExportedListener { Handle };
    static constexpr zxdg_exported_v1_listener ExportedListenerV1 { HandleV1 };

    wl_display* FDisplay = nullptr;
    wl_event_queue* FQueue = nullptr;
    zxdg_exporter_v2* FExporter = nullptr;
    zxdg_exported_v2* FExported = nullptr;
    zxdg_exporter_v1* FExporterV1 = nullptr;
    zxdg_exported_v1* FExportedV1 = nullptr;
    QString FHandle;
};

// Waits for a window's next update request, which Qt's Wayland plugin holds back until
// the compositor's frame callback for the frame drawn before it; or for the time out.
class TFrameWait final : public QObject {
public:
    TFrameWait(QWindow* window, int timeoutMs, std::function<void()> then)
        : QObject(window)
        , FThen(std::move(then))
    {
        window->installEventFilter(this);
        window->requestUpdate();
        QTimer::singleShot(timeoutMs, this, [this] { Done(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            QTimer::singleShot(0, this, [this] { Done(); });
        return false;
    }

private:
    void Done()
    {
        if (!FThen)
            return;
        const std::function<void()> then = std::exchange(FThen, nullptr);
        deleteLater();
        then();
    }

    std::function<void()> FThen;
};

} // namespace

void WindowSystem::AfterNextFrame(QWidget* window, int timeoutMs, std::function<void()> then)
{
    QWindow* handle = window && window->isVisible() ? window->window()->windowHandle() : nullptr;
    if (!OnWayland() || !handle) {
        QTimer::singleShot(timeoutMs, window, std::move(then));
        return;
    }
    // The drawing goes out now, with a frame callback of its own.
    window->repaint();
    new TFrameWait(handle, timeoutMs, std::move(then));
}

void WindowSystem::UseActivation(QWidget* window, const QString& waylandToken, const QString& startupId)
{
    // GNOME 43's launcher hands its token over as DESKTOP_STARTUP_ID alone; its compositor
    // takes that as an activation token too.
    const QString token = waylandToken.isEmpty() ? startupId : waylandToken;
    if (OnWayland() && !token.isEmpty()) {
        // Qt's Wayland plugin spends the token at the next activation request.
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    } else if (OnX11() && !startupId.isEmpty() && window) {
        AnnounceX11Startup(window->window()->winId(), startupId.toUtf8());
    }
}

QString WindowSystem::PortalParent(QWidget* window)
{
    if (!window || !window->isVisible())
        return {};
    QWindow* handle = window->window()->windowHandle();
    if (!handle)
        return {};
    if (OnX11())
        return QStringLiteral("x11:%1").arg(handle->winId(), 0, 16);
    if (!OnWayland())
        return {};
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native)
        return {};
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle));
    if (!display || !surface)
        return {};
    const QString exported = TForeignExporter::Instance().HandleOf(display, surface);
    return exported.isEmpty() ? QString() : QStringLiteral("wayland:") + exported;
}
