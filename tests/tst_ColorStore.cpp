/*
 * Exercises the colour library. The tests cover the TdmMain data module connecting to a store in a
 * StoreFolder, the ColorStore commands (ColorSaved, InsertColor, DefaultName, the search keyword
 * and filter, RefusalText) and TextLimit's counting and cutting of characters. Messages meant for
 * the user are caught through SetErrorSink into errors, which init clears before each test. A test
 * that needs the store constructs its StoreFolder first and then dmMain, and cleanup deletes
 * dmMain after every test. StoreFolder::Rows lists the table as "name|r|g|b|comment", writing NULL
 * for null values.
 */
#include "StoreFolder.h"
#include "core/Errors.h"
#include "core/TintoraApplication.h"
#include "library/ColorStore.h"
#include "library/TextLimit.h"
#include "library/dm.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringDecoder>
#include <QTest>

using namespace ColorStore;

class tst_ColorStore : public QObject {
    Q_OBJECT

    QStringList errors;
    // Deleted in cleanup, so a test that stops early at a failed check still releases the module.
    TdmMain* dmMain = nullptr; // the data module of the test under way

    // Its connection, as the library's commands take it.
    QSqlDatabase ConnectedStore() const
    {
        if (!dmMain)
            throw EStoreError(QStringLiteral("The colour library is not available"));
        // With a module present but no library open, this call throws EStoreError itself, as
        // missingStoreThenPlaced expects.
        return dmMain->Connected();
    }

    static TRGBColor Rgb(int r, int g, int b) { return { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) }; }

    // The names the browser's search lists for a keyword.
    QStringList Search(const QString& keyword) const
    {
        const QSqlDatabase db = ConnectedStore();
        SetSearchKeyword(db, keyword);
        QSqlTableModel model(nullptr, db);
        model.setTable(QStringLiteral("colors"));
        model.setFilter(SearchFilter());
        if (!model.select())
            return { QStringLiteral("failed: ") + model.lastError().text() };
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.record(row).value(QStringLiteral("name")).toString();
        return names;
    }

