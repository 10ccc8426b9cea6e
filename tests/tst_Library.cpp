#include "ActiveWindow.h"
#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "StoreFolder.h"
#include "color/Contrast.h"
#include "core/MessageBox.h"
#include "core/TintoraApplication.h"
#include "library/SaveInfo.h"
#include "library/ViewColor.h"
#include "library/dm.h"
#include "main/mainRGB.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// The colour library as the user meets it: "保存颜色", "加载颜色" and the browser,
// on the real main window over a real store in a fresh folder.
class tst_Library : public QObject, MainWindowFixture {
    Q_OBJECT

    FakeDesktop desktop { QSize(400, 300), qRgb(10, 20, 30) };
    std::unique_ptr<StoreFolder> folder;
    TdmMain* dmMain = nullptr;
    QStringList messages;
    int messageAnswer = 1;

    static TRGBColor Rgb(int r, int g, int b) { return { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) }; }

    void Start(bool withStore = true, const QStringList& rows = {})
    {
        folder = std::make_unique<StoreFolder>(withStore);
        if (withStore)
            folder->Add(rows);
        dmMain = new TdmMain;
        NewMainWindow(desktop, dmMain);
        w->move(100, 80);
        ShowActive();
    }

    void SetColour(TRGBColor c)
    {
        CurrentColor = c;
        w->UpdateViews();
    }

    // Clicks a main-window button and runs `act` on the modal window it opens; returns
    // whether one opened. A window left open is closed so the test cannot hang.
    template <typename Window> bool WithModal(QPushButton* button, const std::function<void(Window*)>& act)
    {
        bool opened = false;
        bool leftOpen = false;
        // A timer of this call only: when no window opens it must not fire in a later one.
        QTimer inspect;
        inspect.setSingleShot(true);
        connect(&inspect, &QTimer::timeout, this, [&] {
            Window* window = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<Window*>(top); candidate && candidate->isVisible())
                    window = candidate;
            }
            if (!window)
                return;
            opened = true;
            // Closed whatever the checks inside do, so the test cannot hang on it.
            const std::unique_ptr<void, std::function<void(void*)>> closer(window, [&](void*) {
                if (window->isVisible()) {
                    leftOpen = true;
                    window->close();
                }
            });
            act(window);
        });
        inspect.start(0);
        QTest::mouseClick(button, Qt::LeftButton);
        if (leftOpen)
            qWarning("the window was left open");
        return opened && !leftOpen;
    }

    bool Save(const std::function<void(TfrmSaveInfo*)>& act) { return WithModal<TfrmSaveInfo>(w->bsSkinButton3, act); }
    bool Browse(const std::function<void(TfrmViewColor*)>& act) { return WithModal<TfrmViewColor>(w->bsSkinButton4, act); }

    static QStringList Names(const TfrmViewColor* view)
    {
        QStringList names;
        for (int row = 0; row < view->adoqLib->rowCount(); ++row)
            names << view->adoqLib->index(row, view->adoqLib->FieldColumn(TColorsModel::Name)).data().toString();
        return names;
    }

    static QModelIndex Cell(const TfrmViewColor* view, int row, TColorsModel::Column column)
    {
        return view->adoqLib->index(row, view->adoqLib->FieldColumn(column));
    }

    // Keys as the user types them: each to whatever has the focus at that moment (the
    // grid, or the cell editor a key opened).
    static void Keys(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Enter in the cell editor: the cell is written into the row once control is back.
    static void Commit(const TfrmViewColor* view)
    {
        Key(Qt::Key_Return);
        QTRY_VERIFY(!view->dbgColors->CellEditing());
    }

    // The browser active, with the grid focused on this cell.
    static void FocusCell(TfrmViewColor* view, int row, TColorsModel::Column column)
    {
        QVERIFY(MakeActive(view));
        view->dbgColors->setFocus();
        view->dbgColors->setCurrentIndex(Cell(view, row, column));
    }

    static QString NavigatorStates(const TfrmViewColor* view)
    {
        QString states;
        for (int i = TfrmViewColor::nbFirst; i <= TfrmViewColor::nbRefresh; ++i)
            states += view->NavigatorButton(TfrmViewColor::TNavigateBtn(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    }

    QSqlDatabase ConnectedStore() const { return dmMain->Connected(); }

private slots:
    void initTestCase()
    {
        CollectErrors();
        SetMessageBoxSink([this](const QString& text, TMsgDlgType, unsigned) {
            messages << text;
            return messageAnswer;
        });
    }

    void init()
    {
        errors.clear();
        messages.clear();
        messageAnswer = 1;
    }

    void cleanup()
    {
        DeleteMainWindow();
        delete dmMain;
        dmMain = nullptr;
        folder.reset();
    }

    void saveNewColour()
    {
        Start();
        SetColour(Rgb(0, 128, 255));
        QVERIFY(Save([](TfrmSaveInfo* dialog) {
            QCOMPARE(dialog->pos(), QPoint(130, 110));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("保存颜色"));
            QCOMPARE(dialog->Client()->size(), QSize(278, 178));
            QCOMPARE(dialog->edtName->text(), QStringLiteral(" 080FF"));
            QCOMPARE(dialog->focusWidget(), dialog->edtName);
            QCOMPARE(dialog->edtName->selectedText(), QStringLiteral(" 080FF"));
            QCOMPARE(dialog->lblColor->palette().color(QPalette::Window), QColor(0, 128, 255));
            // Black: the complement, #FF7F00, reads 1.5:1 on it.
            QCOMPARE(dialog->lblColor->palette().color(QPalette::WindowText), QColor(0, 0, 0));
            QTest::keyClicks(dialog->edtName, QStringLiteral("Tom's sky"));
            dialog->memComment->setPlainText(QStringLiteral("it's\nblue"));
            QTest::keyClick(dialog->edtName, Qt::Key_Return); // the default button
        }));
        QCOMPARE(folder->Rows(), QStringList({ "Tom's sky|0|128|255|it's\r\nblue" }));
        QVERIFY(w->findChildren<TfrmSaveInfo*>().isEmpty());
        QVERIFY(errors.isEmpty());
        QCOMPARE(CurrentColor, Rgb(0, 128, 255)); // the views are not touched
    }

    void savedColourIsNotOfferedAgain()
    {
        Start(true, { "white|255|255|255|" });
        QVERIFY(!Save([](TfrmSaveInfo*) {}));
        QCOMPARE(messages, QStringList({ "这个颜色已经保存了" }));
        QCOMPARE(folder->Rows().size(), 1);
    }

    void leavingTheDialogStoresNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << "button";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("frame close") << "frame";
    }

    void leavingTheDialogStoresNothing()
    {
        QFETCH(QString, how);
        Start();
        QVERIFY(Save([&](TfrmSaveInfo* dialog) {
            QTest::keyClicks(dialog->edtName, QStringLiteral("never"));
            dialog->memComment->setPlainText(QStringLiteral("typed"));
            if (how == QLatin1String("button"))
                dialog->btnCancel->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(dialog->edtName, Qt::Key_Escape);
            else
                dialog->CloseButton()->click();
        }));
        QVERIFY(folder->Rows().isEmpty());
        // The next save starts afresh.
        QVERIFY(Save([](TfrmSaveInfo* dialog) {
            QCOMPARE(dialog->edtName->text(), QStringLiteral("FFFFFF"));
            QVERIFY(dialog->memComment->toPlainText().isEmpty());
            dialog->edtName->clear(); // an empty name is stored as such
            dialog->btnOK->click();
        }));
        QCOMPARE(folder->Rows(), QStringList({ "|255|255|255|" }));
    }

    void commentStopsAtFiftyCharacters()
    {
        Start();
        QVERIFY(Save([](TfrmSaveInfo* dialog) {
            dialog->memComment->setFocus();
            QTest::keyClicks(dialog->memComment, QString(47, QLatin1Char('c')));
            QTest::keyClick(dialog->memComment, Qt::Key_Return); // a line break counts twice
            QTest::keyClicks(dialog->memComment, QStringLiteral("xyz"));
            QCOMPARE(dialog->Comment(), QString(47, QLatin1Char('c')) + QStringLiteral("\r\nx"));
            QTest::keyClicks(dialog->edtName, QString(25, QLatin1Char('n')));
            QCOMPARE(dialog->edtName->text().size(), 20);
            dialog->btnOK->click();
        }));
        QCOMPARE(folder->Rows().size(), 1);
    }

    void refusedInsertLeavesNothing()
    {
        Start();
        QSqlQuery(ConnectedStore())
            .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Colors BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY(Save([](TfrmSaveInfo* dialog) { QTest::mouseClick(dialog->btnOK, Qt::LeftButton); }));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith(QLatin1String("refused")));
        QVERIFY(w->findChildren<TfrmSaveInfo*>().isEmpty());
        QVERIFY(folder->Rows().isEmpty());
    }

    // No store at start: one error box, the program runs; save and browse report again
    // and open nothing; a store placed meanwhile is used at the next save.
    void missingStore()
    {
        Start(false);
        QCOMPARE(errors.size(), 1);
        QVERIFY(!Save([](TfrmSaveInfo*) {}));
        QVERIFY(!Browse([](TfrmViewColor*) {}));
        QCOMPARE(errors.size(), 3);
        QCOMPARE(errors[1], errors[0]);

        folder->PlaceStore();
        QVERIFY(Save([](TfrmSaveInfo* dialog) { dialog->btnOK->click(); }));
        QCOMPARE(folder->Rows(), QStringList({ "FFFFFF|255|255|255|" }));
    }

    void browserOpens()
    {
        Start(true, { "red|255|0|0|", "sky|0|128|255|" });
        QVERIFY(Browse([](TfrmViewColor* view) {
            QCOMPARE(view->pos(), QPoint(130, 110));
            QCOMPARE(view->windowTitle(), QStringLiteral("颜色库"));
            QCOMPARE(view->Client()->size(), QSize(554, 360));
            QStringList titles;
            const QHeaderView* header = view->dbgColors->horizontalHeader();
            for (int visual = 0; visual < header->count(); ++visual) {
                const int column = header->logicalIndex(visual);
                if (!header->isSectionHidden(column))
                    titles << view->adoqLib->headerData(column, Qt::Horizontal).toString();
            }
            QCOMPARE(titles, QStringList({ "编号", "名称", "红", "绿", "蓝", "注释" }));
            const int digit = view->dbgColors->fontMetrics().horizontalAdvance(QLatin1Char('0'));
            QCOMPARE(header->sectionSize(view->adoqLib->FieldColumn(TColorsModel::Comment)), digit * 50 + 4);
            QCOMPARE(Names(view), QStringList({ "red", "sky" }));
            QCOMPARE(view->dbgColors->currentIndex(), Cell(view, 0, TColorsModel::ID));
            QCOMPARE(view->focusWidget(), view->bsSkinButton1);
            QTest::keyClick(view->bsSkinButton1, Qt::Key_Return); // loads the first row
        }));
        QCOMPARE(CurrentColor, Rgb(255, 0, 0));
        QCOMPARE(w->edtHC->text(), QStringLiteral("#FF0000"));
        QVERIFY(w->findChildren<TfrmViewColor*>().isEmpty());
    }

    // A red row is red with cyan text; its current cell the other way round.
    void cellColours()
    {
        Start(true, { "red|255|0|0|", "sky|0|128|255|" });
        QVERIFY(Browse([](TfrmViewColor* view) {
            view->dbgColors->setCurrentIndex(Cell(view, 0, TColorsModel::Name));
            const QImage shot = view->dbgColors->viewport()->grab().toImage();
            const auto pixel = [&](int row, TColorsModel::Column column) {
                const QRect cell = view->dbgColors->visualRect(Cell(view, row, column));
                return QColor(shot.pixel(cell.left() + 1, cell.top() + 2));
            };
            QCOMPARE(pixel(0, TColorsModel::ID), QColor(255, 0, 0));
            QCOMPARE(pixel(0, TColorsModel::Name), QColor(0, 255, 255));
            QCOMPARE(pixel(1, TColorsModel::Name), QColor(0, 128, 255));
            view->bsSkinButton2->click();
        }));
    }

    // Rows of mid-greys, whose complement is nearly themselves, still show their text:
    // in black or white where the complement would not read; the current cell too.
    void midToneRowsRead()
    {
        Start(true, { "grey|128|128|128|", "grey|127|127|127|", "grey|118|118|118|" });
        QVERIFY(Browse([](TfrmViewColor* view) {
            view->dbgColors->setCurrentIndex(Cell(view, 2, TColorsModel::Name));
            const QImage shot = view->dbgColors->viewport()->grab().toImage();
            for (int row = 0; row < 3; ++row) {
                const QRect cell = view->dbgColors->visualRect(Cell(view, row, TColorsModel::Name));
                const TRGBColor fill = RGBOfQRgb(shot.pixel(cell.left() + 1, cell.top() + 2));
                double best = 1;
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.left(); x <= cell.right(); ++x)
                        best = std::max(best, ContrastRatio(fill, RGBOfQRgb(shot.pixel(x, y))));
                QVERIFY2(best >= ReadableRatio, qPrintable(QStringLiteral("row %1: text at %2:1 at most").arg(row).arg(best)));
            }
            view->bsSkinButton2->click();
        }));
    }

    void search_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("loaded"); // what "确定" then loads: the first row listed
        QTest::newRow("A") << "A" << QStringList({ "AA", "BA" }) << 1;
        QTest::newRow("empty keeps the rows") << "" << QStringList({ "AA", "AB", "BA", "Tom's red" }) << 1;
        QTest::newRow("quote") << "m's red" << QStringList({ "Tom's red" }) << 4;
        QTest::newRow("nothing") << "zz" << QStringList() << 0;
    }

    // A whole colour in the search box orders every row by how near it looks (OKLab),
    // the nearest current; a name that only looks like a colour searches names.
    void searchByValue_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("#FF8000") << "#FF8000" << QStringList({ "orange", "red", "yellow", "dark blue", "black" });
        QTest::newRow("rgb(0,0,40)") << "rgb(0,0,40)" << QStringList({ "black", "dark blue", "red", "orange", "yellow" });
        // Channels past a byte count by their low byte, as the grid shows them.
        QTest::newRow("#FFFF00") << "#ffff00" << QStringList({ "yellow", "orange", "red", "dark blue", "black" });
        QTest::newRow("a name, not a colour") << "#red" << QStringList();
        QTest::newRow("r,g,b") << "255,128,0" << QStringList({ "orange", "red", "yellow", "dark blue", "black" });
        QTest::newRow("hsl()") << "hsl(240 100% 15%)" << QStringList({ "dark blue", "black", "red", "orange", "yellow" });
        // A colour's name is a name to look for, as any word: no row's name ends so.
        QTest::newRow("a colour's name") << "navy" << QStringList();
    }

    void searchByValue()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        Start(true, { "red|255|0|0|", "orange|255|130|0|", "yellow|255|255|256|", "black|0|0|0|", "dark blue|0|0|128|" });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
        QVERIFY(Browse([&](TfrmViewColor* view) {
            view->edtKeyword->setText(keyword);
            view->bsSkinButton3->click();
            QCOMPARE(Names(view), names);
            if (!names.isEmpty())
                QCOMPARE(view->dbgColors->currentIndex().row(), 0);
            view->bsSkinButton4->click(); // 全部: by number again
            QCOMPARE(Names(view), QStringList({ "red", "orange", "yellow", "black", "dark blue" }));
            view->bsSkinButton2->click(); // 取消
        }));
        QVERIFY(errors.isEmpty());
    }

    void search()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        QFETCH(int, loaded);
        Start(true, { "AA|1|1|1|", "AB|2|2|2|", "BA|3|3|3|", "Tom's red|4|4|4|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            view->edtKeyword->setText(keyword);
            view->bsSkinButton3->click();
            QCOMPARE(Names(view), names);
            view->bsSkinButton4->click(); // 全部
            QCOMPARE(Names(view).size(), 4);
            view->bsSkinButton3->click();
            // Enter in the search box loads, it does not search.
            QTest::keyClick(view->edtKeyword, Qt::Key_Return);
        }));
        QVERIFY(errors.isEmpty());
        QCOMPARE(CurrentColor, Rgb(loaded, loaded, loaded));
    }

    void loadKeepsTheLowByte_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("blue");
        QTest::newRow("300") << "big|0|0|300|" << 44;
        QTest::newRow("-1") << "negative|0|0|-1|" << 255;
    }

    void loadKeepsTheLowByte()
    {
        QFETCH(QString, row);
        QFETCH(int, blue);
        Start(true, { row });
        QVERIFY(Browse([](TfrmViewColor* view) { view->bsSkinButton1->click(); }));
        QCOMPARE(CurrentColor, Rgb(0, 0, blue));
        QCOMPARE(w->lblColor->palette().color(QPalette::Window), QColor(0, 0, blue));
    }

    void emptyListLoadsBlack()
    {
        Start();
        QVERIFY(Browse([](TfrmViewColor* view) {
            QCOMPARE(view->adoqLib->rowCount(), 0);
            for (auto button : { TfrmViewColor::nbFirst, TfrmViewColor::nbNext, TfrmViewColor::nbDelete })
                QVERIFY(!view->NavigatorButton(button)->isEnabled());
            QVERIFY(view->NavigatorButton(TfrmViewColor::nbInsert)->isEnabled());
            view->bsSkinButton1->click();
        }));
        QCOMPARE(CurrentColor, Rgb(0, 0, 0));
        QCOMPARE(w->edtHC->text(), QStringLiteral("#000000"));
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << "button";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("frame close") << "frame";
    }

    void cancelChangesNothing()
    {
        QFETCH(QString, how);
        Start(true, { "red|255|0|0|" });
        SetColour(Rgb(1, 2, 3));
        QVERIFY(Browse([&](TfrmViewColor* view) {
            if (how == QLatin1String("button"))
                view->bsSkinButton2->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(view->dbgColors, Qt::Key_Escape);
            else
                view->CloseButton()->click();
        }));
        QCOMPARE(CurrentColor, Rgb(1, 2, 3));
        QCOMPARE(w->edtHC->text(), QStringLiteral("#010203"));
    }

    // An edit is written when the row is left; the unwritten edit of the current row is
    // what "确定" loads.
    void editInTheGrid()
    {
        Start(true, { "one|10|10|10|", "two|20|20|20|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            TColorsModel* model = view->adoqLib;
            QVERIFY(!(model->flags(Cell(view, 0, TColorsModel::ID)) & Qt::ItemIsEditable));
            model->setData(Cell(view, 0, TColorsModel::GVal), 99);
            QVERIFY(view->Editing());
            view->dbgColors->setCurrentIndex(Cell(view, 1, TColorsModel::GVal)); // leaves the row: written
            QVERIFY(!view->Editing());
            model->setData(Cell(view, 1, TColorsModel::BVal), 300);
            view->bsSkinButton1->click(); // not written, but loaded
        }));
        QCOMPARE(folder->Rows(), QStringList({ "one|10|99|10|", "two|20|20|20|" }));
        QCOMPARE(CurrentColor, Rgb(20, 20, 44));
    }

    void refusedRowStaysInEditing()
    {
        Start(true, { "one|10|10|10|", "two|20|20|20|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            view->adoqLib->setData(Cell(view, 0, TColorsModel::RVal), 300); // the field takes it, the store not
            view->dbgColors->setCurrentIndex(Cell(view, 1, TColorsModel::RVal));
            QTRY_COMPARE(errors.size(), 1);
            QTRY_COMPARE(view->dbgColors->currentIndex().row(), 0);
            QVERIFY(view->Editing());
            QCOMPARE(Cell(view, 0, TColorsModel::RVal).data().toInt(), 300);
            // Esc with nothing typed drops the row's changes.
            QTest::keyClick(view->dbgColors, Qt::Key_Escape);
            QVERIFY(!view->Editing());
            QVERIFY(view->isVisible());
            view->bsSkinButton2->click();
        }));
        QCOMPARE(folder->Rows(), QStringList({ "one|10|10|10|", "two|20|20|20|" }));
        // Said in Chinese with the field, its range and the value; the store's text after.
        QVERIFY2(errors[0].startsWith(QStringLiteral("无法保存：红的值须是 0 到 255 之间的整数，不能是“300”。"))
                && errors[0].contains(QLatin1String("CHECK constraint failed")),
            qPrintable(errors[0]));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ctrlDelete");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("取消 keeps, navigator") << 2 << false << QStringList({ "one|1|1|1|", "two|2|2|2|" });
        QTest::newRow("确定 deletes, navigator") << 1 << false << QStringList({ "two|2|2|2|" });
        QTest::newRow("确定 deletes, Ctrl+Delete") << 1 << true << QStringList({ "two|2|2|2|" });
    }

    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, ctrlDelete);
        QFETCH(QStringList, left);
        messageAnswer = answer;
        Start(true, { "one|1|1|1|", "two|2|2|2|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            if (ctrlDelete)
                QTest::keyClick(view->dbgColors, Qt::Key_Delete, Qt::ControlModifier);
            else
                view->NavigatorButton(TfrmViewColor::nbDelete)->click();
            QCOMPARE(view->adoqLib->rowCount(), left.size());
            view->bsSkinButton2->click();
        }));
        QCOMPARE(messages, QStringList({ "要删除这条记录吗?" }));
        QCOMPARE(folder->Rows(), left);
    }

    void insertedRow()
    {
        Start(true, { "one|1|1|1|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            QVERIFY(MakeActive(view)); // the offscreen platform leaves the owner active
            view->dbgColors->setFocus();
            QTest::keyClick(view->dbgColors, Qt::Key_Insert);
            QCOMPARE(view->adoqLib->rowCount(), 2);
            QCOMPARE(view->dbgColors->currentIndex().row(), 0); // before the current row
            view->bsSkinButton1->setFocus(); // left untouched: dropped
            QCOMPARE(view->adoqLib->rowCount(), 1);

            view->NavigatorButton(TfrmViewColor::nbInsert)->click();
            TColorsModel* model = view->adoqLib;
            model->setData(Cell(view, 0, TColorsModel::Name), QStringLiteral("new"));
            model->setData(Cell(view, 0, TColorsModel::RVal), 7);
            view->NavigatorButton(TfrmViewColor::nbPost)->click();
            QVERIFY(!view->Editing());
            // Shown as stored, with its number, where the user put it, and still current.
            QCOMPARE(Cell(view, 0, TColorsModel::ID).data().toInt(), 2);
            QCOMPARE(Names(view), QStringList({ "new", "one" }));
            QCOMPARE(view->dbgColors->currentIndex().row(), 0);
            QTest::qWait(20);
            QCOMPARE(Names(view), QStringList({ "new", "one" }));
            QCOMPARE(errors, QStringList());
            view->bsSkinButton2->click();
        }));
        QCOMPARE(folder->Rows(), QStringList({ "one|1|1|1|", "new|7|NULL|NULL|NULL" }));
    }

    // A focused button takes Enter and Space; Enter elsewhere is the default button.
    void saveDialogKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("saved");
        QTest::newRow("取消, Enter") << "btnCancel" << int(Qt::Key_Return) << false;
        QTest::newRow("取消, Space") << "btnCancel" << int(Qt::Key_Space) << false;
        QTest::newRow("确定, Space") << "btnOK" << int(Qt::Key_Space) << true;
        QTest::newRow("确定, Enter") << "btnOK" << int(Qt::Key_Return) << true;
        QTest::newRow("name, Enter") << "edtName" << int(Qt::Key_Return) << true;
    }

    void saveDialogKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, saved);
        Start();
        QVERIFY(Save([&](TfrmSaveInfo* dialog) {
            QVERIFY(MakeActive(dialog));
            dialog->findChild<QWidget*>(focus)->setFocus();
            Key(Qt::Key(key));
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(folder->Rows().size(), saved ? 1 : 0);
    }

    void browserKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("取消, Enter") << "取消" << int(Qt::Key_Return) << "cancelled";
        QTest::newRow("取消, Space") << "取消" << int(Qt::Key_Space) << "cancelled";
        QTest::newRow("查找, Enter") << "查找" << int(Qt::Key_Return) << "searched";
        QTest::newRow("查找, Space") << "查找" << int(Qt::Key_Space) << "searched";
        QTest::newRow("确定, Enter") << "确定" << int(Qt::Key_Return) << "loaded";
        QTest::newRow("search box, Enter: 确定") << "edtKeyword" << int(Qt::Key_Return) << "loaded";
        QTest::newRow("grid, Enter: 确定") << "dbgColors" << int(Qt::Key_Return) << "loaded";
        QTest::newRow("查找, Esc: 取消") << "查找" << int(Qt::Key_Escape) << "cancelled";
    }

    void browserKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        Start(true, { "AA|1|1|1|", "AB|2|2|2|" });
        SetColour(Rgb(9, 9, 9));
        QVERIFY(Browse([&](TfrmViewColor* view) {
            QVERIFY(MakeActive(view));
            view->edtKeyword->setText(QStringLiteral("B"));
            QWidget* target = view->findChild<QWidget*>(focus);
            for (QPushButton* button : view->findChildren<QPushButton*>()) {
                if (button->text() == focus)
                    target = button;
            }
            target->setFocus();
            Key(Qt::Key(key));
            QCOMPARE(view->isVisible(), outcome == QLatin1String("searched"));
            if (outcome == QLatin1String("searched")) {
                QCOMPARE(Names(view), QStringList({ "AB" }));
                view->bsSkinButton2->click();
            }
        }));
        QCOMPARE(CurrentColor, outcome == QLatin1String("loaded") ? Rgb(1, 1, 1) : Rgb(9, 9, 9));
    }

    // Leaving a new row the user gave no value drops it, whichever way the cursor goes;
    // what is typed next lands in the row the cursor went to.
    void newRowIsNeverHeld_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("Down") << "down" << QStringList({ "QQ|1|1|1|", "b|2|2|2|" });
        QTest::newRow("navigator's next") << "next" << QStringList({ "QQ|1|1|1|", "b|2|2|2|" });
        QTest::newRow("click on another row") << "click" << QStringList({ "a|1|1|1|", "QQ|2|2|2|" });
    }

    void newRowIsNeverHeld()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, stored);
        Start(true, { "a|1|1|1|", "b|2|2|2|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            FocusCell(view, 0, TColorsModel::Name);
            Key(Qt::Key_Insert);
            QCOMPARE(view->adoqLib->rowCount(), 3);
            if (how == QLatin1String("down"))
                Key(Qt::Key_Down);
            else if (how == QLatin1String("next"))
                view->NavigatorButton(TfrmViewColor::nbNext)->click();
            else
                QTest::mouseClick(view->dbgColors->viewport(), Qt::LeftButton, {},
                    view->dbgColors->visualRect(Cell(view, 2, TColorsModel::Name)).center());
            QTRY_COMPARE(view->adoqLib->rowCount(), 2);
            QTest::qWait(10);
            QCOMPARE(view->adoqLib->rowCount(), 2);
            QVERIFY(!view->Editing());
            Keys(QStringLiteral("QQ"));
            Commit(view);
            view->NavigatorButton(TfrmViewColor::nbPost)->click();
            QTRY_COMPARE(NavigatorStates(view).mid(TfrmViewColor::nbEdit, 3), QStringLiteral("100"));
            view->bsSkinButton2->click();
        }));
        QCOMPARE(folder->Rows(), stored);
        QCOMPARE(errors, QStringList());
    }

    // Esc in a cell editor drops what is typed there; Esc with no editor open drops the
    // row's changes. The navigator follows at once.
    void escapeInTheGrid()
    {
        Start(true, { "one|10|10|10|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            FocusCell(view, 0, TColorsModel::Name);
            Key(Qt::Key_F2);
            QVERIFY(view->dbgColors->CellEditing());
            QTRY_COMPARE(NavigatorStates(view).mid(TfrmViewColor::nbEdit, 3), QStringLiteral("011"));
            Key(Qt::Key_End);
            Keys(QStringLiteral("x"));
            Key(Qt::Key_Tab); // written into the row, on to 红
            QCOMPARE(Cell(view, 0, TColorsModel::Name).data().toString(), QStringLiteral("onex"));
            Keys(QStringLiteral("5"));
            QVERIFY(view->dbgColors->CellEditing());
            Key(Qt::Key_Escape); // the 5 goes, the name stays
            QVERIFY(!view->dbgColors->CellEditing());
            QCOMPARE(Cell(view, 0, TColorsModel::RVal).data().toInt(), 10);
            QCOMPARE(Cell(view, 0, TColorsModel::Name).data().toString(), QStringLiteral("onex"));
            QTRY_COMPARE(NavigatorStates(view).mid(TfrmViewColor::nbEdit, 3), QStringLiteral("011"));
            Key(Qt::Key_Escape); // nothing typed: the row's changes go
            QCOMPARE(Cell(view, 0, TColorsModel::Name).data().toString(), QStringLiteral("one"));
            QVERIFY(view->isVisible());
            QTRY_COMPARE(NavigatorStates(view).mid(TfrmViewColor::nbEdit, 3), QStringLiteral("100"));

            // A new row: the first Esc drops the typed text, the second the row.
            Key(Qt::Key_Insert);
            Keys(QStringLiteral("x"));
            Key(Qt::Key_Escape);
            QCOMPARE(view->adoqLib->rowCount(), 2);
            Key(Qt::Key_Escape);
            QCOMPARE(view->adoqLib->rowCount(), 1);
            QTRY_COMPARE(NavigatorStates(view).mid(TfrmViewColor::nbEdit, 3), QStringLiteral("100"));

            // Post on a new row without a value drops it; the navigator is back to browsing.
            view->NavigatorButton(TfrmViewColor::nbInsert)->click();
            QCOMPARE(NavigatorStates(view).mid(TfrmViewColor::nbEdit, 3), QStringLiteral("011"));
            view->NavigatorButton(TfrmViewColor::nbPost)->click();
            QCOMPARE(view->adoqLib->rowCount(), 1);
            QCOMPARE(NavigatorStates(view).mid(TfrmViewColor::nbEdit, 3), QStringLiteral("100"));
            view->bsSkinButton2->click();
        }));
        QCOMPARE(folder->Rows(), QStringList({ "one|10|10|10|" }));
    }

    // Names and comments count characters: an emoji at the 20th place of a name fits,
    // one at the 21st is refused whole (no half of it is kept), in the save dialog and
    // in the grid; what is stored is whole characters, valid UTF-8.
    void limitsCountCharacters()
    {
        // Typed as a keyboard with an input method sends them: one key a character.
        const auto Type = [](QWidget* target, const QString& text) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, length));
                QApplication::sendEvent(target, &press);
                i += length - 1;
            }
        };
        const QString emoji = QStringLiteral("\U0001F3A8"); // 🎨, two UTF-16 units
        const QString nineteen(19, QLatin1Char('n'));
        Start();
        QVERIFY(Save([&](TfrmSaveInfo* dialog) {
            dialog->edtName->selectAll();
            Type(dialog->edtName, nineteen + emoji + QStringLiteral("x"));
            QCOMPARE(dialog->edtName->text(), nineteen + emoji);
            dialog->edtName->setText(QString(20, QLatin1Char('n')));
            Type(dialog->edtName, emoji);
            QCOMPARE(dialog->edtName->text(), QString(20, QLatin1Char('n')));
            dialog->edtName->setText(nineteen + emoji);
            dialog->memComment->setFocus();
            Type(dialog->memComment, QString(48, QLatin1Char('c')) + emoji + emoji + emoji);
            QCOMPARE(dialog->Comment(), QString(48, QLatin1Char('c')) + emoji + emoji);
            dialog->btnOK->click();
        }));
        QSqlQuery stored(ConnectedStore());
        QVERIFY(stored.exec(QStringLiteral("SELECT CAST(Name AS BLOB), CAST(Comment AS BLOB) FROM Colors")) && stored.next());
        QCOMPARE(stored.value(0).toByteArray(), (nineteen + emoji).toUtf8());
        QCOMPARE(stored.value(1).toByteArray(), (QString(48, QLatin1Char('c')) + emoji + emoji).toUtf8());

        // The grid's editor: the same count. A name of 20 characters with an emoji in
        // it (21 UTF-16 units) shows whole, and takes no more.
        const QString twenty = QString(18, QLatin1Char('m')) + emoji + QStringLiteral("x");
        QVERIFY(QSqlQuery(ConnectedStore()).exec(QStringLiteral("UPDATE Colors SET Name = '%1'").arg(twenty)));
        QVERIFY(Browse([&](TfrmViewColor* view) {
            FocusCell(view, 0, TColorsModel::Name);
            Key(Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            QCOMPARE(editor->text(), twenty);
            editor->end(false);
            Type(editor, QStringLiteral("y"));
            QCOMPARE(editor->text(), twenty);
            Key(Qt::Key_Escape);
            FocusCell(view, 0, TColorsModel::Comment);
            Key(Qt::Key_F2);
            editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            editor->setText(QString(49, QLatin1Char('k')));
            editor->setModified(true);
            editor->end(false);
            Type(editor, emoji + emoji);
            QCOMPARE(editor->text(), QString(49, QLatin1Char('k')) + emoji);
            Key(Qt::Key_Tab);
            QTRY_VERIFY(view->NavigatorButton(TfrmViewColor::nbPost)->isEnabled());
            view->NavigatorButton(TfrmViewColor::nbPost)->click();
            view->bsSkinButton2->click();
        }));
        QVERIFY(stored.exec(QStringLiteral("SELECT CAST(Comment AS BLOB) FROM Colors")) && stored.next());
        QCOMPARE(stored.value(0).toByteArray(), (QString(49, QLatin1Char('k')) + emoji).toUtf8());
    }

    // The numeric cells take 0..255, what the store keeps, and refuse with the editors'
    // beep anything else (a number past it, a letter, a minus); the typed text stays as
    // it was before the refused key.
    void numberCellsRefuse()
    {
        Start(true, { "one|10|10|10|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            for (const auto column : { TColorsModel::RVal, TColorsModel::GVal, TColorsModel::BVal }) {
                FocusCell(view, 0, column);
                Key(Qt::Key_F2);
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(editor);
                QSignalSpy refused(editor, &QLineEdit::inputRejected);
                editor->selectAll();
                Keys(QStringLiteral("300"));
                QCOMPARE(editor->text(), QStringLiteral("30"));
                Keys(QStringLiteral("a"));
                QCOMPARE(editor->text(), QStringLiteral("30"));
                editor->selectAll();
                Keys(QStringLiteral("-"));
                QCOMPARE(editor->text(), QStringLiteral("30"));
                QCOMPARE(refused.size(), 3);
                editor->selectAll();
                Keys(QStringLiteral("255"));
                QCOMPARE(refused.size(), 3);
                Key(Qt::Key_Tab);
                QCOMPARE(Cell(view, 0, column).data().toInt(), 255);
            }
            QTRY_VERIFY(view->NavigatorButton(TfrmViewColor::nbPost)->isEnabled());
            view->NavigatorButton(TfrmViewColor::nbPost)->click();
            view->bsSkinButton2->click();
        }));
        QCOMPARE(folder->Rows(), QStringList({ "one|255|255|255|" }));
        QCOMPARE(errors, QStringList());
    }

    // A cell opened and left with Enter but not changed is not written: another
    // program's over-long name or text in a number column stays as it is.
    void unchangedCellIsNotWritten()
    {
        Start(true, { "x|1|1|1|", "y|2|2|2|" });
        QSqlQuery store(ConnectedStore());
        QVERIFY(store.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
        QVERIFY(store.exec(QStringLiteral("UPDATE Colors SET Name = 'abcdefghijklmnopqrstuvwxy', GVal = 'seven' WHERE ID = 1")));
        QVERIFY(store.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF")));
        QVERIFY(Browse([&](TfrmViewColor* view) {
            for (const auto column : { TColorsModel::Name, TColorsModel::GVal }) {
                FocusCell(view, 0, column);
                Key(Qt::Key_F2);
                Commit(view);
                QVERIFY(!view->Editing());
            }
            Key(Qt::Key_Down);
            view->bsSkinButton2->click();
        }));
        QVERIFY(store.exec(QStringLiteral("SELECT length(Name), typeof(GVal) FROM Colors WHERE ID = 1")) && store.next());
        QCOMPARE(store.value(0).toInt(), 25);
        QCOMPARE(store.value(1).toString(), QStringLiteral("text"));
        QCOMPARE(errors, QStringList());
    }

    // The list is a snapshot: a written row stays where it is, also when it no longer
    // matches the search, until the list is read again.
    void writtenRowStaysInPlace()
    {
        Start(true, { "AA|1|1|1|", "BA|2|2|2|", "CC|3|3|3|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            view->edtKeyword->setText(QStringLiteral("A"));
            view->bsSkinButton3->click();
            QCOMPARE(Names(view), QStringList({ "AA", "BA" }));
            FocusCell(view, 1, TColorsModel::Name);
            Key(Qt::Key_F2);
            qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
            Keys(QStringLiteral("BB"));
            Commit(view);
            Key(Qt::Key_Up); // written
            QVERIFY(!view->Editing());
            QTest::qWait(10);
            QCOMPARE(Names(view), QStringList({ "AA", "BB" }));
            view->bsSkinButton3->click(); // read again
            QCOMPARE(Names(view), QStringList({ "AA" }));
            view->bsSkinButton2->click();
        }));
        QCOMPARE(folder->Rows(), QStringList({ "AA|1|1|1|", "BB|2|2|2|", "CC|3|3|3|" }));
    }

    // Refresh comes back to the same row, also past the rows read at first.
    void refreshKeepsTheRow()
    {
        QStringList rows;
        for (int i = 1; i <= 300; ++i)
            rows << QStringLiteral("n%1|1|1|1|").arg(i);
        Start(true, rows);
        QVERIFY(Browse([&](TfrmViewColor* view) {
            view->NavigatorButton(TfrmViewColor::nbLast)->click();
            QCOMPARE(view->dbgColors->currentIndex().row(), 299);
            view->NavigatorButton(TfrmViewColor::nbRefresh)->click();
            QCOMPARE(view->dbgColors->currentIndex().row(), 299);
            QCOMPARE(Cell(view, 299, TColorsModel::ID).data().toInt(), 300);
            view->bsSkinButton2->click();
        }));
    }

    // Another program holding the store locked: the store's own message, once.
    void lockedStore()
    {
        Start(true, { "a|1|1|1|", "b|2|2|2|" });
        {
            QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            locker.setDatabaseName(folder->Path());
            QVERIFY(locker.open());
            QSqlQuery lock(locker);
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(!Browse([](TfrmViewColor*) {}));
            QCOMPARE(errors.size(), 1); // the store's reason, not Qt's "Unable to find table"
            QVERIFY2(errors[0].startsWith(QLatin1String("database is locked")), qPrintable(errors[0]));
            errors.clear();
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));

            // A grid edit pending when the lock comes: one failure, one box.
            QVERIFY(Browse([&](TfrmViewColor* view) {
                FocusCell(view, 0, TColorsModel::Name);
                view->adoqLib->setData(Cell(view, 0, TColorsModel::Name), QStringLiteral("c"));
                QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
                Key(Qt::Key_Down);
                QTRY_COMPARE(errors.size(), 1);
                QTest::qWait(50);
                QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
                Key(Qt::Key_Escape);
                view->bsSkinButton2->click();
            }));
            QCOMPARE(errors.size(), 1);
            QVERIFY(errors[0].contains(QLatin1String("database is locked")));
            locker.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    }

    void navigatorFollowsTheRow()
    {
        Start(true, { "a|1|1|1|", "b|2|2|2|", "c|3|3|3|" });
        QVERIFY(Browse([&](TfrmViewColor* view) {
            const auto enabled = [&] {
                QString states;
                for (int i = TfrmViewColor::nbFirst; i <= TfrmViewColor::nbRefresh; ++i)
                    states += view->NavigatorButton(TfrmViewColor::TNavigateBtn(i))->isEnabled() ? QLatin1Char('1')
                                                                                                 : QLatin1Char('0');
                return states;
            };
            QCOMPARE(view->NavigatorButton(TfrmViewColor::nbFirst)->toolTip(), QStringLiteral("FirstRecord"));
            QCOMPARE(enabled(), QStringLiteral("0011111001"));
            view->NavigatorButton(TfrmViewColor::nbLast)->click();
            QCOMPARE(view->dbgColors->currentIndex().row(), 2);
            QCOMPARE(enabled(), QStringLiteral("1100111001"));
            view->NavigatorButton(TfrmViewColor::nbPrior)->click();
            QCOMPARE(enabled(), QStringLiteral("1111111001"));
            view->adoqLib->setData(Cell(view, 1, TColorsModel::Name), QStringLiteral("bb"));
            QTRY_COMPARE(enabled(), QStringLiteral("1111110111"));
            view->NavigatorButton(TfrmViewColor::nbCancel)->click();
            QCOMPARE(Cell(view, 1, TColorsModel::Name).data().toString(), QStringLiteral("b"));

            // The table gone from under the list: it closes, everything is disabled,
            // and "确定" loads black; "全部" opens it again once the table is back.
            QSqlQuery(ConnectedStore()).exec(QStringLiteral("ALTER TABLE Colors RENAME TO Gone"));
            QTest::mouseClick(view->bsSkinButton4, Qt::LeftButton);
            QCOMPARE(errors.size(), 1);
            QVERIFY(errors[0].contains(QLatin1String("colors")));
            QVERIFY(!view->ListOpen());
            QCOMPARE(view->adoqLib->rowCount(), 0);
            QCOMPARE(enabled(), QStringLiteral("0000000000"));
            QSqlQuery(ConnectedStore()).exec(QStringLiteral("ALTER TABLE Gone RENAME TO Colors"));
            QTest::mouseClick(view->bsSkinButton4, Qt::LeftButton);
            QVERIFY(view->ListOpen());
            view->bsSkinButton1->click();
        }));
        QCOMPARE(CurrentColor, Rgb(1, 1, 1));
    }

    // Palettes from the browser: the grid's right-click menu and the system menu; Qt's
    // own file dialog, opened where the last palette went; the listed rows out, a file
    // in, the first added row current.
    void palettesThroughTheBrowser()
    {
        Start(true, { "red|255|0|0|warm", "dark red|139|0|0|", "sky|0|128|255|" });
        QTemporaryDir files;
        QFile in(files.filePath(QStringLiteral("in.gpl")));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("GIMP Palette\n# from elsewhere\n255 0 0\tred\n0 255 0\tgreen\n1 2 3\tnew\n");
        in.close();
        // Answers the next file dialog with this file; the folder it opened on comes back.
        const auto answer = [](const QString& file) {
            auto* startedIn = new QString;
            auto* poll = new QTimer;
            connect(poll, &QTimer::timeout, poll, [poll, file, startedIn] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    qWarning() << "the file dialog said:" << box->text();
                    box->done(QMessageBox::Ok);
                }
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                poll->stop();
                poll->deleteLater();
                if (!dialog)
                    return;
                *startedIn = dialog->directory().absolutePath();
                QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
                // Typed into its name field, as a user would (selectFile leaves a focused
                // field alone), then its 保存 or 打开.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(file);
                QMetaObject::invokeMethod(dialog, "accept");
                if (dialog->isVisible()) {
                    qWarning("the file dialog stays open");
                    dialog->reject();
                }
            });
            // Once the dialog is up: the first event after the action opened it.
            poll->start(0);
            return std::unique_ptr<QString>(startedIn);
        };
        QVERIFY(Browse([&](TfrmViewColor* view) {
            QVERIFY(view->SystemMenu()->actions().contains(view->actExportPalette));
            QVERIFY(view->SystemMenu()->actions().contains(view->actImportPalette));
            QCOMPARE(view->actExportPalette->text(), QStringLiteral("导出调色板…"));
            QCOMPARE(view->actImportPalette->text(), QStringLiteral("导入调色板…"));
            QCOMPARE(view->dbgColors->contextMenuPolicy(), Qt::CustomContextMenu);

            // A search narrows what goes out; a name without a suffix gets .gpl.
            view->edtKeyword->setText(QStringLiteral("red"));
            view->bsSkinButton3->click();
            std::unique_ptr<QString> opened = answer(files.filePath(QStringLiteral("reds")));
            view->actExportPalette->trigger();
            QCOMPARE(messages.value(0), QStringLiteral("已导出 2 个颜色到 %1").arg(files.filePath(QStringLiteral("reds.gpl"))));
            QFile reds(files.filePath(QStringLiteral("reds.gpl")));
            QVERIFY(reds.open(QIODevice::ReadOnly));
            const QByteArray written = reds.readAll();
            QVERIFY(written.contains("255   0   0\tred\n139   0   0\tdark red\n"));
            QVERIFY(!written.contains("sky"));

            // The next dialog opens where that one ended.
            opened = answer(in.fileName());
            view->actImportPalette->trigger();
            QCOMPARE(*opened, files.path());
            QCOMPARE(messages.value(1),
                QStringLiteral("从 %1 读到 3 个颜色，导入 2 个，跳过 1 个（库中已有同名同色的）").arg(in.fileName()));
            QCOMPARE(Names(view), QStringList({ "red", "dark red", "sky", "green", "new" }));
            QCOMPARE(view->dbgColors->currentIndex().row(), 3);
            view->bsSkinButton1->click(); // 确定 takes the row made current
        }));
        QCOMPARE(CurrentColor, Rgb(0, 255, 0));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
    }
};

int main(int argc, char** argv)
{
    TintoraApplication app(argc, argv);
    tst_Library test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Library.moc"
