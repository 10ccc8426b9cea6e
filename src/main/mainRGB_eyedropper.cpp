// The main window's side of the eyedropper (pick/Eyedropper): the swatch's pointer and
// keys go to it, and every sample it reads is shown here as the current colour, the
// position and the magnified block; the outcome stores the pick, or puts back what
// was shown before.
#include "main/mainRGB.h"

#include "controls/PaintBox.h"
#include "core/MessageBox.h"
#include "pick/Eyedropper.h"
#include "pick/Magnifier.h"
#include "platform/FrozenScreen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

void TfrmMain::BuildEyedropper()
{
    FEyedropper = new TEyedropper(FDesktop, ZoomSourceSize, this);
    connect(FEyedropper, &TEyedropper::Started, this, [this] {
        FBeforePick = { ToTColor(CurrentColor), FZoomBmp, lblMousePos->text() };
    });
    connect(FEyedropper, &TEyedropper::Sampled, this, &TfrmMain::ShowSample);
    connect(FEyedropper, &TEyedropper::Finished, this, &TfrmMain::PickFinished);
    connect(FEyedropper, &TEyedropper::Failed, this,
        [](const QString& message) { ShowMessageBox(message, TMsgDlgType::mtInformation, mbOK); });
}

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
            if (NudgePointer(*static_cast<QKeyEvent*>(event)))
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
    // The screen is being frozen for the ruler: no pick until it is up.
    if (FFreezing)
        return;
    FEyedropper->Press();
    // The arrow keys nudge the pointer while the button is held.
    if (FEyedropper->Dragging())
        lblColor->grabKeyboard();
}

void TfrmMain::pnlColorMouseMove() { FEyedropper->Move(); }

bool TfrmMain::NudgePointer(const QKeyEvent& key) { return FEyedropper->Nudge(key); }

void TfrmMain::pnlColorMouseUp()
{
    if (FEyedropper->Dragging())
        lblColor->releaseKeyboard();
    FEyedropper->Release();
}

void TfrmMain::StartFrozenPick()
{
    if (!FFreezing)
        FEyedropper->StartFrozen();
}

bool TfrmMain::Picking() const { return FEyedropper->Dragging(); }

TFrozenPicker* TfrmMain::FrozenPicker() const { return FEyedropper->FrozenPicker(); }

void TfrmMain::ShowSample(const TScreenSample& sample, TColor colour)
{
    FCursorPos = sample.Pointer;
    lblMousePos->setText(QLatin1String("X:") + QString::number(FCursorPos.x()) + QLatin1String(" ,Y:")
        + QString::number(FCursorPos.y()) + QLatin1Char(' '));
    FPickedColor = colour;
    TakeColor();
    UpdateViews();

    const TRGBColor bar = ComplementOf(CurrentColor);
    ComposeZoom(FZoomBmp, sample.Block, FZoomCenter, ToQRgb(bar));
    pbCaptureScreen->update();
}

void TfrmMain::PickFinished(TEyedropper::TOutcome outcome)
{
    switch (outcome) {
    case TEyedropper::TOutcome::Picked:
        PushHistory();
        break;
    case TEyedropper::TOutcome::Unreadable:
        // Nothing was read, so nothing is stored.
        ShowMessageBox(QStringLiteral("无法读取屏幕颜色：当前的桌面会话不允许程序读取屏幕（例如 Wayland 会话中的 X11 程序）。"
                                      "请在登录界面选择 X11（Xorg）会话后再取色。"),
            TMsgDlgType::mtInformation, mbOK);
        break;
    case TEyedropper::TOutcome::GivenUp:
        // The colour, the magnifier and the position from before come back.
        FPickedColor = FBeforePick.Colour;
        TakeColor();
        UpdateViews();
        FZoomBmp = FBeforePick.Zoom;
        lblMousePos->setText(FBeforePick.Position);
        pbCaptureScreen->update();
        break;
    }
}
