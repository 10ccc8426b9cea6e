// The main window's eyedropper: press on the swatch, drag anywhere on the screen, and
// every move samples the pixel under the pointer and redraws the magnifier.
#include "main/mainRGB.h"

#include "app/MessageBox.h"
#include "controls/PaintBox.h"
#include "main/Magnifier.h"
#include "platform/Desktop.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {

// What the magnifier shows for screen pixels that do not exist (past a screen edge).
constexpr QRgb OffScreenGrey = 0xFF808080;

} // namespace

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblColor) {
        // The press gives the swatch an implicit pointer grab: the moves and the release
        // reach it wherever the pointer goes, over other windows too.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press starts a pick as well
            pnlColorMouseDown();
            return true;
        case QEvent::MouseMove:
            pnlColorMouseMove();
            return true;
        case QEvent::MouseButtonRelease:
            pnlColorMouseUp();
            return true;
        case QEvent::KeyPress:
            if (FPicking && NudgePointer(*static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return TSkinForm::eventFilter(watched, event);
}

void TfrmMain::pnlColorMouseDown()
{
    FPicking = true;
    FReadRefused = false;
    // The arrow keys nudge the pointer while the button is held.
    lblColor->grabKeyboard();
}

void TfrmMain::pnlColorMouseMove()
{
    if (!FPicking)
        return;
    // The pointer and the block around it at one instant; the picked pixel is the
    // block's centre. All in device pixels, the numbers a screenshot has.
    const TScreenSample sample = FDesktop.SampleAroundPointer(FZoomSrcSize, OffScreenGrey);
    if (sample.Refused) {
        // Nothing on the screen can be read here: keep what is shown, say so at the end.
        FReadRefused = true;
        return;
    }
    FCursorPos = sample.Pointer;
    lblMousePos->setText(QStringLiteral("X:%1 ,Y:%2 ").arg(FCursorPos.x()).arg(FCursorPos.y()));
    const QRgb centre = sample.Block.pixel(FZoomHalfSrc);
    FPickedColor = sample.PointerOnScreen
        ? ToTColor({ std::uint8_t(qRed(centre)), std::uint8_t(qGreen(centre)), std::uint8_t(qBlue(centre)) })
        : InvalidColor;
    TakeColor();
    UpdateViews();

    FZoomCursorPos = sample.Pointer;
    const TRGBColor bar = ComplementOf(CurrentColor);
    ComposeZoom(FZoomBmp, sample.Block, FZoomCenter, qRgb(bar.R, bar.G, bar.B));
    pbCaptureScreen->update();
}

bool TfrmMain::NudgePointer(const QKeyEvent& key)
{
    const int step = key.modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint delta;
    switch (key.key()) {
    case Qt::Key_Left:
        delta = { -step, 0 };
        break;
    case Qt::Key_Right:
        delta = { step, 0 };
        break;
    case Qt::Key_Up:
        delta = { 0, -step };
        break;
    case Qt::Key_Down:
        delta = { 0, step };
        break;
    default:
        return false;
    }
    FDesktop.MovePointerBy(delta);
    pnlColorMouseMove();
    return true;
}

void TfrmMain::pnlColorMouseUp()
{
    if (!FPicking)
        return;
    FPicking = false;
    lblColor->releaseKeyboard();
    if (FReadRefused) {
        // Nothing was read, so nothing is stored.
        ShowMessageBox(QStringLiteral("无法读取屏幕颜色：当前的桌面会话不允许程序读取屏幕（例如 Wayland 会话中的 X11 程序）。"
                                      "请在登录界面选择 X11（Xorg）会话后再取色。"),
            TMsgDlgType::mtInformation, mbOK);
        return;
    }
    PushHistory();
}
