#include "app/CommandLine.h"
#include "app/OneShotPick.h"
#include "app/PaletteCommand.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "color/ColorForms.h"
#include "color/ColorParse.h"
#include "color/NamedColors.h"
#include "controls/FramedMessageBox.h"
#include "controls/ModalKeeper.h"
#include "core/DataPaths.h"
#include "core/MessageBox.h"
#include "core/TintoraApplication.h"
#include "core/Version.h"
#include "main/mainRGB.h"
#include "platform/Desktop.h"
#include "platform/DisplayCheck.h"
#include "platform/FontWarmup.h"
#include "platform/PortalDesktop.h"
#include "platform/WindowSystem.h"

#include <QIcon>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

TApplicationWindows Windows;

// Qt ends the process at once when the display connection breaks (the X server died):
// the history is written then too, as the window would have written it on closing.
void SaveHistoryAtExit()
{
    if (Windows.Main)
        Windows.Main->SaveHistoryIfPending();
}

// The id the screenshot portal asks about and remembers this program by: the launcher's,
// for an installed copy whose launcher the desktop can find. A portable copy has none,
// and goes on as any unregistered program.
QString PortalAppId()
{
    const QString id = QStringLiteral(TINTORA_ID);
    if (DataPaths::Portable()
        || QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id + QLatin1String(".desktop")).isEmpty())
        return {};
    return id;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments first: --help, --version and a mistake need no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine command = ParseCommandLine(arguments);
    switch (command.Action) {
    case TCommandLine::TAction::Help:
        std::fputs(HelpText().toUtf8().constData(), stdout);
        return 0;
    case TCommandLine::TAction::Convert: {
        std::fputs((FindTextForm(command.Format)->Make(command.Colour) + QLatin1Char('\n')).toUtf8().constData(), stdout);
        // What was left out of the colour given, said beside the answer.
        QString note = ReadColorNote({ command.Colour, command.AlphaIgnored, command.Clipped });
        if (command.Format == QLatin1String("name") && !NearestName(command.Colour).Exact)
            note += (note.isEmpty() ? QString() : QStringLiteral("；")) + QStringLiteral("没有这个颜色的名字，这是最接近的");
        if (!note.isEmpty())
            std::fputs((QStringLiteral("tintora: ") + note + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 0;
    }
    case TCommandLine::TAction::Export:
    case TCommandLine::TAction::Import: {
        // The library and a file: no display, no window, no word to a running copy.
        const QCoreApplication core(argc, argv);
        return RunPaletteCommand(command);
    }
    case TCommandLine::TAction::Version:
        std::fputs("tintora " TINTORA_VERSION "\n", stdout);
        return 0;
    case TCommandLine::TAction::Error:
        std::fputs(QStringLiteral("tintora: %1\n%2").arg(command.Error, QStringLiteral("tintora --help\n")).toUtf8().constData(),
            stderr);
        return ExitFailed;
    default:
        break;
    }
    // Qt keeps only its own options; ours are read above.
    int qtArgc = 1;
    if (const QString problem = PrepareDisplay(); !problem.isEmpty()) {
        std::fputs(QStringLiteral("tintora: %1\n").arg(problem).toUtf8().constData(), stderr);
        return ExitFailed;
    }

    // What the launcher gave this start to raise a window, taken before Qt takes it for
    // itself (its X11 platform removes DESKTOP_STARTUP_ID at start); a second start hands
    // it over with its request.
    TActivation activation { qEnvironmentVariable("XDG_ACTIVATION_TOKEN"), qEnvironmentVariable("DESKTOP_STARTUP_ID") };
    activation.Pick = command.Action == TCommandLine::TAction::Pick;
    FontWarmup fonts;
    TintoraApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintora"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TINTORA_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Every window's, the message boxes' too (a desktop that finds no launcher for the
    // program shows a generic one otherwise).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tintora.png")));
    // On Wayland a box's frame is Qt's or the desktop's, with minimise and maximise
    // whatever the box asks for; there it wears the program's own, as its windows do.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        SetMessageBoxPresenter(ExecInSkinFrame);

    // A pick that prints: on its own, nothing else of the program takes part.
    if (command.Action == TCommandLine::TAction::PrintPick) {
        fonts.Wait();
        TintoraApplication::UseProgramFont();
        const std::unique_ptr<Desktop> desktop = CreateDesktop(PortalAppId());
        const int picked = RunOneShotPick(*desktop, command.Format);
        FinishPendingScreenshots(5000);
        return picked;
    }

    // A second start (a second click on the launcher, or tintora --pick) brings the
    // running copy's window back, also from the tray, and ends here.
    TSingleInstance instance;
    if (instance.HandOverToRunningCopy(activation))
        return 0;

    fonts.Wait();
    TintoraApplication::UseProgramFont();

    const TModalKeeper modalKeeper;
    const std::unique_ptr<Desktop> desktop = CreateDesktop(PortalAppId());
    if (!CreateApplicationWindows(*desktop, Windows))
        return 1;
    TfrmMain* const frmMain = Windows.Main;

    // The main window's close ends the run, also while other windows are open. The end
    // of the session closes it the same way: the history is written.
    // exit, not quit: quit first asks every other window to close, and one that only
    // hides on closing (颜色参照表) would cancel it.
    QObject::connect(frmMain, &TfrmMain::FormClosed, &app, [] { QCoreApplication::exit(0); });
    TSessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &TSessionEnd::EndRequested, frmMain, &QWidget::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, frmMain, &QWidget::close);
    std::atexit(SaveHistoryAtExit);
    QObject::connect(&instance, &TSingleInstance::ShowRequested, frmMain, [frmMain](const TActivation& request) {
        WindowSystem::UseActivation(frmMain, request.WaylandToken, request.StartupId);
        // A pick leaves the window where it is: it would cover what is to be picked.
        if (request.Pick)
            frmMain->PickFromOutside();
        else
            frmMain->RestoreFromTray();
    });
    // A start for a pick shows the window once the pick is over.
    if (activation.Pick)
        QTimer::singleShot(0, frmMain, [frmMain] { frmMain->PickFromOutside(true); });
    else
        frmMain->show();
    const int result = app.exec();
    DestroyApplicationWindows(Windows);
    // A screenshot asked for just before the end is still removed when it arrives.
    FinishPendingScreenshots(5000);
    return result;
}
