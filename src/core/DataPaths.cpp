#include "core/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the default.
QString BaseFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : QDir(DataPaths::Home()).filePath(fallback);
}

QString UserFolder(const char* variable, const QString& fallback)
{
    return QDir(BaseFolder(variable, fallback)).filePath(QStringLiteral("tintora"));
}

// The program's own folder (AppPath, known before the main window sets it).
QString ProgramFile(const QString& name) { return QDir(QCoreApplication::applicationDirPath()).filePath(name); }

} // namespace

QString DataPaths::Home()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return home;
    // Started without HOME (a service, env -i): the user's home from the password
    // database, not the root folder Qt would fall back to.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return QString::fromLocal8Bit(user->pw_dir);
    return QDir::rootPath();
}

QString DataPaths::CacheFolder() { return BaseFolder("XDG_CACHE_HOME", QStringLiteral(".cache")); }

bool DataPaths::Portable() { return QFileInfo::exists(ProgramFile(QLatin1String(PortableMarker))); }

QString DataPaths::HistoryFile()
{
    if (Portable())
        return ProgramFile(QStringLiteral("HisColors.dat"));
    const QString folder = UserFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("HisColors.dat"));
}

QString DataPaths::SettingsFile()
{
    if (Portable())
        return ProgramFile(QStringLiteral("tintora.ini"));
    return QDir(UserFolder("XDG_CONFIG_HOME", QStringLiteral(".config"))).filePath(QStringLiteral("tintora.ini"));
}

QString DataPaths::StoreFile()
{
    if (Portable())
        return QStringLiteral("store.lzd");
    return QDir(UserFolder("XDG_DATA_HOME", QStringLiteral(".local/share"))).filePath(QStringLiteral("store.lzd"));
}

void DataPaths::PrepareUserStore()
{
    if (Portable())
        return;
    const QString store = StoreFile();
    if (QFileInfo::exists(store))
        return;
    QDir().mkpath(QFileInfo(store).absolutePath());
    const QString shipped = ProgramFile(QStringLiteral("store.lzd"));
    if (QFile::copy(shipped, store))
        QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
}
