#pragma once

#include <QPointer>

#include <functional>

class Desktop;
class TdmMain;
class TfrmDisplay;
class TfrmMain;

// What a run is made of besides the desktop. Each is empty until made, and the
// measuring window again once it has been closed (it is then made anew on demand).
struct TApplicationWindows {
    QPointer<TfrmMain> Main;
    QPointer<TdmMain> Store;
    QPointer<TfrmDisplay> Display;
};

// Creates the application's windows in their fixed order: the main window, the data
// module, the measuring window (hidden), and hands the main window the other two. A
// failure in one creation is shown by the default error handler and the next one is
// created all the same. Returns false when there is no main window to run.
[[nodiscard]] bool CreateApplicationWindows(Desktop& desktop, TApplicationWindows& windows);
void DestroyApplicationWindows(TApplicationWindows& windows);

// Runs one creation step: an exception is shown by the default error handler and
// start-up goes on.
void CreateGuarded(const std::function<void()>& create);
