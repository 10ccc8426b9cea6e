#include "library/dm.h"

#include "core/TintoraApplication.h"
#include "library/ColorStore.h"

namespace {

QSqlDatabase Connection() { return QSqlDatabase::database(QLatin1String(TdmMain::ConnectionName), false); }

} // namespace

TdmMain::TdmMain(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmMain"));
    ColorStore::AddConnection(QLatin1String(ConnectionName));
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
    ColorStore::Open(db);
}

bool TdmMain::IsConnected() const { return Connection().isOpen(); }

QSqlDatabase TdmMain::Connected()
{
    if (!IsConnected())
        DataModuleCreate();
    return Connection();
}
