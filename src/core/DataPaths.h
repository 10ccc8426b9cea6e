#pragma once

#include <QString>

// Where the program keeps its files.
//
// A copy run from its build folder is portable: it keeps the history beside the
// program and opens the colour library in the folder it is started from, as it always
// has. The build leaves a marker file, `tintora.portable`, beside the program; an
// install never copies it, so an installed copy cannot take itself for a portable one.
// An installed copy writes nothing into the installation: each user's history goes to
// $XDG_STATE_HOME/tintora/ (~/.local/state/tintora/) and the library to
// $XDG_DATA_HOME/tintora/ (~/.local/share/tintora/), made from the shipped empty one.
// Read-only files (the reference page) always come from beside the program.
namespace DataPaths {

inline constexpr const char* PortableMarker = "tintora.portable";

[[nodiscard]] bool Portable();
// The user's home: HOME, or the password database's when HOME is unset or relative.
[[nodiscard]] QString Home();
// $XDG_CACHE_HOME, else ~/.cache (not made here).
[[nodiscard]] QString CacheFolder();
[[nodiscard]] QString HistoryFile();
// The settings kept between runs (an INI file): beside a portable copy, else in the
// user's config folder ($XDG_CONFIG_HOME/tintora/tintora.ini).
[[nodiscard]] QString SettingsFile();
// Relative (to the working directory) when portable.
[[nodiscard]] QString StoreFile();
// Installed: gives the user a library of their own, a copy of the shipped empty one,
// when they have none yet. The folders are made as needed.
void PrepareUserStore();

} // namespace DataPaths
