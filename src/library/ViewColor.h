#pragma once

#include "color/Color.h"
#include "controls/SkinForm.h"
#include "library/ColorGrid.h"
#include "library/ColorsModel.h"
#include "library/LibraryNavigator.h"

class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;
class TdmMain;

// The library browser: lists, searches, edits and deletes rows, and hands the colour
// of the current row back to the window that opened it.
class TfrmViewColor final : public TSkinDialog {
    Q_OBJECT

public:
    // Opens the list at once; throws EStoreError when it cannot, and no window remains.
    explicit TfrmViewColor(QWidget* owner, TdmMain& store);

    TbsSkinDBNavigator* bsSkinDBNavigator1 = nullptr;
    QLineEdit* edtKeyword = nullptr;
    QPushButton* bsSkinButton3 = nullptr; // 查找
    QPushButton* bsSkinButton4 = nullptr; // 全部
    TbsSkinDBGrid* dbgColors = nullptr;
    QPushButton* bsSkinButton1 = nullptr; // 确定
    QPushButton* bsSkinButton2 = nullptr; // 取消
    TColorsModel* adoqLib = nullptr;

    using TNavigateBtn = ::TNavigateBtn;
    using enum ::TNavigateBtn;
    [[nodiscard]] QToolButton* NavigatorButton(TNavigateBtn button) const { return bsSkinDBNavigator1->Button(button); }
    [[nodiscard]] bool ListOpen() const { return FListOpen; }
    [[nodiscard]] bool Editing() const;

    void bsSkinButton3Click(); // 查找
    void bsSkinButton4Click(); // 全部
    void bsSkinButton1Click(); // 确定: takes the current row's colour
    // The colour 确定 took: the current row's, black when the list has none.
    [[nodiscard]] TRGBColor ChosenColor() const { return FChosenColor; }
    void Navigate(TNavigateBtn button);
    void DeleteCurrentRow();

    // 导出调色板…, 导入调色板…: the grid's right-click menu and the system menu.
    QAction* actExportPalette = nullptr;
    QAction* actImportPalette = nullptr;
    // Each asks for the file, then does the one below; nothing when the user cancels.
    void ExportPalette();
    void ImportPalette();
    // The listed rows, in their order, to the file; says how many.
    void ExportPaletteTo(const QString& path);
    // The file's colours into the library; the list then shows every row, the first
    // added current, and says how many were added and skipped.
    void ImportPaletteFrom(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid();
    void BuildPaletteMenus();
    // Writes the row being edited; false when the store refused it.
    bool FinishEditing();
    // The palette file to write (save) or read, by Qt's file dialog in its last folder;
    // empty when cancelled.
    QString AskPaletteFile(bool save);
    void FormCreate();
    void ShowColumns();
    // Runs the list's statement with a filter; on failure the list stays closed.
    void OpenList(const QString& filter);
    void CurrentRowChanged(int current, int previous);
    // Drops the row when it is a new one the user has not given any value.
    bool DropUntouchedInsert(int row);
    // Makes the row with this identity current, fetching rows up to it; false when the
    // list has no such row.
    bool GoToID(qint64 id, int column);
    void RefreshNavigator();
    void UpdateNavigator();

    TdmMain& FStore;
    TRGBColor FChosenColor;
    bool FListOpen = false;
    bool FColumnsShown = false;
    QString FListError; // why the list could not open
    bool FNavigatorUpdatePending = false;
    bool FReturningToRow = false;
};
