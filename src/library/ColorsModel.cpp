#include "library/ColorsModel.h"

#include "core/Errors.h"
#include "core/TintoraApplication.h"
#include "library/ColorStore.h"

#include <QSqlError>
#include <QSqlRecord>

TColorsModel::TColorsModel(QObject* parent, const QSqlDatabase& db)
    : QSqlTableModel(parent, db)
{
    setEditStrategy(OnRowChange);
}

void TColorsModel::BindColumns()
{
    const QSqlRecord fields = record();
    for (int i = 0; i < ColumnCount; ++i) {
        FColumns[i] = fields.indexOf(QLatin1String(ColorColumns[i].field));
        if (FColumns[i] < 0)
            throw EStoreError(QStringLiteral("Field '%1' not found").arg(QLatin1String(ColorColumns[i].field)));
    }
}

Qt::ItemFlags TColorsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QSqlTableModel::flags(index);
    if (index.column() == FColumns[ID])
        result &= ~Qt::ItemIsEditable; // assigned by the store
    return result;
}

bool TColorsModel::insertRows(int row, int count, const QModelIndex& parent)
{
    const bool inserted = QSqlTableModel::insertRows(row, count, parent);
    FInsertPending = FInsertPending || inserted;
    return inserted;
}

bool TColorsModel::submit()
{
    if (HoldWrites)
        return false;
    // The view submits on every change of row; a new row without any value yet has
    // nothing to write and stays as it is.
    if (FInsertPending) {
        bool inserted = false;
        for (int row = 0; row < rowCount(); ++row) {
            if (!RowInserted(row))
                continue;
            if (RowUntouched(row))
                return true;
            inserted = true;
        }
        FInsertPending = inserted; // no new row left: later row changes skip the search
    }
    // A written row is read back in its place (a new one with the number the store
    // gave it); the list is not read again, so nothing moves under the user's eyes.
    if (QSqlTableModel::submit()) {
        FInsertPending = FInsertPending && isDirty();
        return true;
    }
    ReportRefusal();
    return false;
}

void TColorsModel::ReportRefusal()
{
    // The view asked in passing; the user hears of it once control is back.
    if (FReporting)
        return;
    FReporting = true;
    // The value refused: the column's changed cell.
    const QString storeText = lastError().text();
    QVariant value;
    if (const int column = fieldIndex(ColorStore::RefusedField(storeText)); column >= 0) {
        for (int row = 0; row < rowCount() && !value.isValid(); ++row) {
            if (isDirty(index(row, column)))
                value = index(row, column).data(Qt::EditRole);
        }
    }
    const QString text = ColorStore::RefusalText(storeText, value);
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            TintoraApplication::HandleException(EStoreError(text));
            FReporting = false;
        },
        Qt::QueuedConnection);
}

TRGBColor TColorsModel::RowColor(int row) const
{
    using ColorStore::ChannelOf;
    return { ChannelOf(data(index(row, FColumns[RVal]))), ChannelOf(data(index(row, FColumns[GVal]))),
        ChannelOf(data(index(row, FColumns[BVal]))) };
}

bool TColorsModel::RowInserted(int row) const
{
    // The model marks a row it has not written yet as "*" in its vertical header.
    return headerData(row, Qt::Vertical).toString() == QLatin1String("*");
}

bool TColorsModel::RowDirty(int row) const
{
    if (RowInserted(row))
        return true;
    for (int column = 0; column < columnCount(); ++column) {
        if (isDirty(index(row, column)))
            return true;
    }
    return false;
}

bool TColorsModel::RowUntouched(int row) const
{
    for (int column : FColumns) {
        if (column != FColumns[ID] && !data(index(row, column)).isNull())
            return false;
    }
    return true;
}

bool TColorsModel::IsNumberColumn(int column) const
{
    for (int i = 0; i < ColumnCount; ++i) {
        if (FColumns[i] == column)
            return ColorColumns[i].number;
    }
    return false;
}
