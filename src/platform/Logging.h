#pragma once

#include <QLoggingCategory>

// What the display layer says for a bug report, off unless asked for:
//   QT_LOGGING_RULES="tintora.*.debug=true" tintora
// tintora.portal: which desktop was chosen and why; each picture asked of the desktop
// (screencopy, KWin, the portal), its answer and its time; the parent window handed to
// the portal; the screenshot file read and removed.
// tintora.x11: the live screen's grabs and what the server answered.
Q_DECLARE_LOGGING_CATEGORY(lcPortal)
Q_DECLARE_LOGGING_CATEGORY(lcX11)
