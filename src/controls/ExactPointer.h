#pragma once

#include <QObject>
#include <QPointF>

class QSinglePointEvent;
class QWidget;

// The pointer's position to the fraction of a logical pixel, for a top-level widget.
//
// Qt (6.4) rounds the positions it hands widgets to whole logical pixels; the window's
// own events carry them as the display gave them. On a screen at 150 % that is the
// difference between three device pixels and one (an X11 pointer at device pixel 800
// arrives at 533.33, the widget sees 533), and on Wayland the compositor's fractions.
// This watches the widget's window and gives back, for the event being handled, the
// exact position the window saw.
class TExactPointer final : public QObject {
public:
    explicit TExactPointer(QWidget* topLevel);

    // The exact position of `event` (sent to the top-level widget itself), or its own
    // position when the window did not see it (an event made by a program).
    [[nodiscard]] QPointF Position(const QSinglePointEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FWidget;
    QPointF FLast; // the window's last mouse position
    quint64 FLastTime = 0;
    bool FSeen = false;
};
