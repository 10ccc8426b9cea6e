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
    if (!watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    QWidget* modal = QApplication::activeModalWidget();
    // The dialog that blocks the whole program minimised (a window manager may offer it
    // whatever the program asks, as openbox does): back a moment later. Nothing else of
    // the program could be used meanwhile, and some window managers, when a blocked
    // window is clicked, hand the focus to its hidden dialog, so that no activation
    // below would ever bring it back.
    if (event->type() == QEvent::WindowStateChange && window == modal && window->isMinimized()) {
        QTimer::singleShot(200, modal, [dialog = QPointer<QWidget>(modal)] {
            if (dialog && QApplication::activeModalWidget() == dialog && dialog->isMinimized())
                BringBackModal();
        });
        return false;
    }
    if (event->type() != QEvent::WindowActivate)
        return false;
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
