#pragma once

// The text forms of a colour and the web-safe rounding: pure rules, no widgets.

#include "color/Color.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

[[nodiscard]] QString WebForm(TRGBColor c); // "#FF8000"
[[nodiscard]] QString RGBForm(TRGBColor c); // "RGB(255,128,0)"
[[nodiscard]] QString DelphiForm(TRGBColor c); // "$000080FF": the colour value, blue first
[[nodiscard]] QString HexForm(TRGBColor c); // "#ff8000"
[[nodiscard]] QString CssRgbForm(TRGBColor c); // "rgb(255 128 0)"
[[nodiscard]] QString CssHslForm(TRGBColor c); // "hsl(30.1 100% 50%)"
[[nodiscard]] QString CssHwbForm(TRGBColor c); // "hwb(30.1 0% 0%)"
[[nodiscard]] QString OkLabForm(TRGBColor c); // "oklab(0.7319 0.1119 0.1484)"
[[nodiscard]] QString OkLchForm(TRGBColor c); // "oklch(0.7319 0.1858 52.98)"
[[nodiscard]] QString Vec3Form(TRGBColor c); // "vec3(1.000, 0.502, 0.000)"
[[nodiscard]] QString NameForm(TRGBColor c); // "orange", or the nearest: "darkorange"

// Every text form by name, in the order menus list them: the one table the command line,
// the menus and the tests read.
struct TTextForm {
    const char* Name; // as the command line takes it: "web"
    const char* Title; // as a menu shows it
    QString (*Make)(TRGBColor);
};
[[nodiscard]] std::span<const TTextForm> TextForms();
// The form of that name, or none.
[[nodiscard]] const TTextForm* FindTextForm(QStringView name);

// Nearest multiple of 51. 51 is odd, so a channel never sits halfway between two.
[[nodiscard]] std::uint8_t WebSafeChannel(std::uint8_t channel);
[[nodiscard]] TRGBColor WebSafe(TRGBColor c);
