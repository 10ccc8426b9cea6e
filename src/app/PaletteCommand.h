#pragma once

struct TCommandLine;

// tintora --export FILE and tintora --import FILE: the colour library and a palette
// file, with no window. Says what was done on standard output, or why not on standard
// error; returns the exit code (0 done, 2 not).
int RunPaletteCommand(const TCommandLine& command);
