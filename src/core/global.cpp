/*
 * Storage for the shared state declared in global.h, filled during start-up.
 */
#include "core/global.h"

TRGBColor CurrentColor;
QString AppPath;
QString AppVersion;
