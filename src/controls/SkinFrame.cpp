/*
 * Draws and drives the program's own window frame. TSkinTitleBar holds the system-menu button,
 * caption and window buttons, and moves its window when dragged. SkinFrame::Build stacks that bar
 * above a client widget inside the border. Paint fills the background, the title gradient and the
 * border behind them, and AddSizeGrip pins a resize grip to the client's bottom-right corner. The
 * bar only emits MinimizeRequested and lets the window decide what minimising does, while close
 * and maximise act on the window directly.
 */
#include "controls/SkinFrame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QToolButton* MakeTitleButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // Title buttons never take the keyboard focus, so clicking one leaves the focus where it was
    // in the client.
    button->setFocusPolicy(Qt::NoFocus);
    // With the bar's Height of 24 and 2-pixel margins, the buttons fill it exactly: 2 + 20 + 2 =
    // 24.
    button->setFixedSize(20, 20);
    button->setIconSize(QSize(14, 14));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

enum class Glyph { Minimize, Maximize, Close };

// White glyphs that stay readable on the title bar's dark gradient.
QIcon TitleGlyph(Glyph glyph)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    if (glyph == Glyph::Minimize) {
        painter.drawLine(3, 10, 11, 10);
    } else if (glyph == Glyph::Maximize) {
        // The square spans pixels 3 to 11, the same span as the lines of the other two glyphs.
        painter.drawRect(3, 3, 8, 8);
    } else {
        painter.drawLine(3, 3, 11, 11);
        painter.drawLine(11, 3, 3, 11);
    }
    return QIcon(pixmap);
}

// Keeps a size grip in the bottom-right corner of the widget it lives in.
class CornerGrip final : public QSizeGrip {
public:
    explicit CornerGrip(QWidget* client)
        : QSizeGrip(client)
    {
        setObjectName(QStringLiteral("SizeGrip"));
        resize(sizeHint());
        // The grip is not in any layout, so it follows the corner by watching the client's
        // resizes.
        client->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize) {
            const QWidget* client = parentWidget();
            // The grip is placed at the corner in client coordinates and raised, so controls added
            // to the client later do not cover it.
            move(client->width() - width(), client->height() - height());
            raise();
        }
        return QSizeGrip::eventFilter(watched, event);
    }
};

} // namespace

TSkinTitleBar::TSkinTitleBar(QWidget* window)
    : QWidget(window)
    , FWindow(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(Height);

    IconButton = MakeTitleButton(this, QStringLiteral("SystemMenuButton"), QString());
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("Caption"));
    // Clicks pass through the caption to the bar beneath, so dragging and the right-button menu
    // also work over the text.
    FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette captionPalette = FCaption->palette();
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    FCaption->setPalette(captionPalette);
    QFont captionFont = FCaption->font();
    captionFont.setBold(true);
    FCaption->setFont(captionFont);

    MinimizeButton = MakeTitleButton(this, QStringLiteral("MinimizeButton"), QStringLiteral("最小化"));
    MinimizeButton->setIcon(TitleGlyph(Glyph::Minimize));
    MaximizeButton = MakeTitleButton(this, QStringLiteral("MaximizeButton"), QStringLiteral("最大化"));
    MaximizeButton->setIcon(TitleGlyph(Glyph::Maximize));
    // The maximise button starts hidden; SetButtons decides what each frame shows.
    MaximizeButton->hide();
    CloseButton = MakeTitleButton(this, QStringLiteral("CloseButton"), QStringLiteral("关闭"));
    CloseButton->setIcon(TitleGlyph(Glyph::Close));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(IconButton);
    layout->addWidget(FCaption, 1);
    layout->addWidget(MinimizeButton);
    layout->addWidget(MaximizeButton);
    layout->addWidget(CloseButton);

    SystemMenu = new QMenu(window);
    SystemMenu->setObjectName(QStringLiteral("SystemMenu"));
    // The menu item and the minimise button both emit MinimizeRequested, so both minimise the same
    // way.
    FMinimizeItem = SystemMenu->addAction(QStringLiteral("最小化(&N)"), this, &TSkinTitleBar::MinimizeRequested);
    FMinimizeItem->setObjectName(QStringLiteral("SystemMenuMinimize"));
    FCloseItem = SystemMenu->addAction(QStringLiteral("关闭(&C)"), window, &QWidget::close);
    FCloseItem->setObjectName(QStringLiteral("SystemMenuClose"));
    FCloseItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // The shortcut works with the menu closed too, also where no window manager offers it.
    window->addAction(FCloseItem);

    connect(IconButton, &QToolButton::clicked, this,
        [this] { ShowSystemMenu(IconButton->mapToGlobal(QPoint(0, IconButton->height()))); });
    connect(MinimizeButton, &QToolButton::clicked, this, &TSkinTitleBar::MinimizeRequested);
    connect(MaximizeButton, &QToolButton::clicked, window,
        [window] { window->isMaximized() ? window->showNormal() : window->showMaximized(); });
    connect(CloseButton, &QToolButton::clicked, window, &QWidget::close);
}

