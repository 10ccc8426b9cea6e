#pragma once

#include "color/Color.h"

#include <QString>
#include <QStringList>

// What a start was asked to do, read from its arguments (the program's name left out).
struct TCommandLine {
    enum class TAction {
        Run, // start, or bring the running copy forward
        Pick, // the same, then pick
        PrintPick, // one pick in this process, printed; nothing else touched
        Convert, // print Colour in Format, no screen needed
        Export, // the library to File as a palette, no screen needed
        Import, // File's palette into the library, no screen needed
        Help,
        Version,
        Error, // the arguments make no sense: Error says why
    };
    TAction Action = TAction::Run;
    QString Format = QStringLiteral("web"); // the text form PrintPick and Convert print
    TRGBColor Colour; // for Convert
    bool AlphaIgnored = false; // the colour given had an opacity, which is left out
    bool Clipped = false; // the colour given lies outside sRGB and was brought to its edge
    QString File; // for Export and Import
    QString Error;
};

[[nodiscard]] TCommandLine ParseCommandLine(const QStringList& arguments);
// What --help prints, in Chinese and English.
[[nodiscard]] QString HelpText();

// The exit codes of a printed pick.
inline constexpr int ExitPicked = 0;
inline constexpr int ExitGivenUp = 1;
inline constexpr int ExitFailed = 2; // no screen to read, or arguments refused
