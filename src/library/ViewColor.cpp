#include "library/ViewColor.h"

#include "color/ColorForms.h"
#include "color/ColorParse.h"
#include "core/Errors.h"
#include "core/Guarded.h"
#include "core/MessageBox.h"
#include "library/ColorStore.h"
#include "library/dm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

TfrmViewColor::TfrmViewColor(QWidget* owner, TdmMain& store)
    : TSkinDialog(owner)
    , FStore(store)
{
    setObjectName(QStringLiteral("frmViewColor"));
    setWindowTitle(QStringLiteral("颜色库"));
    // The system menu carries the palettes' import and export.
    SetTitleButtons(true, false);
    SetClientSize(QSize(554, 360));
    QWidget* client = Client();

    adoqLib = new TColorsModel(this, FStore.Connected());

    // In tab order.
    bsSkinButton1 = new QPushButton(QStringLiteral("确定"), client);
    bsSkinButton1->setGeometry(374, 325, 75, 22);
    bsSkinButton1->setCursor(Qt::PointingHandCursor);
    bsSkinButton2 = new QPushButton(QStringLiteral("取消"), client);
    bsSkinButton2->setGeometry(466, 325, 73, 22);
    bsSkinButton2->setCursor(Qt::PointingHandCursor);
    BuildGrid();
    bsSkinDBNavigator1 = new TbsSkinDBNavigator(client);
    bsSkinDBNavigator1->setGeometry(6, 4, 230, 20);
    connect(bsSkinDBNavigator1, &TbsSkinDBNavigator::Clicked, this,
        [this](TNavigateBtn button) { Guarded([this, button] { Navigate(button); })(); });
    (new QLabel(QStringLiteral("颜色名称"), client))->setGeometry(248, 8, 57, 13);
    edtKeyword = new QLineEdit(client);
    edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
    edtKeyword->setGeometry(304, 5, 97, 18);
    QFont keywordFont(QStringList { QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), font().family() });
    keywordFont.setPixelSize(14);
    edtKeyword->setFont(keywordFont);
    bsSkinButton3 = new QPushButton(QStringLiteral("查找"), client);
    bsSkinButton3->setGeometry(409, 3, 57, 22);
    bsSkinButton4 = new QPushButton(QStringLiteral("全部"), client);
    bsSkinButton4->setGeometry(472, 3, 57, 22);
    (new QLabel(QStringLiteral("选中库中的颜色，点击确定加载该颜色信息"), client))->setGeometry(8, 328, 353, 13);

    SetDefaultButton(bsSkinButton1);
    SetCancelButton(bsSkinButton2);
    connect(bsSkinButton1, &QPushButton::clicked, this, Guarded([this] {
        SetModalResult(mrOk);
        bsSkinButton1Click();
    }));
    connect(bsSkinButton2, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
    connect(bsSkinButton3, &QPushButton::clicked, this, Guarded(this, &TfrmViewColor::bsSkinButton3Click));
    connect(bsSkinButton4, &QPushButton::clicked, this, Guarded(this, &TfrmViewColor::bsSkinButton4Click));

    BuildPaletteMenus();

    OpenList(QString());
    if (!FListOpen)
        throw EStoreError(FListError);
    FormCreate();
}

void TfrmViewColor::ShowColumns()
{
    adoqLib->BindColumns();
    for (int i = 0; i < TColorsModel::ColumnCount; ++i)
        adoqLib->setHeaderData(
            adoqLib->FieldColumn(TColorsModel::Column(i)), Qt::Horizontal, QString::fromUtf8(ColorColumns[i].title));
    // Only the six columns, in their order, each as wide as its rule says.
    const QFontMetrics digits(dbgColors->font());
    const QFontMetrics titles(dbgColors->horizontalHeader()->font());
    for (int column = 0; column < adoqLib->columnCount(); ++column)
        dbgColors->setColumnHidden(column, true);
    for (int i = 0; i < TColorsModel::ColumnCount; ++i) {
        const int column = adoqLib->FieldColumn(TColorsModel::Column(i));
        dbgColors->setColumnHidden(column, false);
        dbgColors->horizontalHeader()->moveSection(dbgColors->horizontalHeader()->visualIndex(column), i);
        const int width = digits.horizontalAdvance(QLatin1Char('0')) * ColorColumns[i].chars + 4;
        dbgColors->setColumnWidth(
            column, std::max(width, titles.horizontalAdvance(QString::fromUtf8(ColorColumns[i].title)) + 4));
    }
    FColumnsShown = true;
}

