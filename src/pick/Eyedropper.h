#pragma once

#include "color/Color.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <memory>

class Desktop;
class QKeyEvent;
class QLockFile;
class QWidget;
class TFrozenPicker;
class TLiveLens;
struct TFrozenScreen;
struct TScreenSample;

// One pick of a screen pixel, the way the desktop allows it. Where the screen can be
// read live it is a drag: a press on the swatch, moves anywhere on the screen, the
// release. Elsewhere the press and release are a click that freezes the screen, and
// the pick is made in a full-screen view of the picture (TFrozenPicker). Each position
// gives the block of screen around the pointer, in device pixels; the window that owns
// the eyedropper shows it and takes the outcome, and holds nothing of the pick itself.
class TEyedropper final : public QObject {
    Q_OBJECT

public:
    enum class TOutcome {
        Picked, // the last sample is the pick
        GivenUp, // what was shown before the pick comes back
        Unreadable, // the display let nothing be read: nothing was picked
    };

    // `window`: the owner, to which the desktop attaches its questions about the frozen
    // screen.
    explicit TEyedropper(Desktop& desktop, QWidget* window = nullptr);
    ~TEyedropper() override;

    // The pointer on the swatch: pressed, moved while pressed, released.
    void Press();
    void Move();
    void Release();
    // During a drag the arrow keys move the pointer one device pixel (Shift: ten);
    // false for any other key.
    bool Nudge(const QKeyEvent& key);
    // A key during a drag: the arrows nudge, Esc gives up; false for a key not taken.
    bool Key(const QKeyEvent& key);
    // Gives up the pick under way: nothing is picked, what was shown comes back. A press
    // that was to become a click on the frozen view is forgotten.
    void GiveUp();
    // The pick in the frozen view, at once (as the click on the swatch does where the
    // screen is not read live).
    void StartFrozen();
    // A pick started from outside the window (tintora --pick): the live mode where the
    // screen is read live, the frozen view elsewhere.
    void StartPick();
    // The live mode: the pointer is free, a lens follows it (TLiveLens), a click or Enter
    // picks, Esc or the right button gives up. One live pick at a time on a display:
    // another one's (another copy, tintora --pick --print) is waited for, and so is a
    // program holding the pointer or keyboard for a moment (an open menu); when the
    // wait is too long the pick fails with the reason.
    void StartLive();

    // A drag is under way (the pointer pressed on the swatch, the screen read live).
    [[nodiscard]] bool Dragging() const { return FDragging; }
    // The frozen screen was asked for and has not come yet.
    [[nodiscard]] bool Freezing() const { return FFreezing; }
    // A live pick waits for its turn (another pick, or a grab of another program's).
    [[nodiscard]] bool WaitingForTurn() const { return FTurnWait.isValid(); }
    // Any pick under way or asked for: a drag, the live lens, the frozen view.
    [[nodiscard]] bool Busy() const;
    // The live mode's lens while it is up; empty otherwise.
    [[nodiscard]] TLiveLens* LiveLens() const;
    // The frozen view while it is up; empty otherwise.
    [[nodiscard]] TFrozenPicker* FrozenPicker() const;
    // The magnifier's zoom (2, 4, 8 or 16; kept from pick to pick) and the screen block
    // read around the pointer at it. The wheel steps it during a pick.
    [[nodiscard]] int Zoom() const { return FZoom; }
    [[nodiscard]] QSize Block() const;
    void ZoomBy(int steps);
    // Pixels square that make the picked colour: 1, 3 or 5 (their rounded mean).
    [[nodiscard]] int SampleSize() const { return FSampleSize; }
    void SetSampleSize(int size);

    // The colour a sample picks: its centre pixel, or the mean of the sample size's
    // square around it; InvalidColor when the pointer is on no screen.
    [[nodiscard]] TColor ColorOf(const TScreenSample& sample) const;

signals:
    // A pick begins; its samples follow.
    void Started();
    // One position of the pick and the colour it picks.
    void Sampled(const TScreenSample& sample, TColor colour);
    void Finished(TOutcome outcome);
    // The frozen screen could not be had; the message says why, for the user.
    void Failed(const QString& message);
    // The zoom changed; the next sample is read at it.
    void ZoomChanged(int zoom);

private:
    void FrozenScreenReady(const TFrozenScreen& screen);
    void TryStartLive();
    void LiveMove();
    void LiveEnded(TOutcome outcome);
    void FinishLive(TOutcome outcome);
    // The lens's window on the screen, in device pixels.
    [[nodiscard]] QRect LensPixels() const;
    void FrozenPickEnded(TOutcome outcome);

    Desktop& FDesktop;
    QWidget* FWindow;
    int FZoom;
    int FSampleSize = 1;
    bool FDragging = false;
    bool FReadRefused = false; // this drag met a display that refuses every read
    bool FClickPending = false; // a press on the swatch that a release makes a click
    bool FFreezing = false;
    QPointer<TFrozenPicker> FFrozenPicker;
    QPointer<TLiveLens> FLens;
    qreal FLiveRatio = 1.0; // device pixels per logical pixel during a live pick
    // The live pick's turn: held from the lens's start to its end, shared by every copy
    // of the program on the display.
    std::unique_ptr<QLockFile> FLiveTurn;
    QElapsedTimer FTurnWait; // valid while waiting for the turn
    QTimer FTurnRetry;
    // What the lens covers, and what it left last and since when: a read there would
    // show the lens itself, or the screen before the windows under it drew again.
    QRect FLensPixels;
    QRect FLeftPixels;
    QElapsedTimer FLeftAt;
    QTimer FReread; // a read that met the lens, made again once the screen has settled
    bool FPickPending = false; // picked; ends at the first read clear of the lens
};
