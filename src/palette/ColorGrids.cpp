/*
 * Draws and hit-tests the palette's swatch grids and the single-colour viewer. TGridGeometry turns
 * a client rectangle and a row and column count into cell positions, and TColorGridBase uses it
 * both to paint cells and to map a press to a 1-based index. That index goes to the subclass
 * through CellColor, CellMarked and CellPressed. The basic grid reads the fixed BasicColors table
 * and marks the cell equal to its value, while the custom grid keeps its own slots and marks the
 * last one clicked. Choices reach the owner only through OnChange.
 */
#include "palette/ColorGrids.h"

#include "controls/ControlFactory.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr TColor Hex(std::uint32_t rrggbb)
{
    // #RRGGBB written as the 32-bit value with red in the low byte.
    return PackColor(rrggbb >> 16, rrggbb >> 8, rrggbb);
}

} // namespace

// Six entries per source line, 48 in all; grid cell index i reads entry i - 1.
const std::array<TColor, 48> BasicColors = {
    Hex(0x000000), Hex(0x400000), Hex(0x800000), Hex(0x804040), Hex(0xFF0000), Hex(0xFF8080), //
    Hex(0x808000), Hex(0x804000), Hex(0xFF8000), Hex(0xFF8040), Hex(0xFFFF00), Hex(0xFFFF80), //
    Hex(0x808040), Hex(0x004000), Hex(0x008000), Hex(0x00FF00), Hex(0x80FF00), Hex(0x80FF80), //
    Hex(0x808080), Hex(0x004040), Hex(0x008040), Hex(0x008080), Hex(0x00FF40), Hex(0x00FF80), //
    Hex(0x408080), Hex(0x000080), Hex(0x0000FF), Hex(0x004080), Hex(0x00FFFF), Hex(0x80FFFF), //
    Hex(0xC0C0C0), Hex(0x000040), Hex(0x0000A0), Hex(0x8080FF), Hex(0x0080C0), Hex(0x0080FF), //
    Hex(0x400040), Hex(0x80424F), Hex(0x800080), Hex(0x800040), Hex(0x8080C0), Hex(0xFF80C0), //
    Hex(0xFFFFFF), Hex(0x400080), Hex(0x8000FF), Hex(0xFF0080), Hex(0xFF00FF), Hex(0xFF80FF), //
};

// Linear search over all 48 entries; a colour outside the table leaves the basic grid with no
// marked cell.
bool IsBasicColor(TColor value) { return std::find(BasicColors.begin(), BasicColors.end(), value) != BasicColors.end(); }

// Each cell keeps a 1-pixel gap on every side, so 2 pixels per column and per row are set aside
// before the rest is shared; the integer division drops the remainder. Example: width 276 with 12
// columns gives (276 - 24) / 12 = 21.
TGridGeometry::TGridGeometry(QRect client, int rows, int cols)
    : Rows(rows)
    , Cols(cols)
    , CellWidth((client.width() - 2 * cols) / cols)
    , CellHeight((client.height() - 2 * rows) / rows)
{
    const int blockWidth = (CellWidth + 2) * cols;
    const int blockHeight = (CellHeight + 2) * rows;
    // Centres the block, splitting around it whatever the divisions left over.
    BlockTopLeft
        = QPoint(client.left() + client.width() / 2 - blockWidth / 2, client.top() + client.height() / 2 - blockHeight / 2);
}

QPoint TGridGeometry::Origin(int index) const
{
    // The index is 1-based, so one is subtracted first: with 12 columns, index 13 gives row 1,
    // column 0.
    const int r = (index - 1) / Cols;
    const int k = (index - 1) % Cols;
    // The +1 skips the cell's own left and top gap, so index 1 starts at BlockTopLeft + (1, 1).
    return BlockTopLeft + QPoint(1 + k * (CellWidth + 2), 1 + r * (CellHeight + 2));
}

int TGridGeometry::IndexAt(QPoint p) const
{
    // Tries each cell's box in turn; the 2-pixel gutters between boxes belong to no cell.
    for (int index = 1; index <= Rows * Cols; ++index) {
        if (QRect(Origin(index), QSize(CellWidth, CellHeight)).contains(p))
            return index;
    }
    return 0;
}

TColorGridBase::TColorGridBase(const QString& caption, int rows, int cols, QWidget* parent)
    : QGroupBox(caption, parent)
    , FRowCount(rows)
    , FColCount(cols)
{
    resize(280, 115);
}

