/*
 * Moves colour rows between the Colors table and a palette file in the format its suffix names.
 * Export selects the rows with the caller's WHERE and ORDER BY text, turns them into entries and
 * hands the bytes from Palette::Write to a QSaveFile, so the old file stays until the new one is
 * committed. Import checks the format and size, parses the whole file with Palette::Read, then
 * inserts inside one transaction each entry whose name and colour are not yet in the store. Faults
 * leave as EFileError for the file and EStoreError for the database, with messages in Chinese for
 * the user.
 */
#include "library/PaletteTransfer.h"
#include "core/Logging.h"
#include "core/SystemError.h"

#include "core/Errors.h"
#include "library/ColorStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace PaletteTransfer {

namespace {

    QString Shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

    Palette::TFormat FormatOf(const QString& path)
    {
        const std::optional<Palette::TFormat> format = Palette::FormatOfFile(path);
        if (!format)
            throw EFileError(QStringLiteral("不认识 %1 的格式：调色板文件须以 .gpl、.css 或 .json 结尾").arg(Shown(path)));
        return *format;
    }

    // A row's name and colour as one key, the stored numbers as they are.
    QString Key(const QString& name, qint64 r, qint64 g, qint64 b)
    {
        // The channels come first and "|" comes before the name, so the name cannot run into the
        // numbers: red 255, green 128, blue 0 named "Orange" gives "255,128,0|Orange". Stored
        // channels are read with toLongLong, not through ChannelOf as in Export.
        return QString::number(r) + QLatin1Char(',') + QString::number(g) + QLatin1Char(',') + QString::number(b)
            + QLatin1Char('|') + name;
    }

    // Undoes the transaction unless it was committed.
    class TTransaction {
    public:
        explicit TTransaction(QSqlDatabase db)
            : FDb(std::move(db))
        {
            // If the begin fails, the constructor throws, and the destructor then never runs for a
            // transaction that was not begun.
            if (!FDb.transaction())
                throw EStoreError(FDb.lastError().text());
        }
        ~TTransaction()
        {
            // This covers every exit, including an exception from an insert or from Commit itself.
            if (!FDone)
                FDb.rollback();
        }
        TTransaction(const TTransaction&) = delete;
        TTransaction& operator=(const TTransaction&) = delete;
        void Commit()
        {
            if (!FDb.commit())
                throw EStoreError(FDb.lastError().text());
            // FDone is set only once the commit has succeeded; a failed commit throws, and the
            // destructor still rolls back.
            FDone = true;
        }

    private:
        QSqlDatabase FDb;
        bool FDone = false;
    };

} // namespace

int Export(const QSqlDatabase& db, const QString& path, const TRows& rows)
{
    const Palette::TFormat format = FormatOf(path);
    QString statement = QStringLiteral("SELECT Name, RVal, GVal, BVal, Comment FROM Colors");
    // Filter and OrderBy go in as raw SQL text; with no order given, the rows come out by ID.
    if (!rows.Filter.isEmpty())
        statement += QLatin1String(" WHERE ") + rows.Filter;
    statement += QLatin1Char(' ') + (rows.OrderBy.isEmpty() ? QStringLiteral("ORDER BY ID") : rows.OrderBy);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw EStoreError(query.lastError().text());
    QList<Palette::TEntry> entries;
    while (query.next()) {
        entries.append({ query.value(0).toString(),
            { ColorStore::ChannelOf(query.value(1)), ColorStore::ChannelOf(query.value(2)),
                ColorStore::ChannelOf(query.value(3)) },
            query.value(4).toString() });
    }
    // next() also returns false on an error, and this check keeps a half-read table from being
    // written as if it were whole.
    if (query.lastError().isValid())
        throw EStoreError(query.lastError().text());

    // The title is the complete base name: "/tmp/warm.tones.gpl" gives "warm.tones".
    const QByteArray data = Palette::Write(format, entries, QFileInfo(path).completeBaseName());
    QSaveFile file(path);
    // All three steps must succeed; without commit, QSaveFile discards its temporary file and the
    // previous file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EFileError(QStringLiteral("无法写入 %1：%2").arg(Shown(path), FileErrorInChinese(file.errorString())));
    qCDebug(lcLibrary) << "exported" << entries.size() << "rows to" << path;
    return int(entries.size());
}

