#pragma once

#include <QObject>

// Keeps an open modal dialog reachable. A window it blocks can still be raised over it
// (a compositor that raises the clicked window, as sway does, ignores the dialog's
// parent), and a dialog can be minimised where the window manager offers it; every
// click and key would then go nowhere and the program would look hung. So when a
// blocked window becomes active, the dialog is restored, raised and activated again,
// and a minimised one comes back by itself.
class TModalKeeper final : public QObject {
    Q_OBJECT

public:
    explicit TModalKeeper(QObject* parent = nullptr);

    // The open modal dialog, if any, back in front (also for a click on the tray icon,
    // which activates no window when the main one is already active).
    static void BringBackModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
