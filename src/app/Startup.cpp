/*
 * Builds and tears down the main window, data module and measuring window. Each creation runs
 * through CreateGuarded, so a failing one is reported and the next is still made.
 */
#include "app/Startup.h"

#include "core/TintoraApplication.h"
#include "library/dm.h"
#include "main/mainRGB.h"
#include "measure/Display.h"

void CreateGuarded(const std::function<void()>& create)
{
    try {
        create();
    } catch (const std::exception& error) {
        TintoraApplication::HandleException(error);
    }
}

bool CreateApplicationWindows(Desktop& desktop, TApplicationWindows& windows)
{
    CreateGuarded([&] { windows.Main = new TfrmMain(desktop); });
    CreateGuarded([&] { windows.Store = new TdmMain(qApp); });
    CreateGuarded([&] { windows.Display = new TfrmDisplay(desktop); });
    // Only the main window is required; Store or Display may still be null when handed over.
    if (!windows.Main)
        return false;
    windows.Main->UseStore(windows.Store);
    windows.Main->UseMeasuringWindow(windows.Display);
    return true;
}

void DestroyApplicationWindows(TApplicationWindows& windows)
{
    // Deleted in reverse order of creation; a null pointer is skipped by delete.
    delete windows.Display;
    delete windows.Store;
    delete windows.Main;
}
