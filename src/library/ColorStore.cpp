/*
 * Opens and queries the SQLite colour library through Qt's SQL module, and uses SQLite's own C
 * interface where Qt offers nothing: a reused insert statement and a custom distance function.
 * AddConnection names the file. Open opens and probes it and registers oklab_distance, which the
 * ORDER BY from NearestFirstOrder needs on that same connection. Failures become EStoreError, and
 * CHECK refusals are turned into a rule the user can read.
 */
#include "library/ColorStore.h"
#include "core/Logging.h"

#include "color/OkLab.h"
#include "core/DataPaths.h"
#include "core/Errors.h"
#include "library/TextLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

namespace ColorStore {

namespace {

    // Logs the statement and the driver's text under lcLibrary, then throws with the driver's text
    // as the message.
    [[noreturn]] void Refused(const QSqlQuery& query)
    {
        qCDebug(lcLibrary) << "the store refused" << query.lastQuery() << ":" << query.lastError().text();
        throw EStoreError(query.lastError().text());
    }

    // Throws instead of returning an unprepared query, so callers only bind and exec.
    QSqlQuery Prepared(const QSqlDatabase& db, const QString& statement)
    {
        QSqlQuery query(db);
        if (!query.prepare(statement))
            Refused(query);
        return query;
    }

} // namespace

QSqlDatabase AddConnection(const QString& connectionName)
{
    // Each call adds a connection under the name given; the file itself is only tried when Open
    // runs.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // Read-write, and never created: a missing file is an error, not a new library.
    // A store another program holds locked is reported after a second, not after the
    // driver's default of five seconds during which the window is frozen.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
    // Percent-encoded: a "#" or "?" in a folder's name would otherwise end the path.
    DataPaths::PrepareUserStore();
    // For example, a folder named a#b becomes a%23b, while the slashes are left as they are so the
    // URI still reads as a path.
    db.setDatabaseName(
        QStringLiteral("file:%1?mode=rw").arg(QString::fromUtf8(QUrl::toPercentEncoding(DataPaths::StoreFile(), "/"))));
    return db;
}

void Open(QSqlDatabase& db)
{
    // A connection that is already open is closed first, so Open can be called again on the same
    // connection.
    if (db.isOpen())
        db.close();
    // The file tried is named: SQLite's own text does not.
    const auto failed = [](const QString& storeText) {
        qCDebug(lcLibrary) << "the store" << DataPaths::StoreFile() << "did not open:" << storeText;
        return EStoreError(QStringLiteral("无法打开颜色库 %1：%2")
                               .arg(QDir::toNativeSeparators(QFileInfo(DataPaths::StoreFile()).absoluteFilePath()), storeText));
    };
    // The connection is closed again before throwing, so a failed open leaves it closed.
    if (!db.open()) {
        const QString message = db.lastError().text();
        db.close();
        throw failed(message);
    }
    // Opening succeeds on any file; a first read tells a library from anything else.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
        const QString message = probe.lastError().text();
        // The probe is finished before closing, so the connection has no statement still active on
        // it.
        probe.finish();
        db.close();
        throw failed(message);
    }
    // This runs only after a successful probe, and every later nearest-first query on this
    // connection depends on it.
    AddColourFunctions(db);
}

// Keeps only the low byte of whatever integer is stored: NULL gives 0, 300 gives 44, -1 gives 255.
std::uint8_t ChannelOf(const QVariant& stored) { return stored.isNull() ? 0 : std::uint8_t(stored.toLongLong() & 0xFF); }

QString DefaultName(TRGBColor c)
{
    return QStringLiteral("%1%2%3")
        .arg(c.R, 2, 16, QLatin1Char(' '))
        .arg(c.G, 2, 16, QLatin1Char(' '))
        .arg(c.B, 2, 16, QLatin1Char(' '))
        .toUpper();
}

bool ColorSaved(const QSqlDatabase& db, TRGBColor c)
{
    // Any row with the same three channels counts, whatever its name; the query only checks
    // whether one exists.
    QSqlQuery query = Prepared(db, QStringLiteral("select * from Colors where RVal=? and GVal=? and BVal=?"));
    query.addBindValue(int(c.R));
    query.addBindValue(int(c.G));
    query.addBindValue(int(c.B));
    if (!query.exec())
        Refused(query);
    return query.next();
}

