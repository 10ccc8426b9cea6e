#pragma once

#include "color/Color.h"

#include <QString>

// The shared state every window reads. CurrentColor is black until the main window's
// start-up makes it white (or whatever the history file kept).
extern TRGBColor CurrentColor;
extern QString AppPath; // folder of the executable, ending with "/"
extern QString AppVersion; // set first thing in the main window's start-up

// Caption of the application's error boxes; the trailing blank is part of it.
inline const QString AppTitle = QStringLiteral("Tintora ");
