#include "pick/Eyedropper.h"

#include "pick/FrozenPicker.h"
#include "platform/Desktop.h"

#include <QKeyEvent>
#include <QRectF>
#include <QWidget>

namespace {

// What the magnifier shows for screen pixels that do not exist (past a screen edge).
constexpr QRgb OffScreenGrey = 0xFF808080;

} // namespace

TEyedropper::TEyedropper(Desktop& desktop, QSize block, QWidget* window)
    : QObject(window)
    , FDesktop(desktop)
    , FBlock(block)
    , FWindow(window)
{
}

TEyedropper::~TEyedropper() { delete FFrozenPicker; }

TFrozenPicker* TEyedropper::FrozenPicker() const { return FFrozenPicker; }

TColor TEyedropper::ColorOf(const TScreenSample& sample)
{
    if (!sample.PointerOnScreen)
        return InvalidColor;
    return FromQRgb(sample.Block.pixel(sample.Block.width() / 2, sample.Block.height() / 2));
}

void TEyedropper::Press()
{
    if (!FDesktop.ReadsLive()) {
        FClickPending = true;
        return;
    }
    FDragging = true;
    FReadRefused = false;
    emit Started();
}

void TEyedropper::Move()
{
    if (!FDragging)
        return;
    // The pointer and the block around it at one instant; the picked pixel is the
    // block's centre. All in device pixels, the numbers a screenshot has.
    const TScreenSample sample = FDesktop.SampleAroundPointer(FBlock, OffScreenGrey);
    if (sample.Refused) {
        // Nothing on the screen can be read here: keep what is shown, say so at the end.
        FReadRefused = true;
        return;
    }
    emit Sampled(sample, ColorOf(sample));
}

bool TEyedropper::Nudge(const QKeyEvent& key)
{
    if (!FDragging)
        return false;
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
    Move();
    return true;
}

void TEyedropper::Release()
{
    if (FClickPending) {
        FClickPending = false;
        StartFrozen();
        return;
    }
    if (!FDragging)
        return;
    FDragging = false;
    emit Finished(FReadRefused ? TOutcome::Unreadable : TOutcome::Picked);
}

void TEyedropper::StartFrozen()
{
    if (FFreezing || FFrozenPicker)
        return;
    FFreezing = true;
    // The answer comes to the window (the portal asks on its behalf), and not at all once
    // the window, and this eyedropper with it, is gone.
    QObject* context = FWindow ? static_cast<QObject*>(FWindow) : this;
    FDesktop.FreezeScreen(Desktop::TFreezeScope::WholeDesktop, context, [this](const TFreezeResult& result) {
        FFreezing = false;
        if (!result.Ok()) {
            emit Failed(result.Error);
            return;
        }
        FrozenScreenReady(result.Screen);
    });
}

void TEyedropper::FrozenScreenReady(const TFrozenScreen& screen)
{
    emit Started();
    FFrozenPicker = new TFrozenPicker(screen, this);
    connect(FFrozenPicker, &TFrozenPicker::Moved, this, [this](QPoint pixel) {
        const TScreenSample sample = FFrozenPicker->Screen().SampleAt(pixel, FBlock, OffScreenGrey);
        emit Sampled(sample, ColorOf(sample));
    });
    connect(FFrozenPicker, &TFrozenPicker::Picked, this, [this] { FrozenPickEnded(TOutcome::Picked); });
    connect(FFrozenPicker, &TFrozenPicker::Cancelled, this, [this] { FrozenPickEnded(TOutcome::GivenUp); });
    // Where the pointer is cannot be known before it moves over the view: start in the
    // middle of the primary monitor.
    FFrozenPicker->Show(QRectF(FDesktop.PrimaryScreen()).center());
}

void TEyedropper::FrozenPickEnded(TOutcome outcome)
{
    FFrozenPicker->deleteLater();
    FFrozenPicker = nullptr;
    emit Finished(outcome);
}
