#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Makes `window` the application's active window, as a click on it would, and waits
// until it is. Not isActiveWindow(): a dialog that shares its owner's activation counts
// as active while the owner still is. The offscreen platform leaves an owner active
// when a dialog opens over it.
[[nodiscard]] inline bool MakeActive(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}
