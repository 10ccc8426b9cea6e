#include "library/dm.h"

#include "library/ColorStore.h"

#include "core/DataPaths.h"
#include "core/Errors.h"
#include "core/TintoraApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

QSqlDatabase Connection() { return QSqlDatabase::database(QLatin1String(TdmMain::ConnectionName), false); }

} // namespace

TdmMain::TdmMain(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmMain"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ConnectionName));
    // Read-write, and never created: a missing file is an error, not a new library.
    // A store another program holds locked is reported after a second, not after the
    // driver's default of five seconds during which the window is frozen.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
    // Percent-encoded: a "#" or "?" in a folder's name would otherwise end the path.
    DataPaths::PrepareUserStore();
    db.setDatabaseName(
        QStringLiteral("file:%1?mode=rw").arg(QString::fromUtf8(QUrl::toPercentEncoding(DataPaths::StoreFile(), "/"))));
    // A store that cannot be reached is reported; the module stays, and the next
    // save or browse tries again.
    try {
        DataModuleCreate();
    } catch (const std::exception& error) {
        TintoraApplication::HandleException(error);
    }
}

TdmMain::~TdmMain()
{
    {
        QSqlDatabase db = Connection();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
}

void TdmMain::DataModuleCreate()
{
    QSqlDatabase db = Connection();
    if (db.isOpen())
        db.close();
    // The file tried is named: SQLite's own text does not.
    const auto failed = [](const QString& storeText) {
        return EStoreError(QStringLiteral("无法打开颜色库 %1：%2")
                               .arg(QDir::toNativeSeparators(QFileInfo(DataPaths::StoreFile()).absoluteFilePath()), storeText));
    };
    if (!db.open()) {
        const QString message = db.lastError().text();
        db.close();
        throw failed(message);
    }
    // Opening succeeds on any file; a first read tells a library from anything else.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
        const QString message = probe.lastError().text();
        probe.finish();
        db.close();
        throw failed(message);
    }
    ColorStore::AddColourFunctions(db);
}

bool TdmMain::IsConnected() const { return Connection().isOpen(); }

QSqlDatabase TdmMain::Connected()
{
    if (!IsConnected())
        DataModuleCreate();
    return Connection();
}