void TfrmViewColor::BuildGrid()
{
    dbgColors = new TbsSkinDBGrid(Client());
    dbgColors->setObjectName(QStringLiteral("dbgColors"));
    dbgColors->setGeometry(8, 32, 537, 281);
    dbgColors->setModel(adoqLib);
    dbgColors->setItemDelegate(new TColorCellDelegate(dbgColors, adoqLib));
    dbgColors->verticalHeader()->hide();
    dbgColors->verticalHeader()->setDefaultSectionSize(20);
    dbgColors->verticalHeader()->setMinimumSectionSize(20);
    dbgColors->horizontalHeader()->setHighlightSections(false);
    dbgColors->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgColors->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgColors->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    dbgColors->setTabKeyNavigation(true);
    dbgColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbgColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbgColors->installEventFilter(this);
    dbgColors->viewport()->installEventFilter(this);
    connect(dbgColors->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            dbgColors->viewport()->update(); // the inverted cell moves
            CurrentRowChanged(current.row(), previous.row());
        });
    connect(adoqLib, &QAbstractItemModel::modelReset, this, &TfrmViewColor::RefreshNavigator);
    connect(dbgColors, &TbsSkinDBGrid::EditStateChanged, this, &TfrmViewColor::RefreshNavigator);
    connect(adoqLib, &QAbstractItemModel::rowsInserted, this, &TfrmViewColor::RefreshNavigator);
    connect(adoqLib, &QAbstractItemModel::rowsRemoved, this, &TfrmViewColor::RefreshNavigator);
    connect(adoqLib, &QAbstractItemModel::dataChanged, this, [this] {
        dbgColors->viewport()->update(); // a channel change recolours its whole row
        RefreshNavigator();
    });
}

void TfrmViewColor::FormCreate()
{
    if (!FListOpen)
        OpenList(QString());
    bsSkinButton1->setFocus(Qt::OtherFocusReason); // Enter at once loads the first row
    UpdateNavigator();
}

void TfrmViewColor::OpenList(const QString& filter)
{
    // Whatever was not written yet goes with the old list.
    adoqLib->revertAll();
    bool readable = true;
    if (adoqLib->tableName().isEmpty()) {
        // The store is asked first: where the table cannot be read it says why (locked,
        // gone, damaged), where Qt would only say that it found no table.
        QSqlQuery probe(adoqLib->database());
        readable = probe.exec(QStringLiteral("SELECT * FROM colors LIMIT 0"));
        if (readable)
            adoqLib->setTable(QStringLiteral("colors"));
        else
            FListError = probe.lastError().text();
        FColumnsShown = false;
    }
    // Setting the filter of an open list selects it again at once: then once is enough
    // (on a large library each select is a whole sort).
    const bool wasOpen = adoqLib->query().isActive();
    adoqLib->setFilter(filter);
    FListOpen = readable && (wasOpen ? adoqLib->query().isActive() && !adoqLib->lastError().isValid() : adoqLib->select());
    if (!FListOpen) {
        if (readable)
            FListError = adoqLib->lastError().text();
        adoqLib->clear(); // a closed list shows nothing
        FColumnsShown = false;
    } else if (!FColumnsShown) {
        ShowColumns();
    }
    if (FListOpen && adoqLib->rowCount() > 0) {
        dbgColors->setCurrentIndex(adoqLib->index(0, adoqLib->FieldColumn(TColorsModel::ID)));
    }
    UpdateNavigator();
}

