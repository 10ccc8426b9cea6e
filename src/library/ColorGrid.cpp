#include "library/ColorGrid.h"
#include "color/Contrast.h"

#include "library/ColorsModel.h"
#include "library/SaveInfo.h"
#include "library/TextLimit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>

namespace {

// A whole number within the field's range and nothing else: a keystroke that would
// leave anything else in the cell is refused (the editor then beeps). Only the blank
// cell and a lone "-" on the way to a negative number are half-way texts.
class TCellNumberValidator final : public QValidator {
public:
    TCellNumberValidator(qint64 minimum, qint64 maximum, QObject* parent)
        : QValidator(parent)
        , FMin(minimum)
        , FMax(maximum)
    {
    }

    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        if (input == QLatin1String("-"))
            return FMin < 0 ? Intermediate : Invalid;
        const qsizetype digits = input.size() - (input.startsWith(QLatin1Char('-')) ? 1 : 0);
        bool ok = false;
        const qint64 value = digits <= 11 ? input.toLongLong(&ok) : 0;
        for (const QChar ch : input.mid(input.size() - digits)) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return Invalid;
        }
        return ok && value >= FMin && value <= FMax ? Acceptable : Invalid;
    }

private:
    qint64 FMin;
    qint64 FMax;
};

} // namespace

TColorCellDelegate::TColorCellDelegate(QTableView* grid, TColorsModel* model)
    : QStyledItemDelegate(grid)
    , FGrid(grid)
    , FModel(model)
{
}

void TColorCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's colour with its complement on it, the other way round for the current
    // cell; where the two are too alike to read (mid-greys), black or white instead.
    const TRGBColor row = FModel->RowColor(index.row());
    const TRGBColor complement = ComplementOf(row);
    const bool selected = index == FGrid->currentIndex();
    const TRGBColor brush = selected ? complement : row;
    const TRGBColor text = ReadableOn(brush, selected ? row : complement);
    painter->fillRect(option.rect, ToQColor(brush));
    painter->setPen(ToQColor(text));
    painter->setFont(option.font);
    // One line per cell: a comment's line breaks show as blanks.
    QString display = index.data(Qt::DisplayRole).toString();
    display.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (FModel->IsNumberColumn(index.column()))
        painter->drawText(option.rect.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, display);
    else
        painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, display);
}

QWidget* TColorCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int column = index.column();
    if (column == FModel->FieldColumn(TColorsModel::Name))
        editor->setValidator(new TCharacterLimitValidator(TfrmSaveInfo::NameLength, editor));
    else if (column == FModel->FieldColumn(TColorsModel::Comment))
        editor->setValidator(new TCharacterLimitValidator(TfrmSaveInfo::CommentLength, editor));
    else // red, green and blue: what the store keeps
        editor->setValidator(new TCellNumberValidator(0, 255, editor));
    // What the field refuses (a letter, a number past its range, a name too long)
    // is not taken, and the user hears it, as in the other editors.
    connect(editor, &QLineEdit::inputRejected, editor, [] { QApplication::beep(); });
    return editor;
}

void TColorCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A longer text (from another program) shows as much of it as the field takes,
    // in whole characters; it is written back only if the user edits it.
    const QString text = index.data(Qt::EditRole).toString();
    const int column = index.column();
    const bool name = column == FModel->FieldColumn(TColorsModel::Name);
    const bool comment = column == FModel->FieldColumn(TColorsModel::Comment);
    static_cast<QLineEdit*>(editor)->setText(
        name || comment ? TextLimit::CutToCharacters(text, name ? TfrmSaveInfo::NameLength : TfrmSaveInfo::CommentLength) : text);
}

void TColorCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    // A cell opened and left without typing is not written: its value may be one
    // the editor cannot show unchanged (a name longer than the field, a number
    // stored as text by another program).
    if (!line->isModified())
        return;
    const QString text = line->text();
    if (!FModel->IsNumberColumn(index.column())) {
        model->setData(index, TextLimit::WholeCharacters(text));
        return;
    }
    if (text.isEmpty())
        model->setData(index, QVariant());
    else if (line->hasAcceptableInput())
        model->setData(index, text.toLongLong());
    // A lone "-" is no value: the commit keys refuse it (eventFilter); on a click
    // away the cell keeps its own.
}

bool TColorCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Tab, Enter and the like would write the cell: not with a number half typed.
    if (auto* line = qobject_cast<QLineEdit*>(object); line && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool commits = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (commits && !line->isModified()) {
            // Nothing typed: the cell closes as it was, whatever it holds.
            emit closeEditor(line, key == Qt::Key_Tab ? EditNextItem : key == Qt::Key_Backtab ? EditPreviousItem : NoHint);
            return true;
        }
        if (commits && line->validator() && !line->text().isEmpty() && !line->hasAcceptableInput()) {
            QApplication::beep();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
