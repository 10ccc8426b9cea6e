#include "platform/DisplayCheck.h"

#include <QByteArray>
#include <QRegularExpression>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Whether something listens on this Unix socket (`abstract`: in the abstract namespace).
bool SocketAnswers(const QByteArray& path, bool abstract)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.isEmpty() || std::size_t(path.size()) + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), std::size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(path.size()));
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return answered;
}

bool WaylandAnswers()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true; // handed over already connected
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0"; // what the client library tries then
    if (name.startsWith('/'))
        return SocketAnswers(name, false);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && SocketAnswers(runtime + '/' + name, false);
}

bool X11Answers()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return false;
    // A local display (":N" or ":N.S"): its socket answers, which costs no X handshake.
    static const QRegularExpression local(QStringLiteral("^(?:unix)?:(\\d+)(?:\\.\\d+)?$"));
    if (const QRegularExpressionMatch match = local.match(display); match.hasMatch()) {
        const QByteArray path = "/tmp/.X11-unix/X" + match.captured(1).toLatin1();
        return SocketAnswers(path, true) || SocketAnswers(path, false);
    }
    // Elsewhere (a host, a forwarded display): as the X library sees it.
    ::Display* connection = XOpenDisplay(nullptr);
    if (!connection)
        return false;
    XCloseDisplay(connection);
    return true;
}

} // namespace

QString PrepareDisplay()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    const bool asksX11 = asked.contains("xcb");
    const bool asksWayland = asked.contains("wayland");
    // A platform of neither desktop (offscreen in tests) needs no display server.
    if (!asked.isEmpty() && !asksX11 && !asksWayland)
        return {};
    const bool wayland = (asked.isEmpty() || asksWayland) && WaylandAnswers();
    const bool x11 = (asked.isEmpty() || asksX11) && X11Answers();
    if (!wayland && !x11)
        return QStringLiteral("无法连接到桌面的显示服务：DISPLAY 或 WAYLAND_DISPLAY 未设置，或其服务未在运行。");
    if (asked.isEmpty() && wayland != x11)
        qputenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb");
    return {};
}
