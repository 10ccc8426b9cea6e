#include "pick/Eyedropper.h"

#include "color/ColorForms.h"
#include "pick/FrozenPicker.h"
#include "pick/LiveLens.h"
#include "pick/Magnifier.h"
#include "pick/Sampling.h"
#include "platform/Desktop.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QRectF>
#include <QWidget>

namespace {

// What the magnifier shows for screen pixels that do not exist (past a screen edge).
constexpr QRgb OffScreenGrey = 0xFF808080;

} // namespace

TEyedropper::TEyedropper(Desktop& desktop, QWidget* window)
    : QObject(window)
    , FDesktop(desktop)
    , FWindow(window)
    , FZoom(StartZoom)
{
}

QSize TEyedropper::Block() const { return BlockForZoom(FZoom); }

void TEyedropper::ZoomBy(int steps)
{
    const int zoom = NextZoom(FZoom, steps);
    if (zoom == FZoom)
        return;
    FZoom = zoom;
    emit ZoomChanged(FZoom);
    // The same position read again at the new zoom.
    if (FFrozenPicker)
        FFrozenPicker->SetLensBlock(Block());
    else if (FLens)
        LiveMove();
    else if (FDragging)
        Move();
}

void TEyedropper::SetSampleSize(int size)
{
    FSampleSize = ValidSampleSize(size);
    if (FFrozenPicker)
        FFrozenPicker->SetSampleSize(FSampleSize);
    else if (FLens)
        LiveMove();
    else if (FDragging)
        Move();
}

TEyedropper::~TEyedropper()
{
    delete FFrozenPicker;
    delete FLens;
}

TFrozenPicker* TEyedropper::FrozenPicker() const { return FFrozenPicker; }

TLiveLens* TEyedropper::LiveLens() const { return FLens; }

void TEyedropper::StartPick()
{
    if (FDesktop.ReadsLive())
        StartLive();
    else
        StartFrozen();
}

void TEyedropper::StartLive()
{
    if (FDragging || FFreezing || FFrozenPicker || FLens)
        return;
    FLens = new TLiveLens;
    FLiveRatio = FDesktop.PrimaryScreenRatio(); // asks the display: once a pick
    connect(FLens, &TLiveLens::PointerMoved, this, &TEyedropper::LiveMove);
    connect(FLens, &TLiveLens::Nudged, this, [this](QPoint delta) {
        FDesktop.MovePointerBy(delta);
        LiveMove();
    });
    connect(FLens, &TLiveLens::ZoomRequested, this, &TEyedropper::ZoomBy);
    connect(FLens, &TLiveLens::Picked, this, [this] { LiveEnded(TOutcome::Picked); });
    connect(FLens, &TLiveLens::GivenUp, this, [this] { LiveEnded(TOutcome::GivenUp); });
    emit Started();
    if (!FLens->Start()) {
        // Another program holds the pointer or keyboard (a menu, a screen locker).
        LiveEnded(TOutcome::GivenUp);
        return;
    }
    LiveMove();
}

void TEyedropper::LiveMove()
{
    if (!FLens)
        return;
    const TScreenSample sample = FDesktop.SampleAroundPointer(Block(), OffScreenGrey);
    if (sample.Refused) {
        LiveEnded(TOutcome::Unreadable);
        return;
    }
    const TColor colour = ColorOf(sample);
    const QRgb bar = ToQRgb(ComplementOf(FromTColor(colour)));
    ComposeZoom(FLens->Picture(), sample.Block, CrosshairAt(FZoom), bar);
    OutlineSample(FLens->Picture(), FZoom, FSampleSize, bar);
    // Where the pointer is in Qt's logical pixels, from the device pixel just read (the
    // X11 desktop has one scale; asking Qt would cost another round trip).
    const qreal ratio = FLiveRatio;
    const QPointF pointer = QPointF(sample.Pointer) / ratio;
    const QScreen* screen = QGuiApplication::screenAt(pointer.toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : FDesktop.VirtualDesktop();
    FLens->Show(colour == InvalidColor ? QString() : WebForm(FromTColor(colour)), pointer, QSizeF(Block()) / ratio, area);
    emit Sampled(sample, colour);
}

void TEyedropper::LiveEnded(TOutcome outcome)
{
    if (!FLens)
        return;
    if (outcome == TOutcome::Picked)
        LiveMove(); // the pixel under the click
    FLens->deleteLater();
    FLens->hide();
    FLens = nullptr;
    emit Finished(outcome);
}

TColor TEyedropper::ColorOf(const TScreenSample& sample) const
{
    if (!sample.PointerOnScreen)
        return InvalidColor;
    return SampleColor(sample.Block, sample.Read, FSampleSize);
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
    const TScreenSample sample = FDesktop.SampleAroundPointer(Block(), OffScreenGrey);
    if (sample.Refused) {
        // Nothing on the screen can be read here: keep what is shown, say so at the end.
        FReadRefused = true;
        return;
    }
    emit Sampled(sample, ColorOf(sample));
}

bool TEyedropper::Nudge(const QKeyEvent& key)
{
    const std::optional<QPoint> delta = FDragging ? NudgeOf(key) : std::nullopt;
    if (!delta)
        return false;
    FDesktop.MovePointerBy(*delta);
    Move();
    return true;
}

bool TEyedropper::Key(const QKeyEvent& key)
{
    if (!FDragging)
        return false;
    if (key.key() == Qt::Key_Escape) {
        GiveUp();
        return true;
    }
    return Nudge(key);
}

void TEyedropper::GiveUp()
{
    if (FLens) {
        LiveEnded(TOutcome::GivenUp);
        return;
    }
    // A press that was to become a click on the frozen view: nothing started yet.
    FClickPending = false;
    if (FFrozenPicker) {
        FFrozenPicker->Cancel();
        return;
    }
    if (!FDragging)
        return;
    FDragging = false;
    emit Finished(TOutcome::GivenUp);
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
    FFrozenPicker->SetLensBlock(Block());
    FFrozenPicker->SetSampleSize(FSampleSize);
    connect(FFrozenPicker, &TFrozenPicker::ZoomRequested, this, &TEyedropper::ZoomBy);
    connect(FFrozenPicker, &TFrozenPicker::Moved, this, [this](QPoint pixel) {
        const TScreenSample sample = FFrozenPicker->Screen().SampleAt(pixel, Block(), OffScreenGrey);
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
