/*
 * Builds the library browser's navigator as a row of ten tool buttons, each with a glyph painted
 * at run time, a designer name and a tooltip, and relays every click as that button's TNavigateBtn
 * value. The browser passes a TNavigatorState to UpdateButtons, and each button is enabled from it
 * in the same enum order used to create the buttons.
 */
#include "library/LibraryNavigator.h"

#include <QPainter>
#include <QToolButton>

namespace {

// The navigator's pictures: small black glyphs.
QIcon NavigatorGlyph(TNavigateBtn button)
{
    // A 16 by 16 transparent pixmap; every glyph is drawn in one dark grey, with pen and brush set
    // alike so polygons come out filled.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.6));
    painter.setBrush(QColor(40, 40, 40));
    // A filled triangle five pixels wide between y 3.5 and 12.5, pointing from x; for example left
    // at x 6 gives (11, 3.5), (11, 12.5), (6, 8), so nbFirst's tip sits just right of its bar at x
    // 4.
    const auto arrow = [&](bool left, qreal x) {
        QPolygonF shape;
        if (left)
            shape << QPointF(x + 5, 3.5) << QPointF(x + 5, 12.5) << QPointF(x, 8);
        else
            shape << QPointF(x, 3.5) << QPointF(x, 12.5) << QPointF(x + 5, 8);
        painter.drawPolygon(shape);
    };
    switch (button) {
    case nbFirst:
        painter.drawLine(QPointF(4, 3.5), QPointF(4, 12.5));
        arrow(true, 6);
        break;
    case nbPrior:
        arrow(true, 5);
        break;
    case nbNext:
        arrow(false, 6);
        break;
    case nbLast:
        arrow(false, 5);
        painter.drawLine(QPointF(12, 3.5), QPointF(12, 12.5));
        break;
    case nbInsert:
        painter.drawLine(QPointF(8, 3), QPointF(8, 13));
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case nbDelete:
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case nbEdit:
        painter.drawPolygon(QPolygonF() << QPointF(8, 4) << QPointF(13, 12) << QPointF(3, 12));
        break;
    case nbPost:
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF() << QPointF(3, 8) << QPointF(7, 12) << QPointF(13, 4));
        break;
    case nbCancel:
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case nbRefresh:
        painter.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree: the arc starts at the top and runs 270 degrees
        // counter-clockwise, which leaves the top-right quarter open for the arrowhead drawn next.
        painter.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        painter.setBrush(QColor(40, 40, 40));
        painter.drawPolygon(QPolygonF() << QPointF(8, 1) << QPointF(11, 3) << QPointF(8, 5.5));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TbsSkinDBNavigator::TbsSkinDBNavigator(QWidget* parent)
    : QWidget(parent)
{
    // Both tables are indexed by the TNavigateBtn value, so they must keep the enum's order and
    // hold nbRefresh + 1 entries.
    static const char* const names[]
        = { "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh" };
    static const char* const hints[] = { "FirstRecord", "PriorRecord", "NextRecord", "LastRecord", "InsertRecord", "DeleteRecord",
        "EditRecord", "PostEdit", "CancelEdit", "RefreshRecord" };
    setObjectName(QStringLiteral("bsSkinDBNavigator1"));
    for (int i = 0; i <= nbRefresh; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(names[i]));
        button->setToolTip(QLatin1String(hints[i]));
        button->setIcon(NavigatorGlyph(TNavigateBtn(i)));
        // Placed by hand 23 pixels apart with no layout, so the ten buttons span 230 pixels.
        button->setGeometry(i * 23, 0, 23, 20);
        // Tab focus only: a click leaves keyboard focus where it was instead of moving it onto the
        // button.
        button->setFocusPolicy(Qt::TabFocus);
        // i is captured by value, so each lambda emits its own button.
        connect(button, &QToolButton::clicked, this, [this, i] { emit Clicked(TNavigateBtn(i)); });
        FButtons[i] = button;
    }
}

void TbsSkinDBNavigator::UpdateButtons(const TNavigatorState& state)
{
    // With Row -1 for no current row, First and Prior are both off.
    const bool notFirst = state.ListOpen && state.Row > 0;
    // MoreRows keeps Next and Last on at the last fetched row; for example Rows 50, Row 49 and
    // MoreRows true enables both.
    const bool notLast = state.ListOpen && (state.Row < state.Rows - 1 || state.MoreRows);
    const bool open = state.ListOpen;
    // Enum order: First, Prior, Next, Last, Insert, Delete (needs a row), Edit (not while
    // editing), Post and Cancel (only while editing), Refresh.
    const bool states[] = { notFirst, notFirst, notLast, notLast, open, open && state.Rows > 0, open && !state.Editing,
        open && state.Editing, open && state.Editing, open };
    for (int i = 0; i <= nbRefresh; ++i)
        FButtons[i]->setEnabled(states[i]);
}