TImported Import(const QSqlDatabase& db, const QString& path)
{
    const Palette::TFormat format = FormatOf(path);
    if (!Palette::Readable(format))
        throw EFileError(QStringLiteral("%1：CSS 文件只能导出，不能导入").arg(Shown(path)));
    if (QFileInfo(path).isDir())
        throw EFileError(QStringLiteral("%1 是一个文件夹，不是调色板文件").arg(Shown(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("无法读取 %1：%2").arg(Shown(path), FileErrorInChinese(file.errorString())));
    // Read no further than the limit: a pipe or a device has no size to ask first.
    const QByteArray data = file.read(Palette::MaxFileSize + 1);
    // Reading one byte past the limit tells an over-long stream apart from one of exactly
    // MaxFileSize bytes; file.size() catches a regular file that is larger.
    if (data.size() > Palette::MaxFileSize || file.size() > Palette::MaxFileSize)
        throw EFileError(QStringLiteral("%1 超过 10 MB，不导入").arg(Shown(path)));
    const Palette::TReadResult read = Palette::Read(format, data);
    // The store has not been touched yet, so a refused file leaves the library as it was.
    if (!read.Ok())
        throw EFileError(QStringLiteral("%1 %2。没有导入任何颜色").arg(Shown(path), read.Error));

    // Name and colour of every row there is, to skip what the library has already.
    QSet<QString> stored;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // Every row's key is loaded, so each duplicate test is a lookup in memory.
        if (!query.exec(QStringLiteral("SELECT Name, RVal, GVal, BVal FROM Colors")))
            throw EStoreError(query.lastError().text());
        while (query.next()) {
            stored.insert(Key(query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toLongLong(),
                query.value(3).toLongLong()));
        }
    }
    TImported imported;
    imported.Read = int(read.Entries.size());
    // An EStoreError from Insert unwinds through this object's destructor and rolls back every row
    // this import added.
    TTransaction transaction(db);
    ColorStore::TInserter inserter(db);
    for (const Palette::TEntry& entry : read.Entries) {
        const QString key = Key(entry.Name, entry.Colour.R, entry.Colour.G, entry.Colour.B);
        if (stored.contains(key)) {
            ++imported.Skipped;
            continue;
        }
        const qint64 id = inserter.Insert(entry.Name, entry.Colour, entry.Comment);
        // FirstID keeps the ID of the first insert and stays -1 when every entry was skipped.
        if (imported.FirstID < 0)
            imported.FirstID = id;
        // Recording the new key makes a repeat within the same file count as skipped: two equal
        // "Red 255,0,0" lines add one row and skip one.
        stored.insert(key);
        ++imported.Added;
    }
    transaction.Commit();
    qCDebug(lcLibrary) << "imported" << path << ": read" << imported.Read << "added" << imported.Added << "skipped"
                       << imported.Skipped;
    return imported;
}

QString ExportedText(int rows, const QString& path) { return QStringLiteral("已导出 %1 个颜色到 %2").arg(rows).arg(Shown(path)); }

QString ImportedText(const TImported& imported, const QString& path)
{
    // Read is always Added plus Skipped, and the skipped part is mentioned only when it is above
    // zero.
    QString text = QStringLiteral("从 %1 读到 %2 个颜色，导入 %3 个").arg(Shown(path)).arg(imported.Read).arg(imported.Added);
    if (imported.Skipped > 0)
        text += QStringLiteral("，跳过 %1 个（库中已有同名同色的）").arg(imported.Skipped);
    return text;
}

} // namespace PaletteTransfer