void TSkinTitleBar::SetButtons(bool systemMenu, bool minimize, bool maximize, bool close)
{
    IconButton->setVisible(systemMenu);
    MinimizeButton->setVisible(minimize);
    // The menu's minimise item follows the button's visibility. Close has no such link: its item
    // and Alt+F4 stay available even when the close button is hidden.
    FMinimizeItem->setVisible(minimize);
    MaximizeButton->setVisible(maximize);
    CloseButton->setVisible(close);
}

// The new items go in before the close item, so close stays last in the menu.
void TSkinTitleBar::AddSystemMenuItems(const QList<QAction*>& items) { SystemMenu->insertActions(FCloseItem, items); }

void TSkinTitleBar::ShowSystemMenu(QPoint globalPos)
{
    // A frame without the icon button has no system menu, not even on a right click.
    if (IconButton->isVisible())
        SystemMenu->popup(globalPos);
}

void TSkinTitleBar::SetCaption(const QString& caption) { FCaption->setText(caption); }

void TSkinTitleBar::SetIcon(const QIcon& icon) { IconButton->setIcon(icon); }

void TSkinTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        ShowSystemMenu(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        // A press only arms a drag. The move begins in mouseMoveEvent, once the pointer has moved
        // with the button still down.
        FPressed = true;
        FPressPos = event->globalPosition().toPoint();
    }
    event->accept();
}

void TSkinTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->globalPosition().toPoint();
    // FPressed is cleared at once, so a system move is requested at most once per press.
    if (FPressed && at != FPressPos && (event->buttons() & Qt::LeftButton)) {
        FPressed = false;
        // The window manager or compositor moves the window where it can (on Wayland a
        // client cannot place its own window at all); elsewhere we move it ourselves. The
        // move starts with the drag, not with the press: a compositor asked on a press
        // whose button is up by then would carry the window along until the next click.
        QWindow* handle = FWindow->windowHandle();
        // If there is no native window or startSystemMove fails, the bar moves the window itself.
        // The offset keeps the pressed point under the pointer: pressed at (500, 310) with the
        // frame at (400, 300) gives (100, 10), and the pointer at (620, 330) then puts the frame
        // at (520, 320).
        if (!(handle && handle->startSystemMove())) {
            FDragging = true;
            FDragOffset = FPressPos - FWindow->frameGeometry().topLeft();
        }
    }
    if (FDragging)
        FWindow->move(at - FDragOffset);
    event->accept();
}

void TSkinTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A release ends both an armed press and a drag by hand.
    FPressed = false;
    FDragging = false;
    event->accept();
}

QWidget* SkinFrame::Build(QWidget* window, TSkinTitleBar* titleBar)
{
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("Client"));
    // The layout sits on the window with BorderWidth margins, so the bar and the client never
    // cover the border that Paint draws.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(client);
    return client;
}

void SkinFrame::Paint(QWidget* window)
{
    QPainter painter(window);
    painter.fillRect(window->rect(), window->palette().window());
    // This rectangle matches the one Build gives the title bar: inset by the border and Height
    // tall.
    const QRect title(BorderWidth, BorderWidth, window->width() - 2 * BorderWidth, TSkinTitleBar::Height);
    QLinearGradient gradient(title.topLeft(), title.bottomLeft());
    gradient.setColorAt(0, QColor(74, 112, 168));
    gradient.setColorAt(1, QColor(38, 70, 122));
    painter.fillRect(title, gradient);
    painter.setPen(QColor(30, 52, 90));
    // Shrinking the rect by one keeps the pen's right and bottom edges inside the window; on a
    // window 300 pixels wide the border spans pixels 0 to 299.
    painter.drawRect(window->rect().adjusted(0, 0, -1, -1));
}

// The grip is parented to the client, which deletes it; no pointer to it is kept.
void SkinFrame::AddSizeGrip(QWidget* client) { new CornerGrip(client); }
