#pragma once

#include <QObject>

// Keeps an open modal dialog reachable. A window it blocks can still be raised over it
// (a compositor that raises the clicked window, as sway does, ignores the dialog's
// parent); every click and key would then go nowhere and the program would look hung.
// So when a blocked window becomes active, the dialog is raised and activated again.
class TModalKeeper final : public QObject {
    Q_OBJECT

public:
    explicit TModalKeeper(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
