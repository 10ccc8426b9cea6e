#pragma once

#include "color/Color.h"

#include <QSqlTableModel>

// The rows of the colour library as the browser shows and edits them: the six columns
// of the table, with the identity read-only. A write the store refuses is reported and
// the row keeps its changes.
class TColorsModel final : public QSqlTableModel {
    Q_OBJECT

public:
    TColorsModel(QObject* parent, const QSqlDatabase& db);

    enum Column { ID, Name, RVal, GVal, BVal, Comment, ColumnCount };
    [[nodiscard]] int FieldColumn(Column column) const { return FColumns[column]; }
    // Binds the six columns by name; throws EStoreError when one is missing.
    void BindColumns();

    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool submit() override;
    // The cell editor's Esc drops only the text being typed; the row keeps its changes.
    void revert() override { }
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    // An ORDER BY of our own for the next select (search by value); empty: by number.
    void SetOrder(const QString& orderBy) { FOrder = orderBy; }
    [[nodiscard]] const QString& Order() const { return FOrder; }
    // While set, the view's requests to write are refused without asking the store: the
    // cursor is being put back on a row the store has just refused.
    bool HoldWrites = false;

    // Whether the column holds a number (right-aligned, a number editor).
    [[nodiscard]] bool IsNumberColumn(int column) const;

    // The row's colour as the grid holds it: the low 8 bits of each channel, 0 for none.
    [[nodiscard]] TRGBColor RowColor(int row) const;
    // Whether the row holds a change not yet written, or is a new row.
    [[nodiscard]] bool RowDirty(int row) const;
    [[nodiscard]] bool RowInserted(int row) const;
    // Whether an inserted row is still without any value.
    [[nodiscard]] bool RowUntouched(int row) const;

protected:
    [[nodiscard]] QString orderByClause() const override { return FOrder.isEmpty() ? QSqlTableModel::orderByClause() : FOrder; }

private:
    QString FOrder;
    // One refusal, one box: the view asks again and again while the box is up.
    void ReportRefusal();

    int FColumns[ColumnCount] {};
    bool FInsertPending = false;
    bool FReporting = false;
};

// The six columns of the library's table: field, title, default width in characters,
// and whether it holds a number.
struct TColumnInfo {
    const char* field;
    const char* title;
    int chars; // default width in characters
    bool number;
};

inline constexpr TColumnInfo ColorColumns[TColorsModel::ColumnCount] = {
    { "ID", "编号", 10, true },
    { "Name", "名称", 20, false },
    { "RVal", "红", 10, true },
    { "GVal", "绿", 10, true },
    { "BVal", "蓝", 10, true },
    { "Comment", "注释", 50, false },
};
