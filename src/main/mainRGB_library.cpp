// The main window's side of the colour library: saving the current colour and loading
// one from the browser.
#include "color/Contrast.h"
#include "controls/ControlFactory.h"
#include "core/Errors.h"
#include "core/MessageBox.h"
#include "library/ColorStore.h"
#include "library/SaveInfo.h"
#include "library/ViewColor.h"
#include "library/dm.h"
#include "main/mainRGB.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

void TfrmMain::UseStore(TdmMain* store) { FStore = store; }

QSqlDatabase TfrmMain::ConnectedStore() const
{
    if (!FStore)
        throw EStoreError(QStringLiteral("The colour library is not available"));
    return FStore->Connected();
}

void TfrmMain::bsSkinButton3Click()
{
    const QSqlDatabase store = ConnectedStore();
    if (ColorStore::ColorSaved(store, CurrentColor)) {
        ShowMessageBox(QStringLiteral("这个颜色已经保存了"), TMsgDlgType::mtInformation, mbOK);
        return;
    }

    // Discarded on every way out, a refused insert included.
    const auto frmSaveInfo = std::make_unique<TfrmSaveInfo>(this);
    frmSaveInfo->move(pos() + QPoint(30, 30));
    frmSaveInfo->edtName->setText(ColorStore::DefaultName(CurrentColor));
    QPalette sample = frmSaveInfo->lblColor->palette();
    sample.setColor(QPalette::Window, ToQColor(CurrentColor));
    sample.setColor(QPalette::WindowText, ToQColor(ReadableComplementOf(CurrentColor)));
    frmSaveInfo->lblColor->setPalette(sample);

    if (frmSaveInfo->ShowModal() == mrOk)
        ColorStore::InsertColor(store, frmSaveInfo->edtName->text(), CurrentColor, frmSaveInfo->Comment());
}

void TfrmMain::bsSkinButton4Click()
{
    // Building the browser opens its list; when that fails there is no window.
    if (!FStore)
        throw EStoreError(QStringLiteral("The colour library is not available"));
    const auto frmViewColor = std::make_unique<TfrmViewColor>(this, *FStore);
    frmViewColor->move(pos() + QPoint(30, 30));
    if (frmViewColor->ShowModal() == mrOk) {
        CurrentColor = frmViewColor->ChosenColor();
        UpdateViews();
    }
}
