#pragma once

#include <QEvent>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

// The title bar of our frameless windows: the icon button (system menu), the caption,
// and minimise, maximise and close buttons. Dragging it moves its window; the right
// button on it opens the system menu.
class TSkinTitleBar final : public QWidget {
    Q_OBJECT

public:
    explicit TSkinTitleBar(QWidget* window);

    QToolButton* IconButton = nullptr;
    QToolButton* MinimizeButton = nullptr;
    QToolButton* MaximizeButton = nullptr;
    QToolButton* CloseButton = nullptr;
    // "最小化(&N)", the window's own items, "关闭(&C)" (Alt+F4).
    QMenu* SystemMenu = nullptr;

    void SetButtons(bool systemMenu, bool minimize, bool maximize, bool close);
    void AddSystemMenuItems(const QList<QAction*>& items);
    void ShowSystemMenu(QPoint globalPos);
    void SetCaption(const QString& caption);
    void SetIcon(const QIcon& icon);

    static constexpr int Height = 24;

signals:
    // The minimise button or menu item; the window decides what minimising means.
    void MinimizeRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* FWindow;
    QLabel* FCaption = nullptr;
    QAction* FMinimizeItem = nullptr;
    QAction* FCloseItem = nullptr;
    QPoint FDragOffset;
    QPoint FPressPos; // where the left button went down on the bar, global
    bool FPressed = false; // and has not moved since
    bool FDragging = false; // moving the window ourselves
};

namespace SkinFrame {
constexpr int BorderWidth = 1;
// Lays out the title bar above a new client widget inside the window; returns the client.
QWidget* Build(QWidget* window, TSkinTitleBar* titleBar);
// The window's background, the title bar's gradient and the one-pixel border.
void Paint(QWidget* window);
// A grip in the client's bottom-right corner that resizes the window.
void AddSizeGrip(QWidget* client);
} // namespace SkinFrame

// A frameless top-level window (a plain one or a dialog) with our own title bar.
// Subclasses put their controls on Client(), whose size is the window's client area.
template <class Base> class TSkinFramed : public Base {
public:
    TSkinFramed(QWidget* parent, Qt::WindowFlags flags)
        : Base(parent, flags | Qt::FramelessWindowHint)
        , FTitleBar(new TSkinTitleBar(this))
        , FClient(SkinFrame::Build(this, FTitleBar))
    {
    }

    [[nodiscard]] QWidget* Client() const { return FClient; }
    void SetClientSize(QSize size)
    {
        FClient->setFixedSize(size);
        this->setFixedSize(size.width() + 2 * BorderWidth, size.height() + TitleHeight + 2 * BorderWidth);
    }
    // A frame the user can resize (with a grip in the bottom-right corner), starting at
    // this client size.
    void SetResizable(QSize clientSize)
    {
        FClient->setMinimumSize(120, 60);
        this->resize(clientSize.width() + 2 * BorderWidth, clientSize.height() + TitleHeight + 2 * BorderWidth);
        SkinFrame::AddSizeGrip(FClient);
    }

    // Which title-bar buttons the frame shows.
    void SetTitleButtons(bool systemMenu, bool minimize, bool maximize = false, bool close = true)
    {
        FTitleBar->SetButtons(systemMenu, minimize, maximize, close);
    }
    [[nodiscard]] TSkinTitleBar* TitleBar() const { return FTitleBar; }
    [[nodiscard]] QToolButton* IconButton() const { return FTitleBar->IconButton; }
    [[nodiscard]] QToolButton* MinimizeButton() const { return FTitleBar->MinimizeButton; }
    [[nodiscard]] QToolButton* CloseButton() const { return FTitleBar->CloseButton; }
    [[nodiscard]] QMenu* SystemMenu() const { return FTitleBar->SystemMenu; }
    void AddSystemMenuItems(const QList<QAction*>& items) { FTitleBar->AddSystemMenuItems(items); }
    void ShowSystemMenu(QPoint globalPos) { FTitleBar->ShowSystemMenu(globalPos); }

    static constexpr int TitleHeight = TSkinTitleBar::Height;
    static constexpr int BorderWidth = SkinFrame::BorderWidth;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            FTitleBar->SetCaption(this->windowTitle());
        else if (event->type() == QEvent::WindowIconChange)
            FTitleBar->SetIcon(this->windowIcon());
        return Base::event(event);
    }
    void paintEvent(QPaintEvent*) override { SkinFrame::Paint(this); }

private:
    TSkinTitleBar* FTitleBar;
    QWidget* FClient;
};
