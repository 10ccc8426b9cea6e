// The main window's side of the eyedropper (pick/Eyedropper): the swatch's pointer and
// keys go to it, and every sample it reads is shown here as the current colour, the
// position and the magnified block; the outcome stores the pick, or puts back what
// was shown before.
#include "color/ColorForms.h"
#include "color/Contrast.h"
#include "core/Logging.h"
#include "main/mainRGB.h"

#include "controls/ModalKeeper.h"
#include "controls/PaintBox.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "pick/Eyedropper.h"
#include "pick/Magnifier.h"
#include "pick/Sampling.h"
#include "platform/Desktop.h"
#include "platform/DesktopNotification.h"
#include "platform/FrozenScreen.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <utility>

namespace {

// Hands the program's wheel events to `take` while it is installed: during a drag the
// pointer may be over any window, ours or not.
class TWheelWatch final : public QObject {
public:
    TWheelWatch(std::function<void(const QWheelEvent&)> take, QObject* parent)
        : QObject(parent)
        , FTake(std::move(take))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        FTake(*static_cast<QWheelEvent*>(event));
        return true;
    }

private:
    std::function<void(const QWheelEvent&)> FTake;
};

// The picked colour as the notification's icon: a swatch with a thin frame, so that
// white and black show on any theme.
QImage SwatchIcon(TColor colour)
{
    QImage icon(64, 64, QImage::Format_RGB32);
    icon.fill(QColor(128, 128, 128));
    QPainter painter(&icon);
    painter.fillRect(icon.rect().adjusted(2, 2, -2, -2), QColor::fromRgb(ToQRgb(FromTColor(colour))));
    return icon;
}

} // namespace

void TfrmMain::BuildEyedropper()
{
    FEyedropper = new TEyedropper(FDesktop, this);
    FEyedropper->SetSampleSize(Settings::SampleSize());
    connect(FEyedropper, &TEyedropper::ZoomChanged, this, [this] { FZoomSrcSize = FEyedropper->Block(); });
    connect(FEyedropper, &TEyedropper::Started, this, [this] {
        FBeforePick = { ToTColor(CurrentColor), FZoomBmp, lblMousePos->text() };
    });
    connect(FEyedropper, &TEyedropper::Sampled, this, &TfrmMain::ShowSample);
    connect(FEyedropper, &TEyedropper::Finished, this, &TfrmMain::PickFinished);
    connect(FEyedropper, &TEyedropper::Failed, this, [this](const QString& message) {
        EndPickFromOutside(false);
        ShowMessageBox(message, TMsgDlgType::mtInformation, mbOK);
    });
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C in a field with nothing selected is the window's (the web form's copy);
    // a field keeps it only to copy its own selection.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !field->hasSelectedText()) {
            event->ignore();
            return true;
        }
    }
    if (watched == lblColor) {
        // The press gives the swatch an implicit pointer grab: the moves and the release
        // reach it wherever the pointer goes, over other windows too.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press starts a pick as well
            FRightPressed = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
            pnlColorMouseDown();
            return true;
        case QEvent::MouseMove:
            pnlColorMouseMove();
            return true;
        case QEvent::MouseButtonRelease: {
            // Any button picks; the right one let go over the swatch is a click, which
            // opens 复制为 instead (a right drag out over the screen still picks).
            const auto* release = static_cast<QMouseEvent*>(event);
            if (std::exchange(FRightPressed, false) && release->button() == Qt::RightButton
                && lblColor->rect().contains(release->position().toPoint())) {
                FEyedropper->GiveUp();
                PopupCopyAs(release->globalPosition().toPoint());
                return true;
            }
            pnlColorMouseUp();
            return true;
        }
        case QEvent::KeyPress:
            if (FEyedropper->Key(*static_cast<QKeyEvent*>(event)))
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
    // The arrow keys nudge the pointer and Esc gives up while the button is held.
    if (FEyedropper->Dragging() && !FKeyboardGrabbed) {
        lblColor->grabKeyboard();
        FKeyboardGrabbed = true;
    }
    // The wheel zooms the magnifier (away from the user: in) wherever the pointer is.
    if (FEyedropper->Dragging() && !FWheelWatch) {
        FWheelWatch = new TWheelWatch(
            [this](const QWheelEvent& wheel) {
                if (const int steps = FWheel.Add(wheel.angleDelta().y()); steps != 0)
                    FEyedropper->ZoomBy(steps);
            },
            this);
    }
}

