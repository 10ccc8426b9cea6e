#pragma once

#include "platform/FrozenScreen.h"

#include <QRect>

#include <functional>
#include <optional>

class QObject;

// The screen of KDE Plasma read through KWin's own screenshot interface
// (org.kde.KWin.ScreenShot2), which can leave the pointer out of the picture (the portal
// of Plasma 5.27 draws it in) and hands the pixels over a pipe instead of a file in the
// user's Pictures folder. KWin allows it to programs whose launcher names the interface
// (X-KDE-DBUS-Restricted-Interfaces) and runs the program's real path; any other is
// refused, and the caller then asks the portal.
namespace KWinScreenShot {

// Whether it is worth asking: a KDE session whose KWin has not refused us before.
[[nodiscard]] bool Worth();

using TDone = std::function<void(std::optional<TFrozenScreen>)>;
// The whole desktop (`desktop`, logical) without the pointer, at the largest monitor
// scale. `done` is called later, on the event loop, unless `context` is gone: with the
// picture, or nothing when KWin refused or failed (and then with nothing at once on every
// later call: a refusal lasts as long as the program runs).
void CaptureDesktop(const QRect& desktop, QObject* context, TDone done);

} // namespace KWinScreenShot
