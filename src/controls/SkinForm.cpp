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
    // Into the tray at once, the window hidden in its normal state: it comes back by a
    // plain show, which tells the window manager how to stack it before it maps. With
    // no notification area this stays an ordinary minimise.
    if (FTrayIcon && TbsTrayIcon::HostAvailable()) {
        hide();
        FTrayIcon->SetIconVisible(true);
    } else {
        showMinimized();
    }
}

void TSkinForm::RestoreFromTray()
{
    if (FTrayIcon)
        FTrayIcon->MinimizeToTray = false;
    // A hidden window is shown as it is; one that was minimised from outside (the task
    // list) and hidden then is returned to its normal state by the tray icon, which
    // watches every show. Un-minimising it while hidden would map it behind Qt's back,
    // before the window manager learns how to stack it, and a window that stays on top
    // would come back as an ordinary one.
    if (isHidden()) {
        show();
    } else if (isMinimized()) {
        showNormal();
    }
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