void TfrmMain::pnlColorMouseMove() { FEyedropper->Move(); }

void TfrmMain::pnlColorMouseUp() { FEyedropper->Release(); }

void TfrmMain::StartFrozenPick()
{
    if (!FFreezing)
        FEyedropper->StartFrozen();
}

void TfrmMain::StartPick()
{
    if (!FFreezing)
        FEyedropper->StartPick();
}

void TfrmMain::PickFromOutside(bool showAfter)
{
    FShowAfterPick = FShowAfterPick || showAfter;
    qCDebug(lcPick) << "pick asked for from outside; a dialog open:" << (QApplication::activeModalWidget() != nullptr)
                    << "a pick under way:" << (FFreezing || FEyedropper->Busy() || FPickFromOutside);
    if (QApplication::activeModalWidget()) {
        TModalKeeper::BringBackModal();
        if (!FPickAfterModal) {
            FPickAfterModal = new QTimer(this);
            FPickAfterModal->setInterval(150);
            connect(FPickAfterModal, &QTimer::timeout, this, [this] {
                if (QApplication::activeModalWidget())
                    return;
                FPickAfterModal->stop();
                PickFromOutside();
            });
        }
        FPickAfterModal->start();
        return;
    }
    // A pick under way goes on, its lens keeping the keys; so does the ruler's freeze.
    if (FFreezing || FEyedropper->Busy() || FPickFromOutside)
        return;
    FPickFromOutside = true;
    if (FDesktop.ReadsLive()) {
        FEyedropper->StartPick();
        return;
    }
    // The screen is frozen for the pick: the window leaves it first, as for the ruler.
    FPickSteppedAside = isVisible() && !isMinimized();
    if (!FPickSteppedAside) {
        FEyedropper->StartPick();
        return;
    }
    StepAside();
    WindowSystem::AfterNextFrame(this, SettleBeforeScreenshotMs, [this] {
        if (!FPickFromOutside)
            return;
        if (FEyedropper->Busy()) // a pick from the swatch came first
            EndPickFromOutside(false);
        else
            FEyedropper->StartPick();
    });
}

void TfrmMain::EndPickFromOutside(bool picked)
{
    if (!std::exchange(FPickFromOutside, false))
        return;
    // Back as it was, without coming forward: the user's work is elsewhere (a window in
    // the scratchpad stays there).
    if (std::exchange(FPickSteppedAside, false))
        ComeBack(false);
    if (std::exchange(FShowAfterPick, false)) {
        show();
        raise();
        activateWindow();
        return;
    }
    // Unless the window is in front, the user may not see the pick in it (a Wayland
    // desktop does not say whether a window is in sight).
    if (!picked || (isVisible() && !isMinimized() && isActiveWindow()))
        return;
    const QString colour = edtHC->text();
    ShowDesktopNotification(QStringLiteral("取色：") + colour,
        actCopyAfterPick->isChecked() ? QStringLiteral("已复制到剪贴板。")
                                      : QStringLiteral("已存入历史记录，未复制（可开启“拾取后复制”）。"),
        SwatchIcon(FPickedColor));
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

    const QRgb bar = ToQRgb(ReadableComplementOf(CurrentColor));
    const int zoom = FEyedropper->Zoom();
    ComposeZoom(FZoomBmp, sample.Block, FZoomCenter + CrosshairAt(zoom) - CrosshairAt(StartZoom), bar);
    OutlineSample(FZoomBmp, zoom, FEyedropper->SampleSize(), bar);
    pbCaptureScreen->update();
}

void TfrmMain::PickFinished(TEyedropper::TOutcome outcome)
{
    qCDebug(lcPick) << "pick ended:"
                    << (outcome == TEyedropper::TOutcome::Picked           ? "picked"
                               : outcome == TEyedropper::TOutcome::GivenUp ? "given up"
                                                                           : "the screen could not be read")
                    << WebForm(CurrentColor);
    if (FKeyboardGrabbed) {
        lblColor->releaseKeyboard();
        FKeyboardGrabbed = false;
    }
    delete FWheelWatch;
    switch (outcome) {
    case TEyedropper::TOutcome::Picked:
        PushHistory();
        if (actCopyAfterPick->isChecked())
            CopyForm(edtHC);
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
    EndPickFromOutside(outcome == TEyedropper::TOutcome::Picked);
}
