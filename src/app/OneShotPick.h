#pragma once

#include <QString>

class Desktop;

// tintora --pick --print: one pick in this process, with no main window, no history,
// no library and no word to a running copy. Prints the colour in the named text form
// on stdout and returns ExitPicked; ExitGivenUp when the user gave up; ExitFailed with a
// line on stderr when the screen cannot be read. Runs the event loop until then.
[[nodiscard]] int RunOneShotPick(Desktop& desktop, const QString& format);
