#pragma once

#include <QLoggingCategory>

// What the program says for a bug report, off unless asked for (see platform/Logging.h
// for the display's own):
// tintora.instance: the single-instance hand-over, the socket listened on;
// tintora.library: the store opened, its errors, imports and exports;
// tintora.pick: each pick's start (live or frozen, from where) and how it ended.
Q_DECLARE_LOGGING_CATEGORY(lcInstance)
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
Q_DECLARE_LOGGING_CATEGORY(lcPick)
