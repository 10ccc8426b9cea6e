#pragma once

#include <QString>

// Whether Qt will find a display server to run on, told before it tries: Qt ends the
// process with its own English words when it finds none. Where no platform was asked
// for (QT_QPA_PLATFORM) and only one of X11 and Wayland answers, that one is asked for,
// so that Qt does not try the other first. Empty when there is a display to run on;
// otherwise why not, for the user.
[[nodiscard]] QString PrepareDisplay();
