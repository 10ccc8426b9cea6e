#include "controls/ExactPointer.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

TExactPointer::TExactPointer(QWidget* topLevel)
    : QObject(topLevel)
    , FWidget(topLevel)
{
    // The window exists once the widget is first shown.
    topLevel->installEventFilter(this);
}

bool TExactPointer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWidget) {
        if (event->type() == QEvent::Show && FWidget->windowHandle())
            FWidget->windowHandle()->installEventFilter(this);
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter: {
        const auto* pointer = static_cast<const QSinglePointEvent*>(event);
        FLast = pointer->position();
        FLastTime = pointer->timestamp();
        FSeen = true;
        break;
    }
    default:
        break;
    }
    return false;
}

QPointF TExactPointer::Position(const QSinglePointEvent& event) const
{
    // The widget's event is the window's, rounded: the same moment and the same whole
    // pixel.
    if (FSeen && event.timestamp() == FLastTime && event.position() == QPointF(FLast.toPoint()))
        return FLast;
    return event.position();
}