void TfrmViewColor::bsSkinButton3Click()
{
    const QString keyword = edtKeyword->text();
    if (keyword.isEmpty())
        return;
    // A colour written out ("#FF8000", "255,128,0", "hsl(30 100% 50%)", any form the
    // program reads) searches by value: every row, the nearest in look first, and
    // current. A plain word, a colour's name among them, is a name to look for.
    const std::optional<TReadColor> colour = IsPlainWord(keyword) ? std::nullopt : ReadColor(keyword);
    if (colour) {
        static_cast<void>(FStore.Connected()); // connected again if the store was away
        adoqLib->SetOrder(ColorStore::NearestFirstOrder(colour->Color));
        OpenList(QString());
    } else {
        ColorStore::SetSearchKeyword(FStore.Connected(), keyword);
        adoqLib->SetOrder(QString());
        OpenList(ColorStore::SearchFilter());
    }
    if (!FListOpen)
        throw EStoreError(FListError);
}

void TfrmViewColor::bsSkinButton4Click()
{
    adoqLib->SetOrder(QString());
    OpenList(QString());
    if (!FListOpen)
        throw EStoreError(FListError);
}

void TfrmViewColor::bsSkinButton1Click()
{
    const int row = dbgColors->currentIndex().row();
    FChosenColor = FListOpen && row >= 0 ? adoqLib->RowColor(row) : TRGBColor { 0, 0, 0 };
}

bool TfrmViewColor::Editing() const { return FListOpen && (adoqLib->isDirty() || dbgColors->CellEditing()); }

void TfrmViewColor::Navigate(TNavigateBtn button)
{
    if (!FListOpen)
        return;
    const QModelIndex current = dbgColors->currentIndex();
    const int column = current.isValid() ? current.column() : adoqLib->FieldColumn(TColorsModel::ID);
    const auto go = [&](int row) {
        if (row >= 0 && row < adoqLib->rowCount())
            dbgColors->setCurrentIndex(adoqLib->index(row, column));
    };
    switch (button) {
    case nbFirst:
        go(0);
        break;
    case nbPrior:
        go(current.row() - 1);
        break;
    case nbNext:
        if (current.row() + 1 >= adoqLib->rowCount() && adoqLib->canFetchMore())
            adoqLib->fetchMore();
        go(current.row() + 1);
        break;
    case nbLast:
        while (adoqLib->canFetchMore())
            adoqLib->fetchMore();
        go(adoqLib->rowCount() - 1);
        break;
    case nbInsert: {
        const int row = std::max(0, current.row());
        adoqLib->insertRow(row);
        dbgColors->setCurrentIndex(adoqLib->index(row, column));
        dbgColors->setFocus();
        break;
    }
    case nbDelete:
        DeleteCurrentRow();
        break;
    case nbEdit:
        dbgColors->setFocus();
        dbgColors->edit(current);
        break;
    case nbPost:
        if (dbgColors->CellEditing()) // what is being typed goes with the row
            dbgColors->setFocus();
        if (current.isValid() && !DropUntouchedInsert(current.row()))
            adoqLib->submit();
        break;
    case nbCancel:
        if (current.isValid())
            adoqLib->revertRow(current.row());
        break;
    case nbRefresh: {
        // Back to the same row, wherever it now is; when it is gone, to the same place.
        const int row = current.row();
        const QVariant id = current.isValid() ? adoqLib->index(row, adoqLib->FieldColumn(TColorsModel::ID)).data() : QVariant();
        adoqLib->revertAll();
        if (!adoqLib->select())
            throw EStoreError(adoqLib->lastError().text());
        if (id.isNull() || !GoToID(id.toLongLong(), column)) {
            while (row >= adoqLib->rowCount() && adoqLib->canFetchMore())
                adoqLib->fetchMore();
            go(std::min(row, adoqLib->rowCount() - 1));
        }
        break;
    }
    }
    UpdateNavigator();
}

