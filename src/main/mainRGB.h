#pragma once

#include "controls/SkinForm.h"
#include "core/global.h"
#include "pick/Eyedropper.h"
#include "pick/Sampling.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <array>
#include <cstdint>

class Desktop;
class QAction;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TbsSkinDrawGrid;
class TbsSkinLinkLabel;
class TbsSkinTrackEdit;
class TbsTrayIcon;
class TPaintBox;
class TfrmColorPanel;
class TfrmDisplay;
class TdmMain;
class QSqlDatabase;
class QTimer;
class TbsSkinColorDialog;
struct TScreenSample;

// The main window: the colour editors and outputs, the eyedropper with its magnifier,
// the history, and the buttons of every command. It owns the current colour's refresh.
class TfrmMain final : public TSkinForm {
    Q_OBJECT

public:
    explicit TfrmMain(Desktop& desktop, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The refresh sequence: editors first, then the swatch and the text forms.
    void UpdateViews();
    void ShowChannelValues();
    void ShowColorForms();
    // FPickedColor into CurrentColor and the editors' texts.
    void TakeColor();

    // Controls, under their designer names.
    TbsSkinTrackEdit* edtR = nullptr;
    TbsSkinTrackEdit* edtG = nullptr;
    TbsSkinTrackEdit* edtB = nullptr;
    QLineEdit* edtHC = nullptr;
    QLineEdit* edtRGB = nullptr;
    QLineEdit* edtDelphi = nullptr;
    QPushButton* bsSkinButton1 = nullptr; // 退出
    QPushButton* bsSkinButton2 = nullptr; // 高级调色板
    QPushButton* bsSkinButton3 = nullptr; // 保存颜色
    QPushButton* bsSkinButton4 = nullptr; // 加载颜色
    QPushButton* bsSkinButton5 = nullptr; // 关于
    QPushButton* bsSkinButton6 = nullptr; // 颜色参考
    QPushButton* bsSkinButton7 = nullptr; // 复制 the web form
    QPushButton* bsSkinButton8 = nullptr; // 复制 the RGB form
    QPushButton* bsSkinButton9 = nullptr; // 复制 the colour-constant form
    QPushButton* bsSkinButton10 = nullptr; // 计算安全色
    QPushButton* bsSkinButton11 = nullptr; // 屏幕测距
    QGroupBox* bsSkinGroupBox1 = nullptr; // 颜色编辑
    QGroupBox* bsSkinGroupBox2 = nullptr; // 颜色输出
    QGroupBox* gpSnag = nullptr; // 颜色捕获
    QFrame* bsSkinPanel1 = nullptr; // holds the history grid
    TbsSkinDrawGrid* sdgHistory = nullptr;
    TPaintBox* pbCaptureScreen = nullptr;
    QLabel* lblMousePos = nullptr;
    QFrame* pnlColor = nullptr;
    QLabel* lblColor = nullptr;
    TbsSkinLinkLabel* bsSkinLinkLabel1 = nullptr;

    // Commands of the window itself, shown in the tray menu and the system menu.
    QAction* aShow = nullptr;
    QAction* aHide = nullptr;
    QAction* aExit = nullptr;
    QAction* actStayOnTop = nullptr;
    QMenu* mnuSampleSize = nullptr; // 取样大小: 1 x 1, 3 x 3, 5 x 5
    QAction* actCopyAfterPick = nullptr; // 拾取后复制
    QMenu* mnuCopyAs = nullptr; // 复制为: every text form of the current colour
    // Fills a 复制为 menu with the current colour's forms; choosing one copies it.
    void FillCopyAs(QMenu* menu);
    // 复制为 on its own, at the pointer (a right click on the swatch).
    void PopupCopyAs(QPoint globalPos);
    // Ctrl+V outside an edited field: the clipboard's colour, in any form the program
    // reads, becomes current and goes into the history as a pick's does; what was left
    // out of it is said beside the swatch. Anything else beeps and changes nothing.
    void PasteColor();
    QMenu* bsSkinPopupMenu1 = nullptr; // the tray icon's menu
    TbsSkinColorDialog* cdlgSelect = nullptr; // 高级调色板
    TbsTrayIcon* bsTrayIcon1 = nullptr;

    void aShowExecute();
    void aHideExecute();
    void aExitExecute();
    void aShowUpdate();
    void aHideUpdate();
    void actStayOnTopExecute();
    [[nodiscard]] bool StaysOnTop() const;
    void bsSkinButton2Click();
    void bsSkinButton3Click();
    void bsSkinButton4Click();
    void bsSkinButton5Click();
    void bsSkinButton11Click();
    void bsSkinButton6Click();
    // What the start-up gives the window besides the desktop: the colour library's data
    // module (none: the library commands say it is not available), and the measuring
    // window made hidden at start (a closed one is discarded and made anew on demand).
    void UseStore(TdmMain* store);
    void UseMeasuringWindow(TfrmDisplay* display); // once for each measuring window
    // The measuring window while it exists (hidden or shown); empty otherwise.
    QPointer<TfrmDisplay> frmDisplay;
    // The reference window while it exists (hidden or shown); empty otherwise.
    QPointer<TfrmColorPanel> frmColorPanel;
    void bsTrayIcon1Click();

    // State read by tests and by the later commands.
    [[nodiscard]] const QImage& ZoomBitmap() const { return FZoomBmp; }
    [[nodiscard]] const std::array<TRGBColor, 16>& History() const { return FHistory; }
    [[nodiscard]] std::int32_t NextSlot() const { return FNextSlot; }
    [[nodiscard]] std::int32_t LastSlot() const { return FLastSlot; }
    void SetPickedColor(TColor value) { FPickedColor = value; }
    [[nodiscard]] TColor PickedColor() const { return FPickedColor; }
    // A drag of the eyedropper is under way.
    [[nodiscard]] bool Picking() const;

    // The eyedropper: press on the swatch, drag anywhere, release (pick/Eyedropper does
    // the reading; the window shows each sample and stores the pick).
    void pnlColorMouseDown();
    void pnlColorMouseMove();
    void pnlColorMouseUp();
    // Where the screen cannot be read live (a Wayland session), a click on the swatch
    // freezes the screen and the pick is made in a full-screen view of the picture.
    void StartFrozenPick();
    // A pick started from outside (tintora --pick): live where the screen is read live,
    // the frozen view elsewhere; shown and stored as a drag's.
    void StartPick();
    // A pick asked for from outside the window (tintora --pick, a desktop's key). The
    // window stays as it is, so as not to cover what is to be picked; while a dialog of
    // the program is open the pick waits until it has closed (the dialog comes forward
    // to say why), and a pick under way goes on. A pick that ends with the window out
    // of sight says what it picked in a desktop notification. `showAfter`: the window
    // is not shown yet (a first start for a pick) and is shown once the pick is over.
    void PickFromOutside(bool showAfter = false);
    [[nodiscard]] TFrozenPicker* FrozenPicker() const;
    [[nodiscard]] TEyedropper* Eyedropper() const { return FEyedropper; }

    // Stores FPickedColor in the next slot unless it equals the slot written last.
    void PushHistory();
    // Writes the history file unless the window's close has written it already; for a
    // run that ends without the close (the display connection lost).
    void SaveHistoryIfPending();

signals:
    // The window has closed and saved its history; the run ends with it.
    void FormClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void BuildEditGroup();
    void BuildOutputGroup();
    void BuildCaptureGroup();
    void BuildCommands();

    void FormCreate();
    void InitMainWindow();
    void FinishMainWindow();

    void BuildEyedropper();
    // One eyedropper position, from the live screen or the frozen picture.
    void ShowSample(const TScreenSample& sample, TColor colour);
    void PickFinished(TEyedropper::TOutcome outcome);
    // What a pick from outside leaves behind once it is over.
    void EndPickFromOutside(bool picked);
    // The measuring window over a screen frozen by the desktop.
    void MeasureFrozenScreen();
    // The measuring window, made when there is none.
    TfrmDisplay* MeasuringWindow();
    // The library's connection, connected; throws EStoreError.
    [[nodiscard]] QSqlDatabase ConnectedStore() const;
    // The longest a window is given to leave the screen before a screenshot is asked
    // for (a hidden one on X11 gets all of it).
    static constexpr int SettleBeforeScreenshotMs = 150;
    // Off the screen while the measuring window is up, and back where it was after.
    void StepAside();
    // `activate`: brought forward with the keyboard too.
    void ComeBack(bool activate = true);
    void SetSteppedAside(bool aside);

    void LoadHistory();
    void SaveHistory();
    // The file write both of the above share; marks the history written.
    void WriteHistoryFile();
    void WriteHistoryThrough();
    void ShowTrayIcon();

    void ChannelEdited(const TbsSkinTrackEdit& editor, std::uint8_t& channel);
    void edtRChange();
    void edtGChange();
    void edtBChange();
    void bsSkinButton10Click();
    void CopyForm(QLineEdit* edit);
    void pbCaptureScreenPaint(QPainter& painter);
    void sdgHistorySelectCell(int col, int row, bool& canSelect);
    void sdgHistoryDrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected);