void InsertColor(const QSqlDatabase& db, const QString& name, TRGBColor c, const QString& comment)
{
    // A fresh inserter prepares the statement for this one row and finalizes it at scope end; for
    // many rows one TInserter can be kept and reused.
    TInserter(db).Insert(name, c, comment);
}

namespace {

    // The library's connection as SQLite's own handle; none for another driver.
    sqlite3* HandleOf(const QSqlDatabase& db)
    {
        // Qt hands over the native handle as a QVariant, and its type name tells whether the
        // driver is SQLite's.
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3* const*>(handle.data());
    }

} // namespace

TInserter::TInserter(const QSqlDatabase& db)
    : FConnection(HandleOf(db))
{
    // Without a SQLite handle nothing could be prepared, so construction fails instead of leaving
    // an unusable inserter.
    if (!FConnection)
        throw EStoreError(QStringLiteral("颜色库没有打开"));
    // The statement is prepared once here and reset before each row, so a run of inserts compiles
    // it a single time.
    if (sqlite3_prepare_v2(
            FConnection, "INSERT INTO Colors(Name,RVal,GVal,BVal,Comment) VALUES(?,?,?,?,?)", -1, &FStatement, nullptr)
        != SQLITE_OK)
        throw EStoreError(QString::fromUtf8(sqlite3_errmsg(FConnection)));
}

TInserter::~TInserter() { sqlite3_finalize(FStatement); }

qint64 TInserter::Insert(const QString& name, TRGBColor c, const QString& comment)
{
    // Empty texts are stored as empty texts, not as missing values.
    // Whole characters only: SQLite would store half of one as invalid UTF-8.
    const QByteArray nameText = TextLimit::WholeCharacters(name).toUtf8();
    const QByteArray commentText = TextLimit::WholeCharacters(comment).toUtf8();
    // Reset first, in case a previous step left the statement unfinished.
    sqlite3_reset(FStatement);
    // SQLITE_STATIC makes SQLite read the bytes in place without copying them, so both arrays must
    // stay alive through the step; as locals of this call, they do.
    sqlite3_bind_text(FStatement, 1, nameText.constData(), int(nameText.size()), SQLITE_STATIC);
    sqlite3_bind_int(FStatement, 2, c.R);
    sqlite3_bind_int(FStatement, 3, c.G);
    sqlite3_bind_int(FStatement, 4, c.B);
    sqlite3_bind_text(FStatement, 5, commentText.constData(), int(commentText.size()), SQLITE_STATIC);
    // One step runs the insert, and SQLITE_DONE is its only success.
    const int stepped = sqlite3_step(FStatement);
    if (stepped != SQLITE_DONE) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(FConnection));
        // The statement is reset before throwing, so the next Insert call starts from a clean
        // statement.
        sqlite3_reset(FStatement);
        // The value shown with the refusal is the one the caller passed in, not the cut UTF-8 text
        // that was bound.
        const QString field = RefusedField(text);
        const QVariant value = field == QLatin1String("Name") ? QVariant(name)
            : field == QLatin1String("Comment")               ? QVariant(comment)
            : field == QLatin1String("RVal")                  ? QVariant(c.R)
            : field == QLatin1String("GVal")                  ? QVariant(c.G)
                                                              : QVariant(c.B);
        throw EStoreError(RefusalText(text, value));
    }
    // The new row's ID is taken right after the step, before anything else runs on the connection.
    const qint64 id = sqlite3_last_insert_rowid(FConnection);
    sqlite3_reset(FStatement); // done with the texts bound
    return id;
}

