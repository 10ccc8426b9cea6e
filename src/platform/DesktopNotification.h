#pragma once

#include <QImage>
#include <QString>

// A passing word to the user through the desktop's notification service (the
// freedesktop one, on the session bus), which takes no focus. Each new one replaces the
// one before; where no service runs, nothing is shown and nothing waits for it.
void ShowDesktopNotification(const QString& summary, const QString& body, const QImage& icon);
