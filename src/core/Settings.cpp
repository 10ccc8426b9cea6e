/*
 * Reads and writes the user's choices in the INI file named by DataPaths::SettingsFile, and each
 * call opens its own QSettings on it. Readers check what they read and fall back to a default, so
 * a missing or hand-edited file still gives usable values.
 */
#include "core/Settings.h"

#include "core/DataPaths.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings Store() { return QSettings(DataPaths::SettingsFile(), QSettings::IniFormat); }

} // namespace

int Settings::SampleSize()
{
    const int size = Store().value(QStringLiteral("pick/sampleSize"), 1).toInt();
    // For example 3 is kept, while 2, 7 or an unreadable value all give 1.
    return size == 3 || size == 5 ? size : 1;
}

void Settings::SetSampleSize(int size) { Store().setValue(QStringLiteral("pick/sampleSize"), size); }

bool Settings::CopyAfterPick() { return Store().value(QStringLiteral("pick/copyAfterPick"), false).toBool(); }

void Settings::SetCopyAfterPick(bool on) { Store().setValue(QStringLiteral("pick/copyAfterPick"), on); }

QString Settings::PaletteFolder()
{
    const QString folder = Store().value(QStringLiteral("library/paletteFolder")).toString();
    // A saved folder that no longer exists as a directory falls through to the defaults below.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : DataPaths::Home();
}

void Settings::SetPaletteFolder(const QString& folder) { Store().setValue(QStringLiteral("library/paletteFolder"), folder); }
