#pragma once

#include "platform/Desktop.h"

// Reads the screen through Xlib on the connection Qt already holds. Only this unit
// includes the X headers: their macros (Bool, None, Status) clash with Qt's.
[[nodiscard]] std::unique_ptr<Desktop> CreateX11Desktop();

// A launcher's startup id, used for a window that another start asked to bring back:
// the window carries it (_NET_STARTUP_ID) with the time of the user's launch
// (_NET_WM_USER_TIME, from the id's "_TIME" part), which lets the window manager bring it
// forward, and the launcher's startup feedback is ended ("remove" on the root window).
void AnnounceX11Startup(unsigned long window, const QByteArray& startupId);
