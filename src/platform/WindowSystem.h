#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the program asks of the window system beyond Qt's own calls: raising a window at
// another start's request, and naming a window to the desktop's services.
namespace WindowSystem {

// A later start's launcher gave it permission to bring a window forward: a Wayland
// activation token, used by the next activation of a window (QWidget::activateWindow),
// or an X11 startup id, given to `window`.
void UseActivation(QWidget* window, const QString& waylandToken, const QString& startupId);

// The handle a desktop portal takes as `parent_window` to attach its dialogs to our
// window: "wayland:<exported handle>" on Wayland (xdg-foreign), "x11:<window id in
// hex>" on X11; empty where there is none (the compositor exports nothing, offscreen).
// On Wayland the handle stays valid while the window is shown.
[[nodiscard]] QString PortalParent(QWidget* window);

// Runs `then` once the compositor has put `window`'s latest drawing on the screen: on
// Wayland when it asks for the frame after it (the frame callback), elsewhere once the
// display server has carried out every request; never later than `timeoutMs` (a window
// the compositor does not show gets no frame callbacks at all).
void AfterNextFrame(QWidget* window, int timeoutMs, std::function<void()> then);

} // namespace WindowSystem
