/*
 * A small pop-up slider for a whole number between FMinValue and FMaxValue. SetValue clamps each
 * value through PopupTrackRules and emits OnChange only when the stored value changes. The thumb's
 * place comes from the value, except during a drag, when it follows the pointer and the value is
 * derived from it. A drag ends with OnLastChange, a click on the track jumps the value when
 * JumpWhenClick is set, and wheel turns are passed on through WheelTurned.
 */
#include "controls/bsSkinPopupTrackBar.h"

#include "controls/PopupTrackRules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWheelEvent>

TbsSkinPopupTrackBar::TbsSkinPopupTrackBar(QWidget* owner)
    // A tool tip's kind of window: on X11 one the window manager leaves alone, above
    // everything; on Wayland a pop-up surface placed relative to the editor's window (a
    // window of its own would be placed, sized and focused by the compositor). Neither
    // kind ever takes the keyboard.
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FPopup"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(100, 20);
}

void TbsSkinPopupTrackBar::SetMinValue(std::int32_t value)
{
    FMinValue = value;
    // The current value is clamped again after a bound moves; this emits OnChange if the value had
    // to change.
    SetValue(FValue);
    update();
}

void TbsSkinPopupTrackBar::SetMaxValue(std::int32_t value)
{
    FMaxValue = value;
    SetValue(FValue);
    update();
}

void TbsSkinPopupTrackBar::SetValue(std::int64_t value)
{
    const std::int32_t clamped = PopupTrackRules::Clamp(value, FMinValue, FMaxValue);
    if (clamped == FValue)
        return;
    FValue = clamped;
    update();
    emit OnChange();
}

// This is the room for the thumb's left edge: the width less both margins and the thumb, never
// below zero.
int TbsSkinPopupTrackBar::TrackLength() const { return std::max(0, width() - 2 * TrackMargin - ThumbWidth); }

int TbsSkinPopupTrackBar::ThumbOffset() const
{
    // While dragging, the thumb follows the pointer rather than snapping to the value's position;
    // it is only kept within the track.
    if (FDragging)
        return std::clamp(FDragOffset, 0, TrackLength());
    return int(PopupTrackRules::OffsetOf(FMinValue, FMaxValue, FValue, TrackLength()));
}

QRect TbsSkinPopupTrackBar::ThumbRect() const { return { TrackMargin + ThumbOffset(), 2, ThumbWidth, height() - 4 }; }

void TbsSkinPopupTrackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // The groove the thumb runs along.
    const int middle = height() / 2;
    // The groove runs from the thumb's centre at offset 0 to its centre at TrackLength; the +1
    // covers the last pixel.
    const QRect groove(TrackMargin + ThumbWidth / 2, middle - 2, TrackLength() + 1, 4);
    painter.fillRect(groove, colours.color(QPalette::Mid));
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(groove.topLeft(), groove.topRight());

    QStyleOptionButton thumb;
    thumb.initFrom(this);
    thumb.rect = ThumbRect();
    thumb.state |= QStyle::State_Raised;
    if (FDragging)
        thumb.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_PushButtonBevel, &thumb, &painter, this);
}

void TbsSkinPopupTrackBar::mousePressEvent(QMouseEvent* event)
{
    // Only the left button drives the slider.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (ThumbRect().contains(at)) {
        FPressOffset = ThumbOffset();
        FDragOffset = FPressOffset;
        FDragging = true;
        FPressX = at.x();
        update();
    } else {
        // A press off the thumb only marks the track; any jump waits for the release.
        FTrackPressed = true;
    }
}

void TbsSkinPopupTrackBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragging)
        return;
    // The new offset is the thumb's offset at the press plus the pointer's horizontal travel:
    // thumb at 30, pressed at x 50 and now at x 65 gives 45.
    FDragOffset = FPressOffset + (event->position().toPoint().x() - FPressX);
    update();
    SetValue(PopupTrackRules::ValueAt(FMinValue, FMaxValue, FDragOffset, TrackLength()));
}

void TbsSkinPopupTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (FDragging) {
        FDragging = false;
        update();
        // OnLastChange is emitted once per drag, after any OnChange from the moves, even when the
        // value never changed.
        emit OnLastChange();
    } else if (FTrackPressed && JumpWhenClick) {
        // The thumb centres under the pointer.
        const int offset = event->position().toPoint().x() - TrackMargin - ThumbWidth / 2;
        SetValue(PopupTrackRules::ValueAt(FMinValue, FMaxValue, offset, TrackLength()));
    }
    FTrackPressed = false;
}

void TbsSkinPopupTrackBar::wheelEvent(QWheelEvent* event) { emit WheelTurned(event); }
