#include "controls/ModalKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

TModalKeeper::TModalKeeper(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool TModalKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    QWidget* modal = QApplication::activeModalWidget();
    if (!window->isWindow() || !modal || modal == window || modal->isAncestorOf(window) || !modal->isVisible())
        return false;
    // After the activation has run its course, or the window manager would hand the
    // focus straight back.
    QTimer::singleShot(0, modal, [dialog = QPointer<QWidget>(modal)] {
        if (dialog && QApplication::activeModalWidget() == dialog)
            BringBackModal();
    });
    return false;
}

void TModalKeeper::BringBackModal()
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible())
        return;
    if (dialog->isMinimized())
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->raise();
    dialog->activateWindow();
}
