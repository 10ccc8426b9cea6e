// The browser's doors to other programs: the library out to a palette file and a
// palette file in, from the grid's right-click menu and the window's system menu.
#include "library/ViewColor.h"

#include "core/Errors.h"
#include "core/Guarded.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "library/PaletteTransfer.h"
#include "library/dm.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace {

// Pairs a save-dialog filter title with the format it writes; the filterSelected handler matches
// the chosen title back to its format.
struct TFilter {
    const char* Title;
    Palette::TFormat Format;
};

// The order here is the order of the save dialog's filter list, and the first entry gives the
// starting default suffix, so it should agree with the suggested name ending in .gpl.
constexpr TFilter ExportFilters[] = {
    { "GIMP 调色板 (*.gpl)", Palette::TFormat::Gpl },
    { "CSS 自定义属性 (*.css)", Palette::TFormat::Css },
    { "JSON (*.json)", Palette::TFormat::Json },
};

// Converts each UTF-8 title in table order; the handler in AskPaletteFile rebuilds titles the same
// way, so a selected title compares equal to its entry.
QStringList FilterTitles()
{
    QStringList titles;
    for (const TFilter& filter : ExportFilters)
        titles << QString::fromUtf8(filter.Title);
    return titles;
}

} // namespace

void TfrmViewColor::BuildPaletteMenus()
{
    // Both actions belong to the window and are shared by the grid's right-click menu and the
    // system menu, so each is created once here.
    actExportPalette = new QAction(QStringLiteral("导出调色板…"), this);
    actExportPalette->setObjectName(QStringLiteral("actExportPalette"));
    connect(actExportPalette, &QAction::triggered, this, Guarded(this, &TfrmViewColor::ExportPalette));
    actImportPalette = new QAction(QStringLiteral("导入调色板…"), this);
    actImportPalette->setObjectName(QStringLiteral("actImportPalette"));
    connect(actImportPalette, &QAction::triggered, this, Guarded(this, &TfrmViewColor::ImportPalette));

    // With CustomContextMenu the grid only emits customContextMenuRequested, with the point in
    // viewport coordinates, which is why the popup position maps from dbgColors->viewport().
    dbgColors->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgColors, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // A fresh menu for each right-click, deleted when it closes, so repeated clicks do not
        // pile up menus; the actions themselves stay owned by the window.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addActions({ actExportPalette, actImportPalette });
        menu->popup(dbgColors->viewport()->mapToGlobal(at));
    });
    // Placed after the two items so they are set apart from whatever the system menu already
    // holds.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    AddSystemMenuItems({ actExportPalette, actImportPalette, separator });
}

// A row still in edit is posted first, so an export sees its values and an import's reopening of
// the list does not discard it.
bool TfrmViewColor::FinishEditing()
{
    if (Editing())
        Navigate(nbPost);
    return !Editing(); // the store refused the row, and said why
}

QString TfrmViewColor::AskPaletteFile(bool save)
{
    QFileDialog dialog(this, save ? QStringLiteral("导出调色板") : QStringLiteral("导入调色板"), Settings::PaletteFolder());
    // Qt's own dialog, in the program's language whatever the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(QStringLiteral("PaletteFileDialog"));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(FilterTitles());
        // Starts as the first filter's suffix; the handler below changes it when the user picks
        // another filter.
        dialog.setDefaultSuffix(Palette::SuffixOf(ExportFilters[0].Format));
        // Captures the dialog by reference; that holds because the dialog is the connection's
        // context and it only fires while exec() runs. Picking the CSS title, for example, makes a
        // bare name "colours" come back as "colours.css".
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& title) {
            for (const TFilter& filter : ExportFilters) {
                if (title == QString::fromUtf8(filter.Title))
                    dialog.setDefaultSuffix(Palette::SuffixOf(filter.Format));
            }
        });
        dialog.selectFile(QStringLiteral("朱砚颜色库.gpl"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Only an existing file can be accepted, so the import never gets a name to create.
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({ QStringLiteral("调色板 (*.gpl *.json)"), QStringLiteral("GIMP 调色板 (*.gpl)"),
            QStringLiteral("JSON (*.json)"), QStringLiteral("所有文件 (*)") });
    }
    // An empty string is what both callers take as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered before any suffix is added, and on open as well as save.
    Settings::SetPaletteFolder(QFileInfo(path).absolutePath());
    // A name of another kind ("colours.txt") gets the chosen format's suffix.
    if (save && !Palette::FormatOfFile(path))
        path += QLatin1Char('.') + dialog.defaultSuffix();
    return path;
}

void TfrmViewColor::ExportPalette()
{
    if (!FinishEditing())
        return;
    if (const QString path = AskPaletteFile(true); !path.isEmpty())
        ExportPaletteTo(path);
}

void TfrmViewColor::ImportPalette()
{
    if (!FinishEditing())
        return;
    if (const QString path = AskPaletteFile(false); !path.isEmpty())
        ImportPaletteFrom(path);
}

void TfrmViewColor::ExportPaletteTo(const QString& path)
{
    // The rows the list shows, in its order: a search narrows what goes out.
    const int rows = PaletteTransfer::Export(FStore.Connected(), path, { adoqLib->filter(), adoqLib->Order() });
    ShowMessageBox(PaletteTransfer::ExportedText(rows, path), TMsgDlgType::mtInformation, mbOK);
}

void TfrmViewColor::ImportPaletteFrom(const QString& path)
{
    // The import runs before the list is reopened, so the rows it added are among those fetched.
    const PaletteTransfer::TImported imported = PaletteTransfer::Import(FStore.Connected(), path);
    // Every row again, by number, the first one added current.
    adoqLib->SetOrder(QString());
    OpenList(QString());
    // The rows are already in the store at this point; only the browser cannot show them, and
    // FListError carries the reason.
    if (!FListOpen)
        throw EStoreError(FListError);
    // A negative FirstID means nothing was added, and the current row stays wherever OpenList left
    // it. GoToID's false result is ignored, and the Name column is the cell made current.
    if (imported.FirstID >= 0)
        GoToID(imported.FirstID, adoqLib->FieldColumn(TColorsModel::Name));
    // Refreshes the navigator buttons for the reopened list and its new current row.
    UpdateNavigator();
    ShowMessageBox(PaletteTransfer::ImportedText(imported, path), TMsgDlgType::mtInformation, mbOK);
}
