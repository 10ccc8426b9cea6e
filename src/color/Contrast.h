#pragma once

#include "color/Color.h"

// How far apart two colours are for the eye, as WCAG 2 measures it.

// Relative luminance of an sRGB colour: 0 for black, 1 for white (each channel made
// linear with the sRGB transfer function, then weighted 0.2126, 0.7152, 0.0722).
[[nodiscard]] double RelativeLuminance(TRGBColor c);

// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter:
// from 1 (the same) to 21 (black and white); the order does not matter.
[[nodiscard]] double ContrastRatio(TRGBColor a, TRGBColor b);

// The least ratio at which text or a mark reads on its fill (WCAG's large text and
// non-text elements).
inline constexpr double ReadableRatio = 3.0;

// What to draw text or a mark in on `fill`: `preferred` where it reads there, else black
// or white, whichever stands out more from the fill.
[[nodiscard]] TRGBColor ReadableOn(TRGBColor fill, TRGBColor preferred);

// The complement of the fill (the program's colour for text and marks on a colour),
// where it reads; on mid-tones, whose complement is nearly themselves, black or white.
[[nodiscard]] inline TRGBColor ReadableComplementOf(TRGBColor fill) { return ReadableOn(fill, ComplementOf(fill)); }
