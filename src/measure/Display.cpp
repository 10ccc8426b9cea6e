#include "measure/Display.h"

#include "controls/ControlFactory.h"
#include "controls/ExactPointer.h"
#include "controls/PaintBox.h"
#include "measure/MeasureRules.h"
#include "pick/Magnifier.h"
#include "platform/Desktop.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include <cmath>

namespace {

// The magnifier before the first move (R 246, G 247, B 251), and what it shows for
// source pixels beyond the screen.
const QRgb ZoomBackground = qRgb(246, 247, 251);

QString PointText(QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }

QToolButton* CaptionButton(QWidget* parent, const char* name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

TbsSkinExPanel::TbsSkinExPanel(const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(caption);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    FRollButton = CaptionButton(this, "RollButton", QStringLiteral("卷起"));
    FRollButton->setArrowType(Qt::UpArrow);
    FCloseButton = CaptionButton(this, "CloseButton", QStringLiteral("关闭"));
    FCloseButton->setText(QStringLiteral("✕"));
    connect(FRollButton, &QToolButton::clicked, this, [this] { SetRollState(!FRolled); });
    connect(FCloseButton, &QToolButton::clicked, this, [this] {
        hide();
        emit OnClose();
    });
}

void TbsSkinExPanel::SetRollState(bool rolled)
{
    if (rolled == FRolled)
        return;
    FRolled = rolled;
    if (rolled) {
        FUnrolledHeight = height();
        resize(width(), CaptionHeight);
    } else {
        resize(width(), FUnrolledHeight);
    }
    FRollButton->setArrowType(rolled ? Qt::DownArrow : Qt::UpArrow);
    FRollButton->setToolTip(rolled ? QStringLiteral("展开") : QStringLiteral("卷起"));
}

void TbsSkinExPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect caption(0, 0, width(), CaptionHeight);
    QLinearGradient gradient(caption.topLeft(), caption.bottomLeft());
    gradient.setColorAt(0, QColor(74, 112, 168));
    gradient.setColorAt(1, QColor(38, 70, 122));
    painter.fillRect(caption, gradient);
    painter.setPen(Qt::white);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(caption.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
    painter.setPen(QColor(30, 52, 90));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The buttons sit at the caption's right end.
    FCloseButton->setGeometry(width() - 20, 2, 18, 17);
    FRollButton->setGeometry(width() - 39, 2, 18, 17);
}

void TbsSkinExPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TbsSkinExPanel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

TfrmDisplay::TfrmDisplay(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FDesktop(desktop)
{
    setObjectName(QStringLiteral("frmDisplay"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel comes from the canvas
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    FPointer = new TExactPointer(this);

    sepRuler = new TbsSkinExPanel(QStringLiteral("测距"), this);
    sepRuler->setObjectName(QStringLiteral("sepRuler"));
    sepRuler->setGeometry(0, 0, 252, 158);

    auto* bevel = new QFrame(sepRuler);
    bevel->setObjectName(QStringLiteral("bsSkinBevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 43, 132, 106);
    pbCaptureScreen = new TPaintBox(sepRuler);
    pbCaptureScreen->setObjectName(QStringLiteral("pbCaptureScreen"));
    pbCaptureScreen->setGeometry(9, 47, 128, 96);
    pbCaptureScreen->OnPaint = [this](QPainter& painter) {
        if (!FZoomBmp.isNull())
            painter.drawImage(0, 0, FZoomBmp);
    };

    MakeLabel(sepRuler, "bsSkinStdLabel1", QStringLiteral("坐标："), { 145, 46, 73, 13 });
    lblCurPos = MakeLabel(sepRuler, "lblCurPos", QStringLiteral("(0,0)"), { 183, 46, 129, 13 });
    MakeLabel(sepRuler, "bsSkinStdLabel2", QStringLiteral("起点："), { 145, 64, 65, 13 });
    lblStartPos = MakeLabel(sepRuler, "lblStartPos", QStringLiteral("(0,0)"), { 183, 64, 129, 13 });
    MakeLabel(sepRuler, "bsSkinStdLabel5", QStringLiteral("终点："), { 145, 82, 41, 13 });
    lblEndPos = MakeLabel(sepRuler, "lblEndPos", QStringLiteral("(0,0)"), { 183, 82, 129, 13 });
    MakeLabel(sepRuler, "bsSkinStdLabel6", QStringLiteral("距离："), { 145, 100, 65, 13 });
    lblResult = MakeLabel(sepRuler, "lblResult", QStringLiteral("0"), { 183, 100, 129, 13 });
    lblScreen = MakeLabel(sepRuler, "lblScreen", QString(), { 8, 24, 236, 13 });
    SetTextColor(lblScreen, QColor(128, 128, 0));
    QFont own(QStringList { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC") });
    own.setPixelSize(12);
    lblScreen->setFont(own);

    bsSkinButton1 = MakeButton(sepRuler, "bsSkinButton1", QStringLiteral("结束"), { 179, 124, 57, 25 });

    connect(sepRuler, &TbsSkinExPanel::OnClose, this, &QWidget::close); // sepRulerClose
    connect(bsSkinButton1, &QPushButton::clicked, this, &QWidget::close); // bsSkinButton1Click
}

TfrmDisplay::~TfrmDisplay() = default;

void TfrmDisplay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !FSnapshotReady)
        FormShow();
}

void TfrmDisplay::ShowFrozen(const TFrozenScreen& screen)
{
    // Already frozen (the desktop's screenshot, taken before this window existed): cover
    // the monitor it shows and start.
    FFrozen = screen;
    PrepareDisplay();
    ShowFrozenCopy();
    CoverMonitor(screen.Logical);
    showFullScreen();
}

void TfrmDisplay::setVisible(bool visible)
{
    // A live screen is copied as the window shows; it is placed over the primary monitor
    // before that.
    if (visible && isHidden() && !FSnapshotReady)
        CoverMonitor(FDesktop.PrimaryScreen());
    QWidget::setVisible(visible);
}

void TfrmDisplay::CoverMonitor(const QRect& logical)
{
    // On that monitor's screen from the start: Qt 6.8 on X11 keeps the size a window was
    // created with when a geometry set later moves it to another screen.
    if (QScreen* monitor = QGuiApplication::screenAt(logical.center()); monitor) {
        create();
        windowHandle()->setScreen(monitor);
    }
    setGeometry(logical);
}

void TfrmDisplay::FormShow()
{
    FFrozen.Logical = FDesktop.PrimaryScreen();
    PrepareDisplay();
    // The main window was hidden just before: let the server take it off the screen
    // and the programs below redraw, then copy.
    FDesktop.Flush();
    QThread::msleep(SettleMs);
    CaptureScreen();
    ShowFrozenCopy();
}

void TfrmDisplay::ShowFrozenCopy()
{
    FSnapshot = FFrozen.Image;
    FCanvas = FSnapshot;
    const QSize screen = FSnapshot.size();
    lblScreen->setText(QStringLiteral("当前屏幕分辨率：%1 × %2").arg(screen.width()).arg(screen.height()));
    FSnapshotReady = true;
}

void TfrmDisplay::PrepareDisplay()
{
    // The window covers the primary monitor wherever it is; the snapshot and every
    // position on it are in the monitor's device pixels, shown one to one.
    setGeometry(FFrozen.Logical);
    FZoomBmp = QImage(pbCaptureScreen->width(), pbCaptureScreen->height(), QImage::Format_RGB32);
    FZoomBmp.fill(ZoomBackground);
    FZoomSrcSize = QSize(32, 24);
    FZoomCenter = QPoint(int(std::floor(pbCaptureScreen->width() / 2.0)), int(std::floor(pbCaptureScreen->height() / 2.0)));
    FZoomHalfSrc = QPoint(int(std::floor(FZoomSrcSize.width() / 2.0)), int(std::floor(FZoomSrcSize.height() / 2.0)));
}

void TfrmDisplay::CaptureScreen()
{
    // A live screen answers at once.
    FDesktop.FreezeScreen(Desktop::TFreezeScope::PrimaryScreen, this, [this](const TFreezeResult& result) {
        if (result.Ok())
            FFrozen = result.Screen;
    });
    if (FFrozen.Image.isNull()) {
        FFrozen.Image = QImage(FDesktop.PrimaryScreenPixels().size(), QImage::Format_RGB32);
        FFrozen.Image.fill(Qt::black);
    }
}

QPoint TfrmDisplay::PixelOf(QPointF local) const { return FFrozen.PixelAt(local + FFrozen.Logical.topLeft()); }

QRect TfrmDisplay::PixelsOf(const QRect& local) const { return FFrozen.PixelsOf(local.translated(FFrozen.Logical.topLeft())); }

QRectF TfrmDisplay::LocalOf(const QRect& pixels) const
{
    return FFrozen.LogicalOf(pixels).translated(-FFrozen.Logical.topLeft());
}

void TfrmDisplay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!FSnapshotReady) {
        painter.fillRect(event->rect(), palette().button());
        return;
    }
    // Device pixels of the canvas onto the device pixels of the window, one to one.
    for (const QRect& area : event->region()) {
        const QRect pixels = PixelsOf(area).intersected(FCanvas.rect());
        painter.drawImage(LocalOf(pixels), FCanvas, pixels);
    }
}

void TfrmDisplay::mousePressEvent(QMouseEvent* event) { FormMouseDown(PixelOf(FPointer->Position(*event))); }

void TfrmDisplay::mouseMoveEvent(QMouseEvent* event) { FormMouseMove(PixelOf(FPointer->Position(*event))); }

void TfrmDisplay::mouseReleaseEvent(QMouseEvent*) { FormMouseUp(); }

void TfrmDisplay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmDisplay::FormMouseDown(QPoint at)
{
    FDragging = true;
    EraseRubberLine();
    FStartPos = at;
    FEndPos = QPoint(0, 0);
}

void TfrmDisplay::FormMouseMove(QPoint at)
{
    FCurPos = at;
    DrawZoom();
    EraseRubberLine();
    DrawRubberLine();
    ShowMeasurement();
}

void TfrmDisplay::FormMouseUp() { FDragging = false; }

void TfrmDisplay::InvertRubberLine()
{
    for (const QRect& changed : MeasureRules::InvertLine(FCanvas, FStartPos, FEndPos))
        update(LocalOf(changed).toAlignedRect());
}

void TfrmDisplay::DrawRubberLine()
{
    if (!FDragging)
        return;
    FEndPos = FCurPos;
    InvertRubberLine();
    FLineShown = true;
}

void TfrmDisplay::EraseRubberLine()
{
    if (!FDragging || !FLineShown)
        return;
    InvertRubberLine();
    FLineShown = false;
}

void TfrmDisplay::DrawZoom()
{
    if (FCanvas.isNull())
        return;
    // The window as it shows now: the snapshot with the rubber line, and the ruler
    // panel over it.
    const QRect source(FCurPos - FZoomHalfSrc, FZoomSrcSize);
    QImage block(FZoomSrcSize, QImage::Format_RGB32);
    block.fill(ZoomBackground);
    QPainter painter(&block);
    const QRect inside = source.intersected(FCanvas.rect());
    if (!inside.isEmpty())
        painter.drawImage(inside.topLeft() - source.topLeft(), FCanvas, inside);
    if (sepRuler->isVisible()) {
        const QRect panelPixels = PixelsOf(sepRuler->geometry());
        const QRect overlap = panelPixels.intersected(source);
        if (!overlap.isEmpty()) {
            // The panel drawn at the screen's scale, only where the block needs it.
            QImage panel(panelPixels.size(), QImage::Format_RGB32);
            panel.setDevicePixelRatio(FFrozen.ScaleX());
            panel.fill(ZoomBackground);
            // render() puts the region's corner at the offset given: at its own place.
            const QRect region = LocalOf(overlap.translated(-panelPixels.topLeft())).toAlignedRect();
            sepRuler->render(&panel, region.topLeft(), QRegion(region));
            painter.drawImage(
                QRectF(overlap.translated(-source.topLeft())), panel, QRectF(overlap.translated(-panelPixels.topLeft())));
        }
    }
    painter.end();
    ComposeZoom(FZoomBmp, block, FZoomCenter, qRgb(0, 0, 0));
    pbCaptureScreen->repaint();
}

void TfrmDisplay::ShowMeasurement()
{
    lblCurPos->setText(PointText(FCurPos));
    lblStartPos->setText(PointText(FStartPos));
    lblEndPos->setText(PointText(FEndPos));
    if (FDragging)
        lblResult->setText(QString::number(MeasureRules::Distance(FStartPos, FEndPos)));
}

void TfrmDisplay::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit FormClosed();
    // Discarded once the close has completed; the next use makes a new window.
    deleteLater();
}
