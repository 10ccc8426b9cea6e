// The main window's own commands: show, hide, exit and stay-on-top with their two menus,
// the tray icon, and the About box.
#include "about/About.h"
#include "color/ColorForms.h"
#include "color/ColorParse.h"
#include "color/NamedColors.h"
#include "controls/ModalKeeper.h"
#include "controls/bsSkinTrackEdit.h"
#include "controls/bsTrayIcon.h"
#include "core/Guarded.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "main/mainRGB.h"
#include "measure/Display.h"
#include "palette/ColorDialogs.h"
#include "pick/Sampling.h"
#include "platform/Desktop.h"
#include "platform/WindowSystem.h"
#include "reference/ColorPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <memory>

namespace {

QAction* MakeAction(QObject* owner, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

void TfrmMain::BuildCommands()
{
    aShow = MakeAction(this, "aShow", QStringLiteral("显示"));
    aHide = MakeAction(this, "aHide", QStringLiteral("隐藏"));
    aExit = MakeAction(this, "aExit", QStringLiteral("退出"));
    actStayOnTop = MakeAction(this, "actStayOnTop", QStringLiteral("总在最上"));
    actStayOnTop->setCheckable(true);
    actStayOnTop->setChecked(true);
    connect(aShow, &QAction::triggered, this, &TfrmMain::aShowExecute);
    connect(aHide, &QAction::triggered, this, &TfrmMain::aHideExecute);
    connect(aExit, &QAction::triggered, this, &TfrmMain::aExitExecute);
    connect(actStayOnTop, &QAction::triggered, this, &TfrmMain::actStayOnTopExecute);

    // The tray menu shows stay-on-top as a radio item, the system menu as a check mark;
    // a radio look needs an item of its own that mirrors the action.
    auto* N6 = MakeAction(this, "N6", actStayOnTop->text());
    N6->setCheckable(true);
    N6->setChecked(actStayOnTop->isChecked());
    auto* radio = new QActionGroup(this);
    radio->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    radio->addAction(N6);
    connect(N6, &QAction::triggered, actStayOnTop, &QAction::trigger);
    connect(actStayOnTop, &QAction::toggled, N6, &QAction::setChecked);

    bsSkinPopupMenu1 = new QMenu(this);
    bsSkinPopupMenu1->setObjectName(QStringLiteral("bsSkinPopupMenu1"));
    bsSkinPopupMenu1->addAction(aShow);
    bsSkinPopupMenu1->addAction(aHide);
    bsSkinPopupMenu1->addSeparator();
    bsSkinPopupMenu1->addAction(N6);
    bsSkinPopupMenu1->addSeparator();
    bsSkinPopupMenu1->addAction(aExit);
    connect(bsSkinPopupMenu1, &QMenu::aboutToShow, this, [this] {
        aShowUpdate();
        aHideUpdate();
    });

    if (!FDesktop.KeepsWindowsOnTop()) {
        // The compositor alone decides what is on top; a tick would promise what the
        // window cannot keep. The flag stays set for whatever can honour it.
        const QString reason = QStringLiteral("此桌面（Wayland）不允许程序让窗口总在最上");
        for (QAction* item : { actStayOnTop, N6 }) {
            item->setChecked(false);
            item->setEnabled(false);
            item->setToolTip(reason);
            item->setStatusTip(reason);
        }
        bsSkinPopupMenu1->setToolTipsVisible(true);
        SystemMenu()->setToolTipsVisible(true);
    }

    // The eyedropper's choices, kept between runs.
    mnuSampleSize = new QMenu(QStringLiteral("取样大小"), this);
    mnuSampleSize->setObjectName(QStringLiteral("mnuSampleSize"));
    auto* sizes = new QActionGroup(this);
    for (const int size : SampleSizes) {
        QAction* item = mnuSampleSize->addAction(QStringLiteral("%1 × %1").arg(size));
        item->setCheckable(true);
        item->setChecked(size == FEyedropper->SampleSize());
        sizes->addAction(item);
        connect(item, &QAction::triggered, this, [this, size] {
            FEyedropper->SetSampleSize(size);
            Settings::SetSampleSize(size);
        });
    }
    actCopyAfterPick = MakeAction(this, "actCopyAfterPick", QStringLiteral("拾取后复制"));
    actCopyAfterPick->setCheckable(true);
    actCopyAfterPick->setChecked(Settings::CopyAfterPick());
    connect(actCopyAfterPick, &QAction::triggered, this, [](bool on) { Settings::SetCopyAfterPick(on); });

    // 复制为: every text form of the current colour, made as the menu opens.
    mnuCopyAs = new QMenu(QStringLiteral("复制为"), this);
    mnuCopyAs->setObjectName(QStringLiteral("mnuCopyAs"));
    connect(mnuCopyAs, &QMenu::aboutToShow, this, [this] { FillCopyAs(mnuCopyAs); });
    // The text fields offer the same below their own copy and select-all.
    for (QLineEdit* field : { edtHC, edtRGB, edtDelphi }) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, [this, field](QPoint at) {
            QMenu* menu = field->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addSeparator();
            QMenu* copyAs = menu->addMenu(QStringLiteral("复制为"));
            FillCopyAs(copyAs);
            menu->popup(field->mapToGlobal(at));
        });
    }

