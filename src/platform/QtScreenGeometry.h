#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Screen sizes as Qt knows them; shared by the real desktops.
namespace QtScreenGeometry {
[[nodiscard]] QRect PrimaryScreen();
[[nodiscard]] QRect VirtualDesktop();
[[nodiscard]] QRect WorkAreaNear(const QWidget* widget);
// Where a window of this size sits centred on the primary screen.
[[nodiscard]] QPoint CentredOnPrimaryScreen(QSize size);
} // namespace QtScreenGeometry
