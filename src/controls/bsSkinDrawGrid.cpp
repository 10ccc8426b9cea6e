/*
 * A grid whose cells are drawn by the OnDrawCell callback and whose moves OnSelectCell may refuse.
 * The selection is the rectangle between the current cell (FCol, FRow) and FAnchor. MoveCurrent
 * moves the current cell, subject to that refusal, and resets the anchor unless told to keep it.
 * MoveAnchor, used by Shift+click and dragging, moves the anchor alone without asking the
 * callback. Cells are separated by one-pixel gaps in which GridLineColor shows as lines.
 */
#include "controls/bsSkinDrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TbsSkinDrawGrid::TbsSkinDrawGrid(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

// Each cell counts with the one-pixel line after it, so the grid ends with a line past the last
// column and row.
QSize TbsSkinDrawGrid::sizeHint() const { return { ColCount * (DefaultColWidth + 1), RowCount * (DefaultRowHeight + 1) }; }

QRect TbsSkinDrawGrid::CellRect(int col, int row) const
{
    // Column col starts at col × (DefaultColWidth + 1): the widths and lines of all the cells
    // before it.
    return { col * (DefaultColWidth + 1), row * (DefaultRowHeight + 1), DefaultColWidth, DefaultRowHeight };
}

QPoint TbsSkinDrawGrid::CellAt(QPoint pos) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return { -1, -1 };
    const int col = pos.x() / (DefaultColWidth + 1);
    const int row = pos.y() / (DefaultRowHeight + 1);
    // A point on a grid line divides into a cell index but lies outside that cell's rect, so it
    // hits no cell.
    if (col >= ColCount || row >= RowCount || !CellRect(col, row).contains(pos))
        return { -1, -1 };
    return { col, row };
}

bool TbsSkinDrawGrid::IsSelected(int col, int row) const
{
    // Min and max make the test work on whichever side of the current cell the anchor lies.
    return col >= std::min(FCol, FAnchor.x()) && col <= std::max(FCol, FAnchor.x()) && row >= std::min(FRow, FAnchor.y())
        && row <= std::max(FRow, FAnchor.y());
}

void TbsSkinDrawGrid::SetCol(int col)
{
    if (col != FCol)
        MoveCurrent(col, FRow, false);
}

void TbsSkinDrawGrid::SetRow(int row)
{
    if (row != FRow)
        MoveCurrent(FCol, row, false);
}

void TbsSkinDrawGrid::MoveCurrent(int col, int row, bool keepAnchor)
{
    col = std::clamp(col, 0, ColCount - 1);
    row = std::clamp(row, 0, RowCount - 1);
    // If the callback clears canSelect, neither the current cell nor the anchor moves, and nothing
    // is repainted.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    if (!canSelect)
        return;
    FCol = col;
    FRow = row;
    if (!keepAnchor)
        FAnchor = { col, row };
    update();
}

void TbsSkinDrawGrid::MoveAnchor(int col, int row)
{
    // An unchanged anchor skips the repaint, which matters while a drag stays within one cell.
    if (FAnchor == QPoint(col, row))
        return;
    FAnchor = { col, row };
    update();
}

void TbsSkinDrawGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole widget is filled with the line colour first; it then shows only in the gaps
    // between cells.
    painter.fillRect(rect(), GridLineColor);
    for (int row = 0; row < RowCount; ++row) {
        for (int col = 0; col < ColCount; ++col) {
            const QRect cell = CellRect(col, row);
            painter.save();
            // The clip keeps OnDrawCell inside its cell, and save/restore stops its pen or clip
            // from reaching the next cell.
            painter.setClipRect(cell);
            if (OnDrawCell)
                OnDrawCell(painter, col, row, cell, IsSelected(col, row));
            painter.restore();
        }
    }
}

void TbsSkinDrawGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint cell = CellAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || cell.x() < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Shift+click widens the selection from the current cell and does not start a drag.
    if (event->modifiers() & Qt::ShiftModifier) {
        MoveAnchor(cell.x(), cell.y());
    } else {
        MoveCurrent(cell.x(), cell.y(), false);
        FDragging = true;
    }
}

void TbsSkinDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    // A move with the left button up ends the drag.
    if (!FDragging || !(event->buttons() & Qt::LeftButton)) {
        FDragging = false;
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Unlike CellAt, a point on a line or outside the widget is clamped to the nearest column and
    // row, so a drag past the edge selects up to the edge.
    const int col = std::clamp(pos.x() / (DefaultColWidth + 1), 0, ColCount - 1);
    const int row = std::clamp(pos.y() / (DefaultRowHeight + 1), 0, RowCount - 1);
    MoveAnchor(col, row);
}

void TbsSkinDrawGrid::keyPressEvent(QKeyEvent* event)
{
    int col = FCol;
    int row = FRow;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Home:
        col = 0;
        if (ctrl)
            row = 0;
        break;
    case Qt::Key_End:
        col = ColCount - 1;
        if (ctrl)
            row = RowCount - 1;
        break;
    // PageUp and PageDown jump to the first and last row, not by a page.
    case Qt::Key_PageUp:
        row = 0;
        break;
    case Qt::Key_PageDown:
        row = RowCount - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    col = std::clamp(col, 0, ColCount - 1);
    row = std::clamp(row, 0, RowCount - 1);
    // A key that cannot move the current cell (an arrow at the edge) changes nothing,
    // not even a selection widened by dragging.
    if (col != FCol || row != FRow)
        MoveCurrent(col, row, event->modifiers() & Qt::ShiftModifier);
}
