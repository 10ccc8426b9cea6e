#pragma once

#include "platform/Desktop.h"

// A Wayland session: Qt runs on Wayland itself, or on X11 through XWayland, where the
// X server shows only the X programs and refuses to let the screen be read.
[[nodiscard]] bool InWaylandSession();

// The desktop of a Wayland session: windows are placed and screens measured through
// `windowing` (Qt's or XWayland's view); the screen is read only as a frozen screen,
// through the xdg-desktop-portal Screenshot interface on the session bus. With an
// `appId` (an installed program's launcher id) the program registers under it first,
// where the portal allows host programs to.
[[nodiscard]] std::unique_ptr<Desktop> CreatePortalDesktop(std::unique_ptr<Desktop> windowing, const QString& appId);

// What the user is told when the portal answers a screenshot request with `response`
// (1 cancelled, 2 ended otherwise) on the desktop named in XDG_CURRENT_DESKTOP;
// `missingPictures` is the pictures folder when it does not exist, else empty.
[[nodiscard]] QString ScreenshotRefusal(uint response, const QString& desktop, const QString& missingPictures);

// Waits, for at most `timeoutMs`, until every screenshot request sent has been answered
// and its file removed. Called before the program ends.
void FinishPendingScreenshots(int timeoutMs);