QString RefusedField(const QString& storeText)
{
    // SQLite names the failed check by its expression, which starts with the column.
    static const QRegularExpression check(QStringLiteral("CHECK constraint failed: *(\\w+)"));
    // For example, "CHECK constraint failed: RVal BETWEEN 0 AND 255" gives "RVal", and any text
    // without that phrase gives an empty string.
    const QRegularExpressionMatch match = check.match(storeText);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString RefusalText(const QString& storeText, const QVariant& value)
{
    struct Rule {
        const char* field;
        const char* rule;
    };
    static const Rule rules[] = {
        { "Name", "名称最多 20 个字符" },
        { "RVal", "红的值须是 0 到 255 之间的整数" },
        { "GVal", "绿的值须是 0 到 255 之间的整数" },
        { "BVal", "蓝的值须是 -2147483648 到 2147483647 之间的整数" },
        { "Comment", "注释最多 50 个字符" },
    };
    // The field is matched without regard to case, so a constraint written with rval still finds
    // the red rule.
    const QString field = RefusedField(storeText);
    for (const Rule& rule : rules) {
        if (field.compare(QLatin1String(rule.field), Qt::CaseInsensitive) == 0)
            return QStringLiteral("无法保存：%1，不能是“%2”。（%3）")
                .arg(QString::fromUtf8(rule.rule), value.toString(), storeText);
    }
    // A refusal that is not tied to a listed field, such as a UNIQUE or NOT NULL one, is passed on
    // in SQLite's own words.
    return storeText;
}

void SetSearchKeyword(const QSqlDatabase& db, const QString& keyword)
{
    QSqlQuery query(db);
    // The temp table exists only on this connection and is emptied each time, so after this call
    // it holds exactly one keyword.
    if (!query.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS SearchKeyword(Keyword TEXT)"))
        || !query.exec(QStringLiteral("DELETE FROM temp.SearchKeyword")))
        Refused(query);
    // The keyword is bound rather than pasted into the SQL, so quotes in it need no escaping.
    QSqlQuery insert = Prepared(db, QStringLiteral("INSERT INTO temp.SearchKeyword(Keyword) VALUES(?)"));
    insert.addBindValue(keyword);
    if (!insert.exec())
        Refused(insert);
}

// The filter reads the keyword from the temp table, so SetSearchKeyword must have run on the same
// connection first; the filter text itself carries no user input.
QString SearchFilter() { return QStringLiteral("Name LIKE '%' || (SELECT Keyword FROM temp.SearchKeyword)"); }

namespace {

    // oklab_distance(r, g, b, L, a, b): NULL channels count as 0.
    void OkLabDistance(sqlite3_context* context, int, sqlite3_value** values)
    {
        // Channels are cut to a byte as ChannelOf does, and sqlite3_value_int64 reads NULL as 0.
        const auto byte = [&](int i) { return std::uint8_t(sqlite3_value_int64(values[i]) & 0xFF); };
        const TOkLab row = ToOkLab({ byte(0), byte(1), byte(2) });
        const double dL = row.L - sqlite3_value_double(values[3]);
        const double da = row.a - sqlite3_value_double(values[4]);
        const double db = row.b - sqlite3_value_double(values[5]);
        // Squared: the same order, without a square root for every row.
        sqlite3_result_double(context, dL * dL + da * da + db * db);
    }

} // namespace

// On a driver other than SQLite nothing is registered, and a query using the ORDER BY from
// NearestFirstOrder then fails in the store.
void AddColourFunctions(const QSqlDatabase& db)
{
    if (sqlite3* connection = HandleOf(db))
        sqlite3_create_function(
            connection, "oklab_distance", 6, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, OkLabDistance, nullptr, nullptr);
}

QString NearestFirstOrder(TRGBColor colour)
{
    // The target colour's OkLab value is computed once here and written into the SQL, so each row
    // converts only its own colour.
    const TOkLab lab = ToOkLab(colour);
    // Seventeen significant digits write each double so that it reads back as the same value, and
    // ID breaks ties between equally distant rows so the order is repeatable.
    return QStringLiteral("ORDER BY oklab_distance(RVal, GVal, BVal, %1, %2, %3), ID")
        .arg(lab.L, 0, 'g', 17)
        .arg(lab.a, 0, 'g', 17)
        .arg(lab.b, 0, 'g', 17);
}

} // namespace ColorStore