    auto* N8 = new QAction(this);
    N8->setSeparator(true);
    AddSystemMenuItems({ actStayOnTop, mnuSampleSize->menuAction(), actCopyAfterPick, mnuCopyAs->menuAction(), N8 });

    // Ctrl+C anywhere in the window copies the web form, as its 复制 does; a field with
    // text selected copies that instead (see eventFilter).
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, [this] { CopyForm(edtHC); });
    // Ctrl+V the other way; an editable field (R, G, B) takes its own paste first.
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    connect(paste, &QShortcut::activated, this, [this] { PasteColor(); });
    for (QLineEdit* field :
        { static_cast<QLineEdit*>(edtR), static_cast<QLineEdit*>(edtG), static_cast<QLineEdit*>(edtB), edtHC, edtRGB, edtDelphi })
        field->installEventFilter(this);

    bsTrayIcon1 = new TbsTrayIcon(this);
    bsTrayIcon1->setObjectName(QStringLiteral("bsTrayIcon1"));
    bsTrayIcon1->SetHint(QStringLiteral("朱砚 岚舟出品"));
    bsTrayIcon1->SetIcon(QIcon(QStringLiteral(":/tray.png")));
    bsTrayIcon1->SetPopupMenu(bsSkinPopupMenu1);
    bsTrayIcon1->Watch(this);
    connect(bsTrayIcon1, &TbsTrayIcon::OnClick, this, &TfrmMain::bsTrayIcon1Click);
    connect(bsTrayIcon1, &TbsTrayIcon::OnDblClick, this, &TfrmMain::bsTrayIcon1Click);
    connect(bsTrayIcon1, &TbsTrayIcon::HostLost, this, [this] {
        if (isHidden() && !FFreezing && !FEyedropper->Freezing() && !(frmDisplay && frmDisplay->isVisible()))
            RestoreFromTray();
    });
    SetTrayIcon(bsTrayIcon1);
    AlwaysMinimizeToTray = true;

    connect(bsSkinButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(bsSkinButton3, &QPushButton::clicked, this, Guarded(this, &TfrmMain::bsSkinButton3Click));
    connect(bsSkinButton4, &QPushButton::clicked, this, Guarded(this, &TfrmMain::bsSkinButton4Click));
    connect(bsSkinButton5, &QPushButton::clicked, this, Guarded(this, &TfrmMain::bsSkinButton5Click));
    connect(bsSkinButton11, &QPushButton::clicked, this, Guarded(this, &TfrmMain::bsSkinButton11Click));
    connect(bsSkinButton6, &QPushButton::clicked, this, Guarded(this, &TfrmMain::bsSkinButton6Click));
    connect(bsSkinButton2, &QPushButton::clicked, this, Guarded(this, &TfrmMain::bsSkinButton2Click));

    cdlgSelect = new TbsSkinColorDialog(this);
    cdlgSelect->Caption = QStringLiteral("高级调色板");
}

void TfrmMain::FillCopyAs(QMenu* menu)
{
    menu->clear();
    for (const TTextForm& form : TextForms()) {
        const QString text = form.Make(CurrentColor);
        // The form's text (a name that is only the nearest marked so), and its kind
        // where a shortcut would be.
        const bool nearest = qstrcmp(form.Name, "name") == 0 && !NearestName(CurrentColor).Exact;
        QAction* item = menu->addAction(
            (nearest ? QStringLiteral("≈ ") : QString()) + text + QLatin1Char('\t') + QString::fromUtf8(form.Title));
        item->setData(QLatin1String(form.Name));
        connect(item, &QAction::triggered, this, [text] { QGuiApplication::clipboard()->setText(text); });
    }
}

void TfrmMain::PasteColor()
{
    const std::optional<TReadColor> read = ReadColor(QGuiApplication::clipboard()->text());
    if (!read || FEyedropper->Busy() || FFreezing) {
        QApplication::beep();
        return;
    }
    FPickedColor = ToTColor(read->Color);
    TakeColor();
    UpdateViews();
    PushHistory();
    const QString note = ReadColorNote(*read);
    QToolTip::showText(lblColor->mapToGlobal(QPoint(0, lblColor->height())),
        QStringLiteral("已粘贴 ") + WebForm(read->Color)
            + (note.isEmpty() ? QString() : QStringLiteral("（") + note + QStringLiteral("）")),
        lblColor);
}