    Desktop& FDesktop;
    QPointer<TdmMain> FStore;

    TColor FPickedColor = 0;
    QPoint FCursorPos { 0, 0 };
    TEyedropper* FEyedropper = nullptr;
    bool FKeyboardGrabbed = false; // the swatch holds the keyboard for a drag
    bool FRightPressed = false; // the press on the swatch was the right button
    TWheelSteps FWheel; // the wheel's zoom steps during a drag
    QPointer<QObject> FWheelWatch; // takes the program's wheel events during a drag
    bool FPickFromOutside = false; // the pick under way was asked for from outside
    bool FShowAfterPick = false; // shown once the pick from outside is over
    bool FPickSteppedAside = false; // out of the frozen picture for a pick from outside
    QTimer* FPickAfterModal = nullptr; // a pick from outside waiting for a dialog
    bool FFreezing = false; // a frozen screen was asked for the ruler and has not come yet
    bool FSteppedAside = false; // mapped but drawn empty (see StepAside)
    // What the window showed before a pick, for the way back when it is given up.
    struct TBeforePick {
        TColor Colour = 0;
        QImage Zoom;
        QString Position;
    } FBeforePick;
    QPoint FZoomCenter { 0, 0 };
    QImage FZoomBmp;
    QSize FZoomSrcSize;
    // The screen block the magnifier enlarges, in device pixels.
    static constexpr QSize ZoomSourceSize { 32, 24 };
    std::array<TRGBColor, 16> FHistory {};
    std::int32_t FNextSlot = 0;
    std::int32_t FLastSlot = 0;
    bool FHistoryFileUsable = true; // the load read the file, made it, or found none
    bool FHistorySaved = false;
    bool FHistoryFailureShown = false; // a failed save is told once a run
};