void TColorGridBase::SetRowCount(int value)
{
    // Values below 1 are ignored, keeping the divisions in TGridGeometry away from zero for counts
    // set here.
    if (value < 1)
        return;
    FRowCount = value;
    update();
}

void TColorGridBase::SetColCount(int value)
{
    if (value < 1)
        return;
    FColCount = value;
    update();
}

TGridGeometry TColorGridBase::Geometry() const { return TGridGeometry(contentsRect(), FRowCount, FColCount); }

void TColorGridBase::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
    QPainter painter(this);
    const TGridGeometry grid = Geometry();
    for (int index = 1; index <= FRowCount * FColCount; ++index) {
        const QPoint o = grid.Origin(index);
        const int cw = grid.CellWidth;
        const int ch = grid.CellHeight;
        // A marked cell gets a navy outline one pixel outside its swatch area over a grey-blue
        // fill, with its colour inset 4 pixels instead of 3, so it looks framed.
        if (CellMarked(index)) {
            const QRect outer(o.x() - 1, o.y() - 1, cw + 2, ch + 2);
            painter.setPen(QColor(0, 0, 128));
            painter.setBrush(QColor(133, 147, 181));
            // An outlined rectangle covers one pixel more than its size, hence the -1 trim to stay
            // inside outer.
            painter.drawRect(outer.adjusted(0, 0, -1, -1));
            painter.fillRect(QRect(o.x() + 4, o.y() + 4, cw - 8, ch - 8), ToQColor(CellColor(index)));
        } else {
            painter.fillRect(QRect(o.x() + 3, o.y() + 3, cw - 6, ch - 6), ToQColor(CellColor(index)));
        }
    }
}

void TColorGridBase::mousePressEvent(QMouseEvent* event)
{
    // Any button; a press in the gaps between swatches hits nothing.
    if (const int index = Geometry().IndexAt(event->position().toPoint()); index > 0)
        CellPressed(index);
}

TbsSkinColorGrid::TbsSkinColorGrid(QWidget* parent)
    : TColorGridBase(QStringLiteral("Basic colors"), 4, 12, parent)
{
}

void TbsSkinColorGrid::SetColorValue(TColor value)
{
    // The value is kept even when it is not basic, so ColorValue reports it; only a basic colour
    // raises OnChange and repaints.
    FColorValue = value;
    if (!IsBasicColor(value))
        return;
    if (OnChange)
        OnChange();
    update();
}

// Indexes past 48, reachable after the row or column count grows, paint as colour 0.
TColor TbsSkinColorGrid::CellColor(int index) const { return index <= 48 ? BasicColors[std::size_t(index - 1)] : 0; }

// The second test keeps every cell unmarked while the stored value is not in the table.
bool TbsSkinColorGrid::CellMarked(int index) const { return CellColor(index) == FColorValue && IsBasicColor(FColorValue); }

void TbsSkinColorGrid::CellPressed(int index) { SetColorValue(CellColor(index)); }

TbsSkinCustomColorGrid::TbsSkinCustomColorGrid(QWidget* parent)
    : TColorGridBase(QStringLiteral("Custom colors"), 2, 6, parent)
{
    FColors.fill(0x00FFFFFF);
}

void TbsSkinCustomColorGrid::AddCustomColor(TColor c)
{
    // After the twelfth slot the next add wraps to slot 1, overwriting it: with FCount 12 the
    // colour lands in FColors[1].
    if (FCount == 12)
        FCount = 0;
    ++FCount;
    FColors[std::size_t(FCount)] = c;
    update();
}

// Indexes past 12 paint white, like slots never written.
TColor TbsSkinCustomColorGrid::CellColor(int index) const { return index <= 12 ? FColors[std::size_t(index)] : 0x00FFFFFF; }

bool TbsSkinCustomColorGrid::CellMarked(int index) const { return index == FSelected; }

void TbsSkinCustomColorGrid::CellPressed(int index)
{
    FColorValue = CellColor(index);
    FSelected = index;
    update();
    // Unlike the basic grid, pressing the same slot again still raises OnChange.
    if (OnChange)
        OnChange();
}

TbsColorViewer::TbsColorViewer(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent covers the whole rectangle with brush and outline, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TbsColorViewer::SetColorValue(TColor value)
{
    // Setting the value already shown skips the repaint.
    if (value == FColorValue)
        return;
    FColorValue = value;
    update();
}

void TbsColorViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(FColorValue));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
