/*
 * Reports screen geometry from Qt's own screen list. Each function returns an empty rectangle, or
 * the point (0, 0), when Qt reports no primary screen, so callers must accept empty geometry.
 */
#include "platform/QtScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace QtScreenGeometry {

QRect PrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect VirtualDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QRect WorkAreaNear(const QWidget* widget)
{
    const QScreen* screen = nullptr;
    if (widget) {
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        // The screen under the widget's centre comes first; a widget centred off every screen
        // falls back to the screen Qt gave it, and then to the primary screen.
        screen = QGuiApplication::screenAt(centre);
        if (!screen)
            screen = widget->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint CentredOnPrimaryScreen(QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->geometry();
    // A window larger than the screen gets a negative offset: a 400x300 window on a 1920x1080
    // screen at (0, 0) sits at (760, 390), but a 2000-wide window sits at x = -40.
    return { area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2 };
}

} // namespace QtScreenGeometry