private slots:
    void initTestCase()
    {
        // The sink replaces the message box, so the tests can count and read the messages.
        TintoraApplication::SetErrorSink([this](const QString& text) { errors << text; });
    }

    void init() { errors.clear(); }

    void cleanup()
    {
        delete dmMain;
        dmMain = nullptr;
    }

    void defaultName_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("name");
        QTest::newRow("white") << 255 << 255 << 255 << "FFFFFF";
        // Each channel is written as two upper-case hex digits with a blank in place of a leading
        // zero. For example, 0,128,255 gives " 0" + "80" + "FF" = " 080FF".
        QTest::newRow("black: blanks, never zeros") << 0 << 0 << 0 << " 0 0 0";
        QTest::newRow("sky") << 0 << 128 << 255 << " 080FF";
        QTest::newRow("single digits") << 10 << 11 << 12 << " A B C";
        QTest::newRow("mixed") << 171 << 5 << 240 << "AB 5F0";
    }

    void defaultName()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(QString, name);
        QCOMPARE(DefaultName(Rgb(r, g, b)), name);
    }

    void memoLinesJoinWithCrLf()
    {
        // A lone \n becomes \r\n, and an existing \r\n is not doubled.
        QCOMPARE(TextLimit::MemoText(QStringLiteral("one\ntwo\n")), QStringLiteral("one\r\ntwo\r\n"));
        QCOMPARE(TextLimit::MemoText(QStringLiteral("one\r\ntwo")), QStringLiteral("one\r\ntwo"));
    }

    void connectsAtCreation()
    {
        StoreFolder folder;
        dmMain = new TdmMain;
        QVERIFY(errors.isEmpty());
        QVERIFY(dmMain->IsConnected());
    }

    // No library at start: one error, the module stays, and a library placed later
    // is found by the next operation. Nothing is ever created.
    void missingStoreThenPlaced()
    {
        // false leaves the folder without a library file.
        StoreFolder folder(false);
        dmMain = new TdmMain;
        QCOMPARE(errors.size(), 1);
        QVERIFY(!dmMain->IsConnected());
        QVERIFY_THROWS_EXCEPTION(EStoreError, (void)ConnectedStore());
        // A failed open must not create the file.
        QVERIFY(!QFile::exists(folder.Path()));
        // The box names the file it tried.
        QVERIFY2(errors[0].startsWith(
                     QStringLiteral("无法打开颜色库 ") + QFileInfo(folder.Path()).absoluteFilePath() + QStringLiteral("：")),
            qPrintable(errors[0]));

        // Once the library is placed, the next command connects by itself.
        folder.PlaceStore();
        QVERIFY(!ColorSaved(ConnectedStore(), Rgb(1, 2, 3)));
        QVERIFY(dmMain->IsConnected());
    }

    void notALibrary()
    {
        StoreFolder folder(false);
        // 4096 bytes of text that is not a SQLite database.
        QFile junk(folder.Path());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        dmMain = new TdmMain;
        QCOMPARE(errors.size(), 1);
        QVERIFY(!dmMain->IsConnected());
        QVERIFY2(errors[0].contains(QFileInfo(folder.Path()).absoluteFilePath()), qPrintable(errors[0]));
    }

    void saveAndFindAgain()
    {
        StoreFolder folder;
        dmMain = new TdmMain;
        const QSqlDatabase db = ConnectedStore();
        QVERIFY(!ColorSaved(db, Rgb(0, 128, 255)));
        // A quote and a CRLF in the text go into the store unchanged.
        InsertColor(db, QStringLiteral("Tom's red"), Rgb(0, 128, 255), QStringLiteral("it's\r\ntwo lines"));
        QVERIFY(ColorSaved(db, Rgb(0, 128, 255)));
        QVERIFY(!ColorSaved(db, Rgb(0, 128, 254))); // all three channels count
        // Empty texts are stored as empty strings, not NULL, and the same name may be saved twice.
        InsertColor(db, QString(), Rgb(1, 2, 3), QString());
        InsertColor(db, QStringLiteral("Tom's red"), Rgb(9, 9, 9), QStringLiteral("x"));
        QCOMPARE(folder.Rows(), QStringList({ "Tom's red|0|128|255|it's\r\ntwo lines", "|1|2|3|", "Tom's red|9|9|9|x" }));
    }

    // The store refuses what does not fit its columns and keeps the table as it was.
    void storeLimits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        QTest::newRow("name of 21") << QString(21, QLatin1Char('n')) << QString();
        QTest::newRow("comment of 51") << QString() << QString(51, QLatin1Char('c'));
    }

    void storeLimits()
    {
        QFETCH(QString, name);
        QFETCH(QString, comment);
        StoreFolder folder;
        dmMain = new TdmMain;
        // One character over either limit is refused with EStoreError, and nothing is written.
        QVERIFY_THROWS_EXCEPTION(EStoreError, InsertColor(ConnectedStore(), name, Rgb(1, 1, 1), comment));
        QVERIFY(folder.Rows().isEmpty());
        InsertColor(ConnectedStore(), name.left(20), Rgb(1, 1, 1), comment.left(50)); // the limits themselves fit
        QCOMPARE(folder.Rows().size(), 1);
    }

    // Characters as the user counts them, and cuts between whole ones.
    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("cut");
        // This emoji is two UTF-16 units but counts as one character.
        const QString emoji = QStringLiteral("\U0001F3A8");
        const QString flag = QStringLiteral("\U0001F1E8\U0001F1F3"); // two regional letters, one flag
        QTest::newRow("plain") << QStringLiteral("abc") << 3 << 2 << QStringLiteral("ab");
        QTest::newRow("CJK") << QStringLiteral("朱砚色") << 3 << 3 << QStringLiteral("朱砚色");
        QTest::newRow("emoji at the limit") << (QStringLiteral("ab") + emoji) << 3 << 3 << (QStringLiteral("ab") + emoji);
        QTest::newRow("emoji past the limit") << (QStringLiteral("abc") + emoji) << 4 << 3 << QStringLiteral("abc");
        // Code points are counted, so this gives 3. A cut at 2 would split é from its accent, so
        // the cut falls back to "a".
        QTest::newRow("accent kept with its letter") << QStringLiteral("ae\u0301") << 3 << 2 << QStringLiteral("a");
        // The two regional letters count as 2, but a cut at 2 would end inside the flag, so only
        // "a" is kept.
        QTest::newRow("flag kept whole") << (QStringLiteral("a") + flag) << 3 << 2 << QStringLiteral("a");
        QTest::newRow("empty") << QString() << 0 << 0 << QString();
    }

    void characters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(int, limit);
        QFETCH(QString, cut);
        QCOMPARE(TextLimit::CharacterCount(text), count);
        QCOMPARE(TextLimit::CutToCharacters(text, limit), cut);
    }

    // Half a character (a lone surrogate, as a cut by UTF-16 units leaves it) never
    // reaches the store: SQLite would keep it as bytes no UTF-8 reader accepts.
    void halfCharactersAreNotStored()
    {
        StoreFolder folder;
        dmMain = new TdmMain;
        // 0xD83C is a high surrogate with no partner, and the comment below starts with a lone low
        // surrogate.
        const QString half = QStringLiteral("name") + QChar(0xD83C);
        InsertColor(ConnectedStore(), half, Rgb(1, 2, 3), QChar(0xDFA8) + QStringLiteral("x"));
        QSqlQuery back(ConnectedStore());
        // Casting to BLOB reads the stored bytes without any decoding by Qt.
        QVERIFY(back.exec(QStringLiteral("SELECT CAST(Name AS BLOB), CAST(Comment AS BLOB) FROM Colors")) && back.next());
        for (int column : { 0, 1 }) {
            const QByteArray bytes = back.value(column).toByteArray();
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString decoded = utf8(bytes);
            // The bytes must be valid UTF-8, with the half character replaced by U+FFFD.
            QVERIFY2(!utf8.hasError(), bytes.toHex().constData());
            QVERIFY(decoded.contains(QChar::ReplacementCharacter));
        }
    }

    // The store's refusals in the user's words: which field, what it takes, the value.
    void refusalText_data()
    {
        QTest::addColumn<QString>("storeText");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("said");
        // The message names the field, its limit and the value. The store's own text is appended
        // in full-width parentheses, which the test checks with endsWith.
        QTest::newRow("name") << QStringLiteral(
            "CHECK constraint failed: Name IS NULL OR (typeof(Name) = 'text' AND length(Name) <= 20) Unable to fetch row")
                              << QVariant(QStringLiteral("twenty-one characters"))
                              << QStringLiteral("无法保存：名称最多 20 个字符，不能是“twenty-one characters”。");
        QTest::newRow("red") << QStringLiteral(
            "CHECK constraint failed: RVal IS NULL OR (typeof(RVal) = 'integer' AND RVal BETWEEN 0 AND 255)")
                             << QVariant(300) << QStringLiteral("无法保存：红的值须是 0 到 255 之间的整数，不能是“300”。");
        // When the constraint gives no range, the message quotes the full 32-bit integer range.
        QTest::newRow("blue") << QStringLiteral("CHECK constraint failed: BVal IS NULL OR (typeof(BVal) = 'integer')")
                              << QVariant(QStringLiteral("abc"))
                              << QStringLiteral("无法保存：蓝的值须是 -2147483648 到 2147483647 之间的整数，不能是“abc”。");
        // Text that is not a recognised refusal comes back unchanged.
        QTest::newRow("another refusal") << QStringLiteral("database is locked") << QVariant(1) << QString();
    }

    void refusalText()
    {
        QFETCH(QString, storeText);
        QFETCH(QVariant, value);
        QFETCH(QString, said);
        const QString text = RefusalText(storeText, value);
        if (said.isEmpty()) {
            QCOMPARE(text, storeText);
        } else {
            QVERIFY2(text.startsWith(said), qPrintable(text));
            QVERIFY(text.endsWith(QStringLiteral("（") + storeText + QStringLiteral("）")));
        }
    }

    void channelLimits()
    {
        StoreFolder folder;
        dmMain = new TdmMain;
        QSqlQuery query(ConnectedStore());
        // The CHECK constraints refuse 256, −1, 2147483648 and text.
        QVERIFY(!query.exec(QStringLiteral("INSERT INTO colors(RVal) VALUES(256)")));
        QVERIFY(!query.exec(QStringLiteral("INSERT INTO colors(GVal) VALUES(-1)")));
        QVERIFY(!query.exec(QStringLiteral("INSERT INTO colors(BVal) VALUES(2147483648)")));
        QVERIFY(!query.exec(QStringLiteral("INSERT INTO colors(RVal) VALUES('abc')")));
        // The table and column names match in any case. Text '255' is kept as the integer 255, the
        // 32-bit minimum fits, and columns left out stay NULL.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO COLORS(rval, gval, bval) VALUES('255', 0, -2147483648)")));
        QCOMPARE(folder.Rows(), QStringList({ "NULL|255|0|-2147483648|NULL" }));
    }

    void searchByNameEnding_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        // The keyword matches the end of the name, so A finds AA and BA but not AB.
        QTest::newRow("A") << "A" << QStringList({ "AA", "BA" });
        QTest::newRow("whole name") << "AB" << QStringList({ "AB" });
        QTest::newRow("quote") << "'s red" << QStringList({ "Tom's red" });
        // A quoted SQL fragment is matched as text, finds nothing and changes no rows.
        QTest::newRow("no splice") << "x' OR '1'='1" << QStringList();
        QTest::newRow("nothing matches") << "Q" << QStringList();
    }

    void searchByNameEnding()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        StoreFolder folder;
        folder.Add({ "AA|1|1|1|", "AB|2|2|2|", "BA|3|3|3|", "Tom's red|4|4|4|" });
        dmMain = new TdmMain;
        QCOMPARE(Search(keyword), names);
        QCOMPARE(folder.Rows().size(), 4);
    }

    // Random text of every kind in the name, the comment and the search keyword: each
    // insert is stored exactly or refused whole, and every search answers.
    void randomTextIsStoredExactlyOrRefused()
    {
        StoreFolder folder;
        dmMain = new TdmMain;
        const QSqlDatabase db = ConnectedStore();
        // The fixed seed gives the same texts on every run.
        QRandomGenerator random(20261210);
        const auto text = [&](int maxLength) {
            QString s;
            const int length = int(random.bounded(0, maxLength + 1));
            for (int i = 0; i < length; ++i) {
                // Quotes, percent signs, control characters, CJK (valid text only: typing cannot
                // produce half a surrogate pair).
                static const char16_t specials[] = { u'\'', u'"', u'%', u'_', u';', u'\\', u'\n', u'\r', u'\0', u'朱' };
                // One character in four comes from the specials. The rest lie in 0x20..0x2FFE,
                // below the surrogate range, so every string is valid text.
                s += random.bounded(4) == 0 ? QChar(specials[random.bounded(int(std::size(specials)))])
                                            : QChar(char16_t(random.bounded(0x20, 0x2FFF)));
            }
            return s;
        };
        int stored = 0;
        for (int round = 0; round < 300; ++round) {
            const QString name = text(24);
            const QString comment = text(56);
            try {
                InsertColor(db, name, Rgb(round % 256, 7, 9), comment);
                ++stored;
                QSqlQuery back(db);
                // last_insert_rowid reads back the row this insert made.
                back.prepare(QStringLiteral("SELECT Name, Comment FROM Colors WHERE ID = last_insert_rowid()"));
                QVERIFY(back.exec() && back.next());
                QCOMPARE(back.value(0).toString(), name);
                QCOMPARE(back.value(1).toString(), comment);
            } catch (const EStoreError&) {
                // All generated characters are single UTF-16 units, so size() equals the character
                // count, and a refusal is allowed only past 20 or 50.
                QVERIFY(name.size() > 20 || comment.size() > 50);
            }
            SetSearchKeyword(db, text(10));
            QSqlTableModel model(nullptr, db);
            model.setTable(QStringLiteral("Colors"));
            model.setFilter(SearchFilter());
            QVERIFY(model.select());
        }
        // The row count equals the successful inserts, so refused inserts left no rows.
        QCOMPARE(folder.Rows().size(), stored);
        QVERIFY(stored > 0);
    }
};

QTEST_MAIN(tst_ColorStore)
#include "tst_ColorStore.moc"
