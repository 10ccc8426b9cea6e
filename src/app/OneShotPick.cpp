/*
 * Runs a single eyedropper pick inside this function's own event loop and turns its outcome into
 * printed text and an exit code. Sampled keeps the latest colour in a local, Finished prints it or
 * gives up, and Failed reports a message. Each handler ends the loop with QCoreApplication::exit,
 * whose code exec then returns.
 */
#include "app/OneShotPick.h"

#include "app/CommandLine.h"
#include "color/ColorForms.h"
#include "pick/Eyedropper.h"
#include "platform/FrozenScreen.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void WriteLine(std::FILE* stream, const QString& text)
{
    // Flushed at once, so the line is written out before the loop ends rather than left in the
    // buffer.
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

int RunOneShotPick(Desktop& desktop, const QString& format)
{
    const TTextForm* form = FindTextForm(format);
    if (!form)
        return ExitFailed; // refused with the arguments already
    TEyedropper dropper(desktop);
    // Stays InvalidColor until a Sampled signal arrives, so a Picked outcome with no sample ends
    // as ExitGivenUp.
    TColor picked = InvalidColor;
    // The lambdas capture picked and form by reference; both live until exec returns, because the
    // loop runs inside this function.
    QObject::connect(&dropper, &TEyedropper::Sampled, &dropper, [&](const TScreenSample&, TColor colour) { picked = colour; });
    QObject::connect(&dropper, &TEyedropper::Finished, &dropper, [&](TEyedropper::TOutcome outcome) {
        switch (outcome) {
        case TEyedropper::TOutcome::Picked:
            if (picked != InvalidColor) {
                WriteLine(stdout, form->Make(FromTColor(picked)));
                QCoreApplication::exit(ExitPicked);
                return;
            }
            QCoreApplication::exit(ExitGivenUp); // nothing under the pointer to pick
            return;
        case TEyedropper::TOutcome::GivenUp:
            QCoreApplication::exit(ExitGivenUp);
            return;
        case TEyedropper::TOutcome::Unreadable:
            WriteLine(stderr,
                QStringLiteral("tintora: 无法读取屏幕颜色：当前的桌面会话不允许程序读取屏幕 (the screen cannot be read here)"));
            QCoreApplication::exit(ExitFailed);
            return;
        }
    });
    QObject::connect(&dropper, &TEyedropper::Failed, &dropper, [](const QString& message) {
        // Newlines become spaces, so the message stays a single line on stderr.
        WriteLine(stderr, QStringLiteral("tintora: ") + QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        QCoreApplication::exit(ExitFailed);
    });
    // The pick starts from the loop rather than here, so a Finished or Failed emitted at once
    // reaches a running loop; exit called before exec would do nothing.
    QTimer::singleShot(0, &dropper, [&dropper] { dropper.StartPick(); });
    return QCoreApplication::exec();
}
