// The library to palette files and back, on a real store.
#include "StoreFolder.h"
#include "core/Errors.h"
#include "core/SystemError.h"
#include "library/ColorStore.h"
#include "library/PaletteTransfer.h"

#include <QFile>
#include <QSqlError>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace PaletteTransfer;

namespace {

// The library's connection to the working folder's store, as the program opens it.
class Connection {
public:
    Connection()
        : FDb(ColorStore::AddConnection(QStringLiteral("transfer")))
    {
        ColorStore::Open(FDb);
    }
    ~Connection()
    {
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("transfer"));
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    [[nodiscard]] const QSqlDatabase& Db() const { return FDb; }

private:
    QSqlDatabase FDb;
};

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Rows the library holds, as "Name|R|G|B|Comment": default names with a leading blank,
// other scripts, an emoji, quotes, a comment on two lines.
const QStringList LibraryRows = {
    QStringLiteral(" 0 0 0|0|0|0|"),
    QStringLiteral("FF80 0|255|128|0|from the logo"),
    QStringLiteral("天空蓝|0|128|255|first line\r\nsecond \"line\""),
    QStringLiteral("🎨 it's|18|52|86|"),
    QStringLiteral("|255|255|255|no name"),
};

// The rows without their comments: what GIMP's format keeps.
QStringList WithoutComments(QStringList rows)
{
    for (QString& row : rows)
        row = row.section(QLatin1Char('|'), 0, 3) + QLatin1Char('|');
    return rows;
}

} // namespace

