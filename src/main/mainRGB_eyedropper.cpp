// The main window's eyedropper: press on the swatch, drag anywhere on the screen, and
// every move samples the pixel under the pointer and redraws the magnifier. Where the
// screen cannot be read live, a click on the swatch freezes it instead, and the moves
// come from the full-screen view of the picture.
#include "main/mainRGB.h"

#include "app/MessageBox.h"
#include "controls/PaintBox.h"
#include "main/FrozenPicker.h"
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
    if (!FDesktop.ReadsLive()) {
        FClickPending = true;
        return;
    }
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
    ShowSample(sample);
}

void TfrmMain::ShowSample(const TScreenSample& sample)
{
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
    if (FClickPending) {
        FClickPending = false;
        StartFrozenPick();
        return;
    }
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

void TfrmMain::StartFrozenPick()
{
    if (FFreezing || FFrozenPicker)
        return;
    FFreezing = true;
    FDesktop.FreezeScreen(Desktop::TFreezeScope::WholeDesktop, this, [this](const TFreezeResult& result) {
        FFreezing = false;
        if (!result.Ok()) {
            ShowMessageBox(result.Error, TMsgDlgType::mtInformation, mbOK);
            return;
        }
        FrozenPickerReady(result.Screen);
    });
}

void TfrmMain::FrozenPickerReady(const TFrozenScreen& screen)
{
    FBeforePick = { ToTColor(CurrentColor), FZoomBmp, lblMousePos->text() };
    FFrozenPicker = new TFrozenPicker(screen, this);
    connect(FFrozenPicker, &TFrozenPicker::Moved, this,
        [this](QPoint pixel) { ShowSample(FFrozenPicker->Screen().SampleAt(pixel, FZoomSrcSize, OffScreenGrey)); });
    connect(FFrozenPicker, &TFrozenPicker::Picked, this, [this] { FrozenPickEnded(true); });
    connect(FFrozenPicker, &TFrozenPicker::Cancelled, this, [this] { FrozenPickEnded(false); });
    // Where the pointer is cannot be known before it moves over the view: start in the
    // middle of the primary monitor.
    FFrozenPicker->Show(QRectF(FDesktop.PrimaryScreen()).center());
}

void TfrmMain::FrozenPickEnded(bool keep)
{
    FFrozenPicker->deleteLater();
    FFrozenPicker = nullptr;
    if (keep) {
        PushHistory();
        return;
    }
    // Given up: the colour, the magnifier and the position from before come back.
    FPickedColor = FBeforePick.Colour;
    TakeColor();
    UpdateViews();
    FZoomBmp = FBeforePick.Zoom;
    lblMousePos->setText(FBeforePick.Position);
    pbCaptureScreen->update();
}
