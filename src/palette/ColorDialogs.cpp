/*
 * Runs a modal colour dialog that is built anew on each Execute. It has a basic grid, a custom
 * grid, a hue ring-and-square picker, R/G/B and H/S/L track edits, a web-form text edit and a
 * viewer that holds the result. Every input route (edits, grids, web text, picker) sets the viewer
 * and mirrors the colour into the other controls. The flags FUpdatingRGB, FUpdatingHSV, FFromWeb
 * and FFromPicker stop those mirrored writes from echoing back into the route that started them.
 * Picker markers are toggled in pairs, off at the old place and on at the new. Color and the
 * custom colours are read in before showing and written back only on OK.
 */
#include "palette/ColorDialogs.h"

#include "color/ColorForms.h"
#include "color/ColorParse.h"

#include "controls/SkinForm.h"
#include "controls/bsSkinTrackEdit.h"
#include "palette/ColorGrids.h"
#include "platform/QtScreenGeometry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <memory>

// The picture of the hue picker, with the mouse handed to the dialog.
class TPickerImage final : public QWidget {
public:
    // Holds the dialog by reference. The widget is a child of the window that Execute owns, so the
    // dialog outlives it.
    TPickerImage(TbsSkinColorDialog& dialog, QWidget* parent)
        : QWidget(parent)
        , FDialog(dialog)
    {
        // The picture is drawn from the corner with no background fill first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // If the widget now has a different device pixel ratio, the picture is rebuilt at that
        // scale before drawing. For example, a picture built at 1.0 and shown on a 2.0 screen is
        // rebuilt at 2.0, and ScalePicture puts the markers back on.
        if (FDialog.PickerPicture().devicePixelRatio() != devicePixelRatioF())
            FDialog.ScalePicture(devicePixelRatioF());
        // Device pixel for device pixel.
        QPainter(this).drawImage(QPointF(0, 0), FDialog.PickerPicture());
    }
    // Press and release pass only the button that changed, while move passes every held button.
    // This lets a drag keep applying for as long as the left button stays down.
    void mousePressEvent(QMouseEvent* e) override { FDialog.PickerMouseDown(e->button(), e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { FDialog.PickerMouseMove(e->buttons(), e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { FDialog.PickerMouseUp(e->button(), e->position().toPoint()); }

private:
    TbsSkinColorDialog& FDialog;
};

namespace {

// Each edit's value is masked to its low byte. The R/G/B edits run from 0 to 255, so a value such
// as 200 passes through unchanged.
TRGBColor EditsColor(const TbsSkinTrackEdit* r, const TbsSkinTrackEdit* g, const TbsSkinTrackEdit* b)
{
    return { std::uint8_t(r->Value() & 0xFF), std::uint8_t(g->Value() & 0xFF), std::uint8_t(b->Value() & 0xFF) };
}

} // namespace

TbsSkinColorDialog::TbsSkinColorDialog(QObject* owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("cdlgSelect"));
    FCustomColors.fill(0x00FFFFFF);
}

TbsSkinColorDialog::~TbsSkinColorDialog() = default;

bool TbsSkinColorDialog::Execute()
{
    // Built for this opening and destroyed with it, also when an exception leaves.
    const auto window = std::make_unique<TSkinDialog>(qobject_cast<QWidget*>(parent()));
    FWindow = window.get();
    // Forget is declared after the window, so it is destroyed first. FWindow is therefore cleared
    // before the window is deleted, on a return or an exception alike.
    struct Forget {
        TbsSkinColorDialog* dialog;
        ~Forget() { dialog->FWindow = nullptr; }
    } forget { this };

    // BuildWindow reads FWindow, so it must run after FWindow is set above.
    BuildWindow();

    // Nothing here sets the H/S/L edits, the web text or the picker directly; only the viewer, the
    // basic grid and the three R/G/B edits are seeded.
    FViewer->SetColorValue(Color);
    FBasicGrid->SetColorValue(Color);
    const TRGBColor start = SplitColor(Color);
    FREdit->SetValue(start.R);
    FGEdit->SetValue(start.G);
    FBEdit->SetValue(start.B);

    // On cancel, Color and the custom colours keep their old values.
    if (window->ShowModal() != mrOk)
        return false;
    Color = FViewer->ColorValue();
    FCustomColors = FCustomGrid->FColors;
    FCustomCount = FCustomGrid->FCount;
    return true;
}

// Lays out two columns. The grids sit at x 5, and the picker sits at x 177 with width 195, so its
// right edge is 372. The edits, web field, viewer and buttons are placed from y 200 downward.
void TbsSkinColorDialog::BuildWindow()
{
    TSkinDialog* w = FWindow;
    w->setObjectName(QStringLiteral("ColorDialog"));
    w->setWindowTitle(Caption);
    w->SetTitleButtons(false, false, false, false);
    QWidget* client = w->Client();

    FBasicGrid = new TbsSkinColorGrid(client);
    FBasicGrid->setTitle(QStringLiteral("基本颜色"));
    FBasicGrid->SetRowCount(8);
    FBasicGrid->SetColCount(6);
    FBasicGrid->setGeometry(5, 5, 167, 195);
    FBasicGrid->OnChange = [this] { GridChange(FBasicGrid->ColorValue()); };

    FCustomGrid = new TbsSkinCustomColorGrid(client);
    FCustomGrid->setTitle(QStringLiteral("自定义颜色"));
    FCustomGrid->setGeometry(5, 210, 167, 68);
    FCustomGrid->FColors = FCustomColors;
    FCustomGrid->FCount = FCustomCount;
    FCustomGrid->FSelected = 0;
    FCustomGrid->OnChange = [this] { GridChange(FCustomGrid->ColorValue()); };

    FDragTarget = HuePicker::dtNone;
    FPickerColor.SetRGB({ 0, 0, 0 });
    FPickerImage = new TPickerImage(*this, client);
    FPickerImage->setObjectName(QStringLiteral("FPickerImage"));
    FPickerImage->setGeometry(177, 5, 195, 195);
    // The picture centred in the image: no offset at the image's width of 195.
    FPickerOffset = (FPickerImage->width() - HuePicker::Size) / 2;

    const auto label = [client](const QString& text, int left, int top) {
        auto* l = new QLabel(text, client);
        l->adjustSize();
        l->move(left, top);
        return l;
    };
    // Each track edit is 50×21 and ranges from 0 to max. Its OnChange is wired to the given
    // handler, so even SetValue(0) here can call a handler before FLEdit exists.
    const auto edit = [&](const char* name, int left, int top, int max, int barWidth, void (TbsSkinColorDialog::*handler)()) {
        auto* e = new TbsSkinTrackEdit(client);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(left, top, 50, 21);
        e->SetMinValue(0);
        e->SetMaxValue(max);
        e->SetValue(0);
        e->PopupKind = TbsSkinTrackEdit::tbpLeft;
        e->TrackBarWidth = barWidth;
        e->JumpWhenClick = true;
        connect(e, &TbsSkinTrackEdit::OnChange, this, handler);
        return e;
    };
    const int gridBottom = 200;
    QLabel* r = label(QStringLiteral("R:"), 177, gridBottom + 12);
    // Setting x to right() + 1 + 5 leaves 5 free pixels between the label's last pixel and the
    // edit.
    FREdit = edit("FREdit", r->geometry().right() + 1 + 5, gridBottom + 10, 255, 200, &TbsSkinColorDialog::RGBEditChange);
    label(QStringLiteral("G:"), 177, FREdit->y() + 21 + 12);
    FGEdit = edit("FGEdit", FREdit->x(), FREdit->y() + 21 + 10, 255, 200, &TbsSkinColorDialog::RGBEditChange);
    label(QStringLiteral("B:"), 177, FGEdit->y() + 21 + 12);
    FBEdit = edit("FBEdit", FREdit->x(), FGEdit->y() + 21 + 10, 255, 200, &TbsSkinColorDialog::RGBEditChange);
    // The H/S/L column starts 5 pixels after the 50-wide R/G/B edits.
    const int second = FREdit->x() + 50 + 5;
    QLabel* h = label(QStringLiteral("H:"), second, gridBottom + 12);
    FHEdit = edit("FHEdit", h->geometry().right() + 1 + 5, gridBottom + 10, 359, 250, &TbsSkinColorDialog::HSVEditChange);
    label(QStringLiteral("S:"), second, FHEdit->y() + 21 + 12);
    FSEdit = edit("FSEdit", FHEdit->x(), FHEdit->y() + 21 + 10, 100, 120, &TbsSkinColorDialog::HSVEditChange);
    label(QStringLiteral("L:"), second, FSEdit->y() + 21 + 12);
    FLEdit = edit("FLEdit", FHEdit->x(), FSEdit->y() + 21 + 10, 100, 120, &TbsSkinColorDialog::HSVEditChange);

    QLabel* web = label(QStringLiteral("网页:"), 177, FBEdit->y() + 21 + 12);
    FWebEdit = new QLineEdit(client);
    FWebEdit->setObjectName(QStringLiteral("FWebEdit"));
    // The web field stretches from just past its label to the right edge of the H/S/L edits, which
    // is FHEdit->x() + 50.
    FWebEdit->setGeometry(
        web->geometry().right() + 1 + 5, FBEdit->y() + 21 + 10, FHEdit->x() + 50 - (web->geometry().right() + 1 + 5), 21);
    FWebEdit->setMaxLength(200);
    FWebEdit->setText(QStringLiteral("#000000"));
    connect(FWebEdit, &QLineEdit::textEdited, this, &TbsSkinColorDialog::WebEdited);
    connect(FWebEdit, &QLineEdit::editingFinished, this, &TbsSkinColorDialog::WebLeft);

    FViewer = new TbsColorViewer(client);
    FViewer->setObjectName(QStringLiteral("FViewer"));
    const int viewerLeft = FHEdit->x() + 50 + 5;
    // The viewer is a square that fills from 5 pixels past the H/S/L column to the picker's right
    // edge at 372.
    const int viewerSize = 177 + 195 - viewerLeft;
    FViewer->setGeometry(viewerLeft, 210, viewerSize, viewerSize);

    // Worked positions: the R edit sits at 210, G at 241, B at 272 and the web field at 303. That
    // gives buttonsTop = 303 + 21 + 15 = 339, and the client height set below is 339 + 25 + 10 =
    // 374.
    const int buttonsTop = FWebEdit->y() + 21 + 15;
    FOKButton = new QPushButton(QStringLiteral("确定"), client);
    FOKButton->setGeometry(5, buttonsTop, 70, 25);
    FCancelButton = new QPushButton(QStringLiteral("取消"), client);
    FCancelButton->setGeometry(90, buttonsTop, 70, 25);
    FAddButton = new QPushButton(QStringLiteral("添加到自定义颜色"), client);
    FAddButton->setGeometry(177, buttonsTop, 195, 25);
    w->SetDefaultButton(FOKButton);
    w->SetCancelButton(FCancelButton);
    // OK and Cancel set the value that ShowModal returns, which Execute compares with mrOk.
    connect(FOKButton, &QPushButton::clicked, w, [w] { w->SetModalResult(mrOk); });
    connect(FCancelButton, &QPushButton::clicked, w, [w] { w->SetModalResult(mrCancel); });
    connect(FAddButton, &QPushButton::clicked, this, &TbsSkinColorDialog::AddCustomColorClick);

    w->SetClientSize(QSize(378, buttonsTop + 25 + 10));
    // The window is centred after the client size is fixed, so the centring uses the final size.
    w->move(QtScreenGeometry::CentredOnPrimaryScreen(w->size()));

    // The hue table and background colour must be ready before ScalePicture, which builds from
    // both.
    FHues = BuildHueTable();
    FBackground = w->palette().color(QPalette::Button).rgb();
    ScalePicture(FPickerImage->devicePixelRatioF());
}

void TbsSkinColorDialog::ScalePicture(double scale)
{
    // Builds the whole picture at the given scale, then draws the markers onto it once.
    FPicture = HuePicker::BuildPicture(FHues, FPickerColor, FBackground, FPickerOffset, scale);
    ToggleMarkers();
}

void TbsSkinColorDialog::ToggleMarkers() { HuePicker::ToggleMarkers(FPicture, FPickerColor.HSL, FPickerOffset); }

// Repaints the square for the current picker colour and puts the markers back on, after the caller
// took them off.
void TbsSkinColorDialog::RedrawSquare()
{
    HuePicker::PaintSquare(FPicture, FPickerColor, FPickerOffset);
    ToggleMarkers();
    if (FPickerImage)
        FPickerImage->update();
}

void TbsSkinColorDialog::SetPickerFrom(TRGBColor c)
{
    // When the picker itself is writing the R/G/B edits, the picker already shows this colour and
    // is not reset from its own output.
    if (FFromPicker)
        return;
    ToggleMarkers(); // off at the old place
    FPickerColor.SetRGB(c);
    RedrawSquare();
}

void TbsSkinColorDialog::ShowHSV(TRGBColor c)
{
    const THSV hsv = RGBToHSV(c);
    FHEdit->SetValue(hsv.H);
    FSEdit->SetValue(hsv.S);
    FLEdit->SetValue(hsv.V);
}

void TbsSkinColorDialog::ShowWeb(TRGBColor c)
{
    // While the user types a colour, the typed text is left alone rather than being replaced with
    // WebForm's rendering.
    if (FWebEdit && !FFromWeb)
        FWebEdit->setText(WebForm(c));
}

void TbsSkinColorDialog::WebEdited(const QString& text)
{
    // Text that is not yet a colour is ignored. The field keeps what was typed, and the other
    // controls keep the last colour.
    const std::optional<TReadColor> read = ReadColor(text);
    if (!read)
        return; // half typed: the rest follows when it is a colour
    // FFromWeb spans the edit writes and the explicit RGBEditChange, so ShowWeb does not rewrite
    // the field.
    FFromWeb = true;
    FREdit->SetValue(read->Color.R);
    FGEdit->SetValue(read->Color.G);
    FBEdit->SetValue(read->Color.B);
    RGBEditChange();
    FFromWeb = false;
}

void TbsSkinColorDialog::WebLeft()
{
    // Left with what is no colour: a beep, and the colour's own form back.
    const TRGBColor shown = EditsColor(FREdit, FGEdit, FBEdit);
    const std::optional<TReadColor> read = ReadColor(FWebEdit->text());
    if (!read)
        QApplication::beep();
    if (!read || read->Color == shown)
        FWebEdit->setText(WebForm(shown));
}

void TbsSkinColorDialog::RGBEditChange()
{
    if (FUpdatingRGB || !FLEdit) // the edits are still being built
        return;
    FViewer->SetColorValue(ToTColor(EditsColor(FREdit, FGEdit, FBEdit)));
    // The colour is read back from the viewer, so the web, H/S/L and picker show exactly what the
    // viewer holds.
    const TRGBColor c = SplitColor(FViewer->ColorValue());
    ShowWeb(c);
    // Without FUpdatingHSV, writing H/S/L would run HSVEditChange. That would replace the R/G/B
    // just entered with values recomputed from the coarser 0–100 S and L.
    FUpdatingHSV = true;
    ShowHSV(c);
    SetPickerFrom(c);
    FUpdatingHSV = false;
}

void TbsSkinColorDialog::HSVEditChange()
{
    if (FUpdatingHSV || !FLEdit)
        return;
    const TRGBColor c = HSVToRGB({ FHEdit->Value(), FSEdit->Value(), FLEdit->Value() });
    FViewer->SetColorValue(ToTColor(c));
    ShowWeb(c);
    FUpdatingRGB = true;
    FREdit->SetValue(c.R);
    FGEdit->SetValue(c.G);
    FBEdit->SetValue(c.B);
    SetPickerFrom(c);
    FUpdatingRGB = false;
}

// Mirrors what RGBEditChange does, but starts from the grid's value and writes R/G/B under
// FUpdatingRGB so that handler stays out.
void TbsSkinColorDialog::GridChange(TColor value)
{
    if (!FLEdit)
        return;
    const TRGBColor c = SplitColor(value);
    FUpdatingRGB = true;
    FREdit->SetValue(c.R);
    FGEdit->SetValue(c.G);
    FBEdit->SetValue(c.B);
    FUpdatingRGB = false;
    FViewer->SetColorValue(value);
    ShowWeb(c);
    FUpdatingHSV = true;
    ShowHSV(c);
    SetPickerFrom(c);
    FUpdatingHSV = false;
}

// Only FFromPicker is set here. The R/G/B handler still updates the viewer, web and H/S/L, while
// SetPickerFrom leaves the picker as it is.
void TbsSkinColorDialog::PickerToRGBEdits()
{
    FFromPicker = true;
    FREdit->SetValue(FPickerColor.RGB.R);
    FGEdit->SetValue(FPickerColor.RGB.G);
    FBEdit->SetValue(FPickerColor.RGB.B);
    FFromPicker = false;
}

void TbsSkinColorDialog::AddCustomColorClick() { FCustomGrid->AddCustomColor(FViewer->ColorValue()); }

void TbsSkinColorDialog::PickerMouseDown(Qt::MouseButton button, QPoint at)
{
    // The target (ring, square or none) is fixed at the press and kept through the drag. Any
    // button sets it, but only the left button applies a colour.
    FDragTarget = HuePicker::HitTest(at, FPickerOffset);
    if (button == Qt::LeftButton)
        Apply(at);
}

void TbsSkinColorDialog::PickerMouseMove(Qt::MouseButtons buttons, QPoint at)
{
    if (buttons & Qt::LeftButton)
        Apply(at);
}

void TbsSkinColorDialog::PickerMouseUp(Qt::MouseButton button, QPoint at)
{
    if (button == Qt::LeftButton)
        Apply(at);
    // Clearing the target means later moves apply nothing until the next press hits a part.
    FDragTarget = HuePicker::dtNone;
}

void TbsSkinColorDialog::Apply(QPoint at)
{
    if (FDragTarget == HuePicker::dtRing)
        ApplyRing(at);
    else if (FDragTarget == HuePicker::dtSquare)
        ApplySquare(at);
}

void TbsSkinColorDialog::ApplyRing(QPoint at)
{
    const std::uint8_t hue = HuePicker::RingHueByte(at, FPickerOffset);
    // The same hue byte means nothing changes, so the markers and the square are not redrawn.
    if (hue == FPickerColor.HSLBytes.H)
        return;
    ToggleMarkers();
    FPickerColor.SetHSLBytes({ hue, FPickerColor.HSLBytes.S, FPickerColor.HSLBytes.L });
    PickerToRGBEdits();
    RedrawSquare();
}

void TbsSkinColorDialog::ApplySquare(QPoint at)
{
    // The hue is kept, so only the markers move. The square is not repainted as it is in
    // ApplyRing.
    const auto [saturation, lightness] = HuePicker::SquareBytes(at, FPickerOffset);
    ToggleMarkers();
    FPickerColor.SetHSLBytes({ FPickerColor.HSLBytes.H, saturation, lightness });
    PickerToRGBEdits();
    ToggleMarkers();
    FPickerImage->update();
}