void TfrmViewColor::DeleteCurrentRow()
{
    const QModelIndex current = dbgColors->currentIndex();
    if (!FListOpen || !current.isValid())
        return;
    if (ShowMessageBox(QStringLiteral("要删除这条记录吗?"), TMsgDlgType::mtConfirmation, mbOK | mbCancel) == 2)
        return;
    const int row = current.row();
    const int column = current.column();
    if (!adoqLib->removeRow(row))
        throw EStoreError(adoqLib->lastError().text());
    // The deleted row leaves the list; the row after it becomes current.
    if (!adoqLib->select())
        throw EStoreError(adoqLib->lastError().text());
    while (row >= adoqLib->rowCount() && adoqLib->canFetchMore())
        adoqLib->fetchMore();
    const int next = std::min(row, adoqLib->rowCount() - 1);
    if (next >= 0)
        dbgColors->setCurrentIndex(adoqLib->index(next, column));
    UpdateNavigator();
}

void TfrmViewColor::CurrentRowChanged(int current, int previous)
{
    if (FReturningToRow || previous < 0 || current == previous)
        return;
    // Leaving a row writes it (the view asks the model). When the store refused, the
    // row is still changed: it becomes current again, still in editing.
    QTimer::singleShot(0, this, [this, previous] {
        if (previous >= adoqLib->rowCount() || dbgColors->currentIndex().row() == previous)
            return;
        // A new row the user gave no value is dropped as the cursor leaves it.
        if (DropUntouchedInsert(previous) || !adoqLib->RowDirty(previous))
            return;
        FReturningToRow = true;
        adoqLib->HoldWrites = true; // refused and told once already
        dbgColors->setCurrentIndex(adoqLib->index(previous, dbgColors->currentIndex().column()));
        adoqLib->HoldWrites = false;
        FReturningToRow = false;
    });
    RefreshNavigator();
}

bool TfrmViewColor::DropUntouchedInsert(int row)
{
    if (row < 0 || row >= adoqLib->rowCount() || !adoqLib->RowInserted(row) || !adoqLib->RowUntouched(row))
        return false;
    adoqLib->revertRow(row);
    RefreshNavigator();
    return true;
}

bool TfrmViewColor::GoToID(qint64 id, int column)
{
    const int idColumn = adoqLib->FieldColumn(TColorsModel::ID);
    for (int row = 0;; ++row) {
        while (row >= adoqLib->rowCount() && adoqLib->canFetchMore())
            adoqLib->fetchMore();
        if (row >= adoqLib->rowCount())
            return false;
        if (adoqLib->index(row, idColumn).data().toLongLong() == id) {
            dbgColors->setCurrentIndex(adoqLib->index(row, column));
            return true;
        }
    }
}

bool TfrmViewColor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgColors && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = dbgColors->currentIndex();
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            if (adoqLib->rowCount() > 0)
                Guarded(this, &TfrmViewColor::DeleteCurrentRow)();
            return true;
        }
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            Navigate(nbInsert);
            return true;
        }
        // Esc with nothing typed drops the row's changes; with none, it cancels the window.
        if (key->key() == Qt::Key_Escape && current.isValid() && adoqLib->RowDirty(current.row())) {
            adoqLib->revertRow(current.row());
            RefreshNavigator();
            return true;
        }
    }
    if (watched == dbgColors && event->type() == QEvent::FocusOut) {
        // A new row left without a value does not stay (also when the window closes).
        if (!dbgColors->CellEditing())
            DropUntouchedInsert(dbgColors->currentIndex().row());
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonRelease)
        RefreshNavigator();
    return TSkinDialog::eventFilter(watched, event);
}

void TfrmViewColor::RefreshNavigator()
{
    // Now, so the buttons never lag behind the grid, and once more when control is
    // back, after what the grid and the model still do with the same event.
    UpdateNavigator();
    if (FNavigatorUpdatePending)
        return;
    FNavigatorUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        FNavigatorUpdatePending = false;
        UpdateNavigator();
    });
}

void TfrmViewColor::UpdateNavigator()
{
    bsSkinDBNavigator1->UpdateButtons(
        { FListOpen, dbgColors->currentIndex().row(), adoqLib->rowCount(), adoqLib->canFetchMore(), Editing() });
}
