#include "pick/Eyedropper.h"
#include "color/Contrast.h"
#include "core/Logging.h"

#include "color/ColorForms.h"
#include "pick/FrozenPicker.h"
#include "pick/LiveLens.h"
#include "pick/Magnifier.h"
#include "pick/Sampling.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLockFile>
#include <QRectF>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

namespace {

// What the magnifier shows for screen pixels that do not exist (past a screen edge).
constexpr QRgb OffScreenGrey = 0xFF808080;

// How long a live pick waits for another one on the display to end, and for a grab of
// another program's (an open menu) to be let go, before it fails.
constexpr qint64 OtherPickWaitMs = 60000;
constexpr qint64 OtherGrabWaitMs = 3000;
constexpr int TurnRetryMs = 100;
// How long the windows under the lens take to draw again where it stood: without a
// compositor the screen keeps the lens's own picture there until they have.
constexpr int SettleMs = 50;

// One file per user and display: the user's runtime folder is theirs alone.
QString LiveTurnPath()
{
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/tintora-pick") + display + QStringLiteral(".lock");
}

} // namespace

TEyedropper::TEyedropper(Desktop& desktop, QWidget* window)
    : QObject(window)
    , FDesktop(desktop)
    , FWindow(window)
    , FZoom(StartZoom)
{
    FTurnRetry.setSingleShot(true);
    FTurnRetry.setInterval(TurnRetryMs);
    connect(&FTurnRetry, &QTimer::timeout, this, &TEyedropper::TryStartLive);
    FReread.setSingleShot(true);
    connect(&FReread, &QTimer::timeout, this, &TEyedropper::LiveMove);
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

bool TEyedropper::Busy() const { return FDragging || FFreezing || FFrozenPicker || FLens || WaitingForTurn(); }

TFrozenPicker* TEyedropper::FrozenPicker() const { return FFrozenPicker; }

TLiveLens* TEyedropper::LiveLens() const { return FLens; }

void TEyedropper::StartPick()
{
    qCDebug(lcPick) << "pick started:" << (FDesktop.ReadsLive() ? "live lens" : "frozen picture");
    if (FDesktop.ReadsLive())
        StartLive();
    else
        StartFrozen();
}

void TEyedropper::StartLive()
{
    if (Busy())
        return;
    FTurnWait.start();
    TryStartLive();
}

void TEyedropper::TryStartLive()
{
    if (!FTurnWait.isValid())
        return;
    const auto waitOrFail = [this](qint64 limit, const QString& reason) {
        if (FTurnWait.elapsed() < limit) {
            FTurnRetry.start();
            return;
        }
        FTurnWait.invalidate();
        FLiveTurn.reset();
        qCDebug(lcPick) << "pick failed:" << reason;
        emit Failed(reason);
    };
    if (!FLiveTurn) {
        FLiveTurn = std::make_unique<QLockFile>(LiveTurnPath());
        FLiveTurn->setStaleLockTime(0); // a pick may last; a holder that died frees it
    }
    if (!FLiveTurn->isLocked() && !FLiveTurn->tryLock(0)) {
        waitOrFail(OtherPickWaitMs, QStringLiteral("无法取色：另一个取色正在进行。"));
        return;
    }
    auto* lens = new TLiveLens;
    if (!lens->Start()) {
        delete lens;
        waitOrFail(OtherGrabWaitMs, QStringLiteral("无法取色：另一个程序正占用鼠标或键盘。"));
        return;
    }
    FTurnWait.invalidate();
    FLens = lens;
    FLensPixels = LensPixels();
    FLeftPixels = QRect();
    FLeftAt.invalidate();
    FPickPending = false;
    FLiveRatio = FDesktop.PrimaryScreenRatio(); // asks the display: once a pick
    connect(FLens, &TLiveLens::PointerMoved, this, &TEyedropper::LiveMove);
    connect(FLens, &TLiveLens::Nudged, this, [this](QPoint delta) {
        if (FPickPending)
            return;
        FDesktop.MovePointerBy(delta);
        LiveMove();
    });
    connect(FLens, &TLiveLens::ZoomRequested, this, &TEyedropper::ZoomBy);
    connect(FLens, &TLiveLens::Picked, this, [this] { LiveEnded(TOutcome::Picked); });
    connect(FLens, &TLiveLens::GivenUp, this, [this] { LiveEnded(TOutcome::GivenUp); });
    emit Started();
    LiveMove();
}

QRect TEyedropper::LensPixels() const
{
    if (!FLens || !FLens->isVisible())
        return {};
    const QRectF logical(FLens->geometry());
    const QRectF pixels(logical.topLeft() * FLiveRatio, logical.size() * FLiveRatio);
    return pixels.toAlignedRect().adjusted(-1, -1, 1, 1);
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
    // The lens goes beside the pointer first, clear of the block around it.
    // Where the pointer is in Qt's logical pixels, from the device pixel just read (the
    // X11 desktop has one scale; asking Qt would cost another round trip).
    const qreal ratio = FLiveRatio;
    const QPointF pointer = QPointF(sample.Pointer) / ratio;
    const QScreen* screen = QGuiApplication::screenAt(pointer.toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : FDesktop.VirtualDesktop();
    FLens->Place(pointer, QSizeF(Block()) / ratio, area);
    const QRect read(sample.Pointer - QPoint(Block().width() / 2, Block().height() / 2), Block());
    const bool metLens
        = read.intersects(FLensPixels) || (FLeftAt.isValid() && FLeftAt.elapsed() < SettleMs && read.intersects(FLeftPixels));
    if (const QRect now = LensPixels(); now != FLensPixels) {
        FLeftPixels = FLensPixels;
        FLeftAt.start();
        FLensPixels = now;
    }
    if (metLens) {
        // The read took in the lens, or screen it has only just left: nothing of it is
        // shown. Read again once the lens is gone from there and the windows under it
        // have drawn again.
        FDesktop.Flush();
        FReread.start(SettleMs);
        return;
    }
    const TColor colour = ColorOf(sample);
    const QRgb bar = ToQRgb(ReadableComplementOf(FromTColor(colour)));
    ComposeZoom(FLens->Picture(), sample.Block, CrosshairAt(FZoom), bar);
    OutlineSample(FLens->Picture(), FZoom, FSampleSize, bar);
    FLens->SetText(colour == InvalidColor ? QString() : WebForm(FromTColor(colour)));
    emit Sampled(sample, colour);
    if (FPickPending)
        FinishLive(TOutcome::Picked);
}

void TEyedropper::LiveEnded(TOutcome outcome)
{
    if (!FLens)
        return;
    if (outcome == TOutcome::Picked) {
        // The pixel under the click, read clear of the lens (at once, as a rule).
        if (!FPickPending) {
            FPickPending = true;
            LiveMove();
        }
        return;
    }
    FinishLive(outcome);
}

void TEyedropper::FinishLive(TOutcome outcome)
{
    FReread.stop();
    FPickPending = false;
    FLens->Release();
    FLens->hide();
    FLens->deleteLater();
    FLens = nullptr;
    FLensPixels = FLeftPixels = QRect();
    FLiveTurn.reset(); // the turn goes to the next pick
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
    if (FTurnWait.isValid()) {
        // Still waiting for its turn: nothing started, nothing to put back.
        FTurnWait.invalidate();
        FTurnRetry.stop();
        FLiveTurn.reset();
        return;
    }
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
    if (Busy())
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
    // Where the screen is read live the pointer is known; elsewhere the views learn it
    // as it enters them, and there is no pick to show or take until then.
    std::optional<QPointF> start;
    if (FDesktop.ReadsLive())
        start = FDesktop.FromPrimaryPixelsF(QRect(FDesktop.PointerPos(), QSize(1, 1))).center();
    FFrozenPicker->Show(start);
}

void TEyedropper::FrozenPickEnded(TOutcome outcome)
{
    FFrozenPicker->deleteLater();
    FFrozenPicker = nullptr;
    emit Finished(outcome);
}
