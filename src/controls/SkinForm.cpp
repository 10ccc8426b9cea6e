#include "controls/SkinForm.h"

#include "controls/bsTrayIcon.h"

#include <QKeyEvent>
#include <QPushButton>

TSkinForm::TSkinForm(QWidget* parent, Qt::WindowFlags extraFlags)
    : TSkinFramed<QWidget>(parent, Qt::Window | extraFlags)
{
    connect(TitleBar(), &TSkinTitleBar::MinimizeRequested, this, &TSkinForm::Minimize);
}

void TSkinForm::SetTrayIcon(TbsTrayIcon* trayIcon) { FTrayIcon = trayIcon; }

TbsTrayIcon* TSkinForm::TrayIcon() const { return FTrayIcon; }

void TSkinForm::Minimize()
{
    if (FTrayIcon && AlwaysMinimizeToTray)
        SendToTray();
    else
        showMinimized();
}

void TSkinForm::SendToTray()
{
    if (FTrayIcon)
        FTrayIcon->MinimizeToTray = true;
    // The tray icon watches the window and hides it once it is minimised; with no
    // notification area this stays an ordinary minimise.
    showMinimized();
}

void TSkinForm::RestoreFromTray()
{
    if (FTrayIcon)
        FTrayIcon->MinimizeToTray = false;
    // Shown first, then returned to its normal state. Un-minimising a hidden window
    // maps it behind Qt's back, before the window manager is told how to stack it, and
    // a window that stays on top would come back as an ordinary one.
    show();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

TSkinDialog::TSkinDialog(QWidget* parent)
    : TSkinFramed<QDialog>(parent, Qt::Dialog)
{
}

int TSkinDialog::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

void TSkinDialog::SetDefaultButton(QPushButton* button)
{
    for (QPushButton* other : findChildren<QPushButton*>())
        other->setDefault(other == button);
}

void TSkinDialog::reject() { done(mrCancel); }

void TSkinDialog::keyPressEvent(QKeyEvent* event)
{
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape && FCancelButton && FCancelButton->isVisible() && FCancelButton->isEnabled()) {
        FCancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
