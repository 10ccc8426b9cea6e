#pragma once

// The library browser's grid: the table view, and the delegate that paints each cell in
// its row's colour and edits it within its field's limits.

#include <QStyledItemDelegate>
#include <QTableView>

class TColorsModel;

// The browser's data grid: a table view that tells whether a cell editor is open.
class TbsSkinDBGrid final : public QTableView {
    Q_OBJECT

public:
    using QTableView::edit;
    using QTableView::QTableView;
    [[nodiscard]] bool CellEditing() const { return state() == EditingState; }

signals:
    // A cell editor opened or closed.
    void EditStateChanged();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        const bool opened = QTableView::edit(index, trigger, event);
        if (opened)
            emit EditStateChanged();
        return opened;
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        QTableView::closeEditor(editor, hint);
        emit EditStateChanged();
    }
};

// Every cell in its row's colour with the text in the complement; the current cell
// the other way round. No focus rectangle. Its editors take only what the field holds.
class TColorCellDelegate final : public QStyledItemDelegate {
public:
    TColorCellDelegate(QTableView* grid, TColorsModel* model);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QTableView* FGrid;
    TColorsModel* FModel;
};
