#pragma once

#include <QString>

// The user's choices kept between runs, in DataPaths::SettingsFile() (Qt's INI form).
// The history keeps its own file; nothing here changes it.
namespace Settings {

// Pixels square the eyedropper averages: 1, 3 or 5 (1 for anything else read).
[[nodiscard]] int SampleSize();
void SetSampleSize(int size);
// Whether each stored pick also copies its web form.
[[nodiscard]] bool CopyAfterPick();
void SetCopyAfterPick(bool on);

// The folder palettes were last exported to or imported from; at first the user's
// documents folder.
[[nodiscard]] QString PaletteFolder();
void SetPaletteFolder(const QString& folder);

} // namespace Settings
