#pragma once

// Colours as people paste and type them: every form the program writes, and CSS Color
// 4's ways of writing an sRGB colour. A pure rule, no widgets.

#include "color/Color.h"

#include <QString>
#include <QStringView>

#include <optional>

struct TReadColor {
    TRGBColor Color;
    bool AlphaIgnored = false; // an opacity other than full was given and left out
    bool Clipped = false; // outside what the screen shows, brought to its edge
};

// What `text` names, or none: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"; "$00BBGGRR" (the
// colour value, blue first); "r,g,b" (whole numbers 0 to 255); rgb() and rgba() with
// commas or blanks, numbers or percentages, "/ alpha"; hsl(), hsla(), hwb(); lab(),
// lch() (CIE, D50); oklab(), oklch(); color(srgb r g b); vec3(r, g, b) from 0 to 1; a
// CSS colour name ("≈" before it, as the name form marks the nearest, is allowed).
// Letters in either case, blanks around; "none" for a channel is 0. Hues take deg, rad,
// grad or turn. A channel past its range is brought to it, and `Clipped` says so.
[[nodiscard]] std::optional<TReadColor> ReadColor(QStringView text);

// What the user is told about a colour read, or nothing: "透明度已略去" where an opacity was
// left out, "超出 sRGB，已截到边上" where a channel was brought to its range.
[[nodiscard]] QString ReadColorNote(const TReadColor& read);

// Whether `text` is a plain word (a colour name, say) rather than a notation: a search
// keeps such a word a name to look for.
[[nodiscard]] bool IsPlainWord(QStringView text);
