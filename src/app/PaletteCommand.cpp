/*
 * Runs one palette export or import against the colour library on a named database connection and
 * prints what was done. A TintoraError becomes a stderr line and exit code 2, and the connection
 * is closed and removed on both paths.
 */
#include "app/PaletteCommand.h"

#include "app/CommandLine.h"
#include "core/Errors.h"
#include "library/ColorStore.h"
#include "library/PaletteTransfer.h"

#include <QSqlDatabase>

#include <cstdio>

namespace {

constexpr const char* ConnectionName = "palette";

int Run(const TCommandLine& command)
{
    // The fixed name lets RunPaletteCommand find this connection again to close and remove it.
    QSqlDatabase db = ColorStore::AddConnection(QLatin1String(ConnectionName));
    ColorStore::Open(db);
    QString done;
    // Any action other than Export is taken as Import.
    if (command.Action == TCommandLine::TAction::Export)
        done = PaletteTransfer::ExportedText(PaletteTransfer::Export(db, command.File), command.File);
    else
        done = PaletteTransfer::ImportedText(PaletteTransfer::Import(db, command.File), command.File);
    std::fputs((done + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

} // namespace

int RunPaletteCommand(const TCommandLine& command)
{
    // Stays ExitFailed when Run throws.
    int result = ExitFailed;
    try {
        result = Run(command);
    } catch (const TintoraError& error) {
        std::fputs(QStringLiteral("tintora: %1\n").arg(error.Message()).toUtf8().constData(), stderr);
    }
    // The handle in Run has gone out of scope by now, as removeDatabase needs; false fetches the
    // connection without opening it again.
    QSqlDatabase::database(QLatin1String(ConnectionName), false).close();
    QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
    return result;
}
