#pragma once

#include "controls/SkinFrame.h"

#include <QDialog>
#include <QPointer>

#include <QPushButton>
class TbsTrayIcon;

// How a modal window was closed.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrNo = 7,
};

// A plain framed top-level window that can go to the tray: with a tray icon linked and
// AlwaysMinimizeToTray set, every minimise of the frame sends the window to the tray.
class TSkinForm : public TSkinFramed<QWidget> {
    Q_OBJECT

public:
    explicit TSkinForm(QWidget* parent = nullptr, Qt::WindowFlags extraFlags = {});

    void SetTrayIcon(TbsTrayIcon* trayIcon);
    [[nodiscard]] TbsTrayIcon* TrayIcon() const;
    bool AlwaysMinimizeToTray = false;
    void Minimize();
    void SendToTray();
    void RestoreFromTray();

private:
    QPointer<TbsTrayIcon> FTrayIcon;
};

// A framed dialog. Qt's dialog logic does the keys: Enter on a focused button presses
// that button, elsewhere the default button; Esc presses the cancel button, or closes
// the dialog with mrCancel when it has none; the frame's close gives mrCancel too.
class TSkinDialog : public TSkinFramed<QDialog> {
    Q_OBJECT

public:
    explicit TSkinDialog(QWidget* parent = nullptr);

    // Shows the dialog application-modal and returns its result once it is closed.
    int ShowModal();
    // Sets the result and closes the dialog.
    void SetModalResult(int result) { done(result); }
    [[nodiscard]] int ModalResult() const { return result(); }
    void SetDefaultButton(QPushButton* button);
    void SetCancelButton(QPushButton* button) { FCancelButton = button; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QPushButton> FCancelButton;
};