void TfrmMain::PopupCopyAs(QPoint globalPos)
{
    auto* menu = new QMenu(QStringLiteral("复制为"), this);
    menu->setObjectName(QStringLiteral("mnuSwatchCopyAs"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    FillCopyAs(menu);
    menu->popup(globalPos);
}

void TfrmMain::ShowTrayIcon() { bsTrayIcon1->SetIconVisible(true); }

void TfrmMain::bsTrayIcon1Click()
{
    RestoreFromTray();
    TModalKeeper::BringBackModal();
}

void TfrmMain::aShowExecute() { show(); }

void TfrmMain::aHideExecute() { hide(); }

void TfrmMain::aExitExecute() { close(); }

void TfrmMain::aShowUpdate() { aShow->setEnabled(!isVisible()); }

void TfrmMain::aHideUpdate() { aHide->setEnabled(isVisible()); }

bool TfrmMain::StaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TfrmMain::actStayOnTopExecute()
{
    const bool on = !StaysOnTop();
    actStayOnTop->setChecked(on);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the widget's flags would hide the window; the window system only needs
    // the stacking hint.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

void TfrmMain::bsSkinButton5Click()
{
    const auto about = std::make_unique<TfrmAbout>(this);
    about->move(pos() + QPoint(30, 30));
    about->ShowModal();
}

void TfrmMain::bsSkinButton11Click()
{
    if (!FDesktop.ReadsLive() && !(frmDisplay && frmDisplay->isVisible())) {
        MeasureFrozenScreen();
        return;
    }
    hide();
    TfrmDisplay* display = MeasuringWindow();
    if (display->isVisible()) {
        display->raise();
        display->activateWindow();
    } else {
        display->show();
    }
}

void TfrmMain::UseMeasuringWindow(TfrmDisplay* display)
{
    frmDisplay = display;
    if (!display)
        return;
    // Closing the measuring window discards it and brings this one back.
    connect(display, &TfrmDisplay::FormClosed, this, [this, display] {
        if (frmDisplay == display)
            frmDisplay = nullptr;
        ComeBack();
    });
}

TfrmDisplay* TfrmMain::MeasuringWindow()
{
    if (!frmDisplay)
        UseMeasuringWindow(new TfrmDisplay(FDesktop));
    return frmDisplay;
}

void TfrmMain::MeasureFrozenScreen()
{
    if (FFreezing || FEyedropper->Freezing())
        return;
    FFreezing = true;
    StepAside();
    // The desktop takes the window off the screen at its next frame; ask after that.
    WindowSystem::AfterNextFrame(this, SettleBeforeScreenshotMs, [this] {
        FDesktop.FreezeScreen(Desktop::TFreezeScope::PrimaryScreen, this, [this](const TFreezeResult& result) {
            FFreezing = false;
            if (!result.Ok()) {
                ComeBack();
                ShowMessageBox(result.Error, TMsgDlgType::mtInformation, mbOK);
                return;
            }
            MeasuringWindow()->ShowFrozen(result.Screen);
        });
    });
}

void TfrmMain::StepAside()
{
    if (FDesktop.KeepsWindowPlaces()) {
        hide();
        return;
    }
    // Hidden, the window would come back wherever the compositor puts new windows (the
    // middle of another monitor, say). It stays mapped instead, with nothing drawn: the
    // screenshot shows what is behind it.
    SetSteppedAside(true);
}

void TfrmMain::ComeBack(bool activate)
{
    if (!FSteppedAside) {
        show();
        return;
    }
    SetSteppedAside(false);
    if (!activate)
        return;
    raise();
    activateWindow();
}

void TfrmMain::SetSteppedAside(bool aside)
{
    FSteppedAside = aside;
    TitleBar()->setVisible(!aside);
    Client()->setVisible(!aside);
    update();
}

void TfrmMain::paintEvent(QPaintEvent* event)
{
    if (!FSteppedAside) {
        TSkinForm::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
}

void TfrmMain::bsSkinButton6Click()
{
    // A window of its own, not one this window owns: it must not share this window's
    // stay-on-top layer (it would cover every other program, and maximised hide this
    // window and the tray). This window deletes it when it goes.
    if (!frmColorPanel)
        frmColorPanel = new TfrmColorPanel(nullptr);
    // Side by side: this window at the left, the page beside it, both within the work
    // area of the primary monitor, so that neither is out of reach (a desktop of
    // several monitors, a panel at the top or bottom). Where the window system places
    // windows itself (Wayland), the page at least keeps to the monitor's size.
    const QRect area = FDesktop.PrimaryWorkArea();
    move(area.topLeft());
    frmColorPanel->showNormal();
    frmColorPanel->setGeometry(area.left() + width(), area.top(), area.width() - width(), area.height());
    frmColorPanel->raise();
    frmColorPanel->activateWindow();
}

void TfrmMain::bsSkinButton2Click()
{
    cdlgSelect->Color = ToTColor(CurrentColor);
    if (!cdlgSelect->Execute())
        return;
    // The history is not touched; the picked colour is the dialog's until the next pick.
    FPickedColor = cdlgSelect->Color;
    TakeColor();
    UpdateViews();
}