class tst_PaletteTransfer : public QObject {
    Q_OBJECT

private slots:
    // Exported, then imported into an empty library: the same rows, in the same order.
    void roundTrips_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("comments");
        QTest::newRow("gpl") << "palette.gpl" << false;
        QTest::newRow("json") << "palette.json" << true;
    }
    void roundTrips()
    {
        QFETCH(QString, file);
        QFETCH(bool, comments);
        QTemporaryDir files;
        const QString path = files.filePath(file);
        {
            StoreFolder library;
            library.Add(LibraryRows);
            const Connection store;
            QCOMPARE(Export(store.Db(), path), int(LibraryRows.size()));
        }
        StoreFolder empty;
        TImported imported;
        {
            const Connection store;
            imported = Import(store.Db(), path);
        }
        QCOMPARE(imported.Read, int(LibraryRows.size()));
        QCOMPARE(imported.Added, int(LibraryRows.size()));
        QCOMPARE(imported.Skipped, 0);
        QCOMPARE(imported.FirstID, 1);
        QCOMPARE(empty.Rows(QStringLiteral("ORDER BY ID")), comments ? LibraryRows : WithoutComments(LibraryRows));
    }

    // What the library has (same name, same colour) is skipped, in the file too; the
    // same colour under another name, or the same name in another colour, is added.
    void importSkipsWhatTheLibraryHas()
    {
        StoreFolder library;
        library.Add({ QStringLiteral("Orange|255|128|0|mine"), QStringLiteral("Blue|0|0|255|") });
        const QString path = QDir::current().filePath(QStringLiteral("in.gpl"));
        WriteFile(path,
            "GIMP Palette\n"
            "255 128 0\tOrange\n" // had
            "255 128 0\tTangerine\n" // same colour, new name
            "0 0 254\tBlue\n" // same name, new colour
            "1 2 3\tNew\n"
            "1 2 3\tNew\n"); // twice in the file
        TImported imported;
        {
            const Connection store;
            imported = Import(store.Db(), path);
        }
        QCOMPARE(imported.Read, 5);
        QCOMPARE(imported.Added, 3);
        QCOMPARE(imported.Skipped, 2);
        QCOMPARE(imported.FirstID, 3);
        QCOMPARE(library.Rows(QStringLiteral("ORDER BY ID")),
            QStringList({ "Orange|255|128|0|mine", "Blue|0|0|255|", "Tangerine|255|128|0|", "Blue|0|0|254|", "New|1|2|3|" }));
        QVERIFY(ImportedText(imported, path).contains(QStringLiteral("跳过 2 个")));
    }

    // Refused files write nothing: a line at fault (named), a refusal of the store in the
    // middle of the rows (the rows before it are undone), a file over 10 MB, CSS, an
    // unknown suffix, a missing file.
    void refusedImportsWriteNothing()
    {
        StoreFolder library;
        library.Add({ QStringLiteral("Kept|1|1|1|") });
        const QDir here = QDir::current();
        WriteFile(here.filePath(QStringLiteral("bad.gpl")), "GIMP Palette\n1 2 3\tfine\n4 5 6\tfine too\n7 8\n");
        WriteFile(
            here.filePath(QStringLiteral("bad.json")), "[{\"r\": 1, \"g\": 2, \"b\": 3},\n {\"r\": 300, \"g\": 2, \"b\": 3}]");
        WriteFile(here.filePath(QStringLiteral("refused.gpl")), "GIMP Palette\n1 2 3\tbefore\n4 5 6\tboom\n");
        WriteFile(here.filePath(QStringLiteral("web.css")), ":root { --a: #010203; }\n");
        WriteFile(here.filePath(QStringLiteral("notes.txt")), "GIMP Palette\n1 2 3\ta\n");
        QVERIFY(here.mkdir(QStringLiteral("folder.gpl")));
        {
            QFile big(here.filePath(QStringLiteral("big.gpl")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write("GIMP Palette\n");
            QVERIFY(big.resize(10 * 1024 * 1024 + 1));
        }
        // The store refuses a row named "boom", as it would one it cannot hold.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trigger"));
            db.setDatabaseName(library.Path());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Colors WHEN NEW.Name = 'boom' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused by the store'); END")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("trigger"));

        struct Case {
            const char* file;
            const char* says;
        };
        const Case cases[] = {
            { "bad.gpl", "第 4 行" },
            { "bad.json", "第 2 行" },
            { "refused.gpl", "refused by the store" },
            { "big.gpl", "10 MB" },
            { "web.css", "CSS" },
            { "notes.txt", ".gpl" },
            { "missing.gpl", "missing.gpl" },
            { "missing.gpl", "文件或文件夹不存在" }, // the system's reason, in Chinese
            { "folder.gpl", "文件夹" },
        };
        const Connection store;
        for (const Case& c : cases) {
            QString error;
            try {
                static_cast<void>(Import(store.Db(), here.filePath(QLatin1String(c.file))));
            } catch (const TintoraError& refused) {
                error = refused.Message();
            }
            QVERIFY2(error.contains(QString::fromUtf8(c.says)), qPrintable(QLatin1String(c.file) + QLatin1String(": ") + error));
            QCOMPARE(library.Rows(), QStringList { QStringLiteral("Kept|1|1|1|") });
        }
        // The connection is usable after the refusals: no transaction is left open.
        ColorStore::InsertColor(store.Db(), QStringLiteral("after"), { 9, 9, 9 }, QString());
        QCOMPARE(library.Rows().size(), 2);
    }

    // The browser exports the rows it lists: its filter and its order. The channels go
    // out as the list shows them (a blue above 255 by its low byte).
    void exportTakesTheListedRows()
    {
        StoreFolder library;
        library.Add({ QStringLiteral("Red|255|0|0|"), QStringLiteral("Dark red|128|0|0|"), QStringLiteral("Odd|0|0|300|"),
            QStringLiteral("Orange|255|128|0|") });
        const QString path = QDir::current().filePath(QStringLiteral("out.json"));
        const Connection store;
        ColorStore::SetSearchKeyword(store.Db(), QStringLiteral("red"));
        QCOMPARE(Export(store.Db(), path, { ColorStore::SearchFilter(), QString() }), 2);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        QVERIFY(json.indexOf("\"Red\"") >= 0 && json.indexOf("\"Dark red\"") > json.indexOf("\"Red\""));
        QVERIFY(!json.contains("Orange"));
        file.close();

        QCOMPARE(Export(store.Db(), path, { QString(), ColorStore::NearestFirstOrder({ 250, 120, 0 }) }), 4);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QVERIFY2(lines[1].contains("Orange") && lines[2].contains("\"Red\""), lines[1] + lines[2]);
        QVERIFY(lines[4].contains("\"b\": 44")); // 300's low byte
    }

    // A file that cannot be written is reported, with the reason.
    void exportFailures()
    {
        StoreFolder library;
        library.Add({ QStringLiteral("Red|255|0|0|") });
        QVERIFY(QDir::current().mkdir(QStringLiteral("folder.gpl")));
        const Connection store;
        for (const char* path : { "palette.txt", "no/such/folder/p.gpl", "folder.gpl" }) {
            QString error;
            try {
                Export(store.Db(), QLatin1String(path));
            } catch (const EFileError& refused) {
                error = refused.Message();
            }
            QVERIFY2(error.contains(QString::fromLatin1(path).section(QLatin1Char('/'), 0, 0)),
                qPrintable(QLatin1String(path) + QLatin1String(": ") + error));
            // The system's reason in Chinese, no English words in the sentence.
            QVERIFY2(!error.contains(QLatin1String("No such file")) && !error.contains(QLatin1String("Is a directory")),
                qPrintable(error));
        }
    }

    // The system's words for the file errors users meet, said in Chinese; any other text
    // kept as it is.
    void fileErrorsInChinese_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing (C library)") << QString::fromLocal8Bit(std::strerror(ENOENT)) << "文件或文件夹不存在";
        QTest::newRow("missing (Qt)") << "No such file or directory"
                                      << "文件或文件夹不存在";
        QTest::newRow("no permission") << QString::fromLocal8Bit(std::strerror(EACCES)) << "没有权限";
        QTest::newRow("a folder") << QString::fromLocal8Bit(std::strerror(EISDIR)) << "这是一个文件夹";
        QTest::newRow("no space") << QString::fromLocal8Bit(std::strerror(ENOSPC)) << "磁盘空间不足";
        QTest::newRow("read-only") << QString::fromLocal8Bit(std::strerror(EROFS)) << "文件系统是只读的";
        QTest::newRow("anything else") << "Too many open files"
                                       << "Too many open files";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fileErrorsInChinese()
    {
        QFETCH(QString, system);
        QFETCH(QString, said);
        QCOMPARE(FileErrorInChinese(system), said);
    }
};

QTEST_GUILESS_MAIN(tst_PaletteTransfer)
#include "tst_PaletteTransfer.moc"
