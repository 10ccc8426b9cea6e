#pragma once

#include "platform/FrozenScreen.h"

#include <QRect>

#include <optional>

// The screen of a wlroots compositor (sway and its kin), read through its own output
// capture (`zwlr_screencopy_manager_v1`) on a connection of our own: one picture of
// every output, without the pointer where the compositor draws it apart (a hardware
// cursor), and without the portal's round trip through D-Bus and a file.
namespace ScreenCopy {

// Whether the compositor of WAYLAND_DISPLAY offers the capture. Asked once, remembered.
[[nodiscard]] bool Available();

// The whole desktop, `desktop` in logical pixels (Qt's view of it), as one picture at the
// largest output scale; `Outputs` tells each output's own. Waits for at most `timeoutMs`
// for the compositor's next frames. Nothing when the compositor fails or refuses, when
// an output is rotated, or when a buffer comes in a form this code does not read: the
// caller then asks the portal.
[[nodiscard]] std::optional<TFrozenScreen> CaptureDesktop(const QRect& desktop, int timeoutMs);

} // namespace ScreenCopy
