/*
 * Turns a colour into each text form the program offers, and rounds it to web-safe values. The hex
 * and decimal forms are built character by character into a reserved QString. The CSS forms take
 * hue, whiteness and blackness from HueOf, and the OKLab forms take theirs from ToOkLab and
 * ToOkLch. TextForms holds the one static table of each form's name, menu title and maker, and
 * FindTextForm looks a form up in it by exact name.
 */
#include "color/ColorForms.h"

#include "color/NamedColors.h"
#include "color/OkLab.h"

#include <algorithm>
#include <cmath>

namespace {

// The forms are made on every eyedropper move: written out by hand, not through
// QString::arg, which parses its pattern each time.
void AppendHex2(QString& text, std::uint8_t v)
{
    // Indexed by a nibble only, since v >> 4 of a byte is at most 15: for v = 200, 200 >> 4 = 12
    // gives 'C' and 200 & 0xF = 8 gives '8', so "C8".
    static constexpr char digits[] = "0123456789ABCDEF";
    text += QLatin1Char(digits[v >> 4]);
    text += QLatin1Char(digits[v & 0xF]);
}

void AppendDecimal(QString& text, std::uint8_t v)
{
    // Leading digits are written only where present, so there is no zero padding: 7 gives "7", and
    // 105 gives '1', then 105 / 10 % 10 = 0, then 5. Without the % 10 the middle digit would be
    // 10, which is no digit.
    if (v >= 100)
        text += QLatin1Char(char('0' + v / 100));
    if (v >= 10)
        text += QLatin1Char(char('0' + v / 10 % 10));
    text += QLatin1Char(char('0' + v % 10));
}

} // namespace

// A prefix and three bytes in upper-case hex: the web form and the colour constant.
static QString HexBytes(QLatin1String prefix, std::uint8_t first, std::uint8_t second, std::uint8_t third)
{
    QString text;
    // Room for the prefix and six digits, so the three appends below do not grow the string.
    text.reserve(prefix.size() + 6);
    text += prefix;
    AppendHex2(text, first);
    AppendHex2(text, second);
    AppendHex2(text, third);
    return text;
}

QString WebForm(TRGBColor c) { return HexBytes(QLatin1String("#"), c.R, c.G, c.B); }

QString RGBForm(TRGBColor c)
{
    QString text;
    text.reserve(16);
    text += QLatin1String("RGB(");
    AppendDecimal(text, c.R);
    text += QLatin1Char(',');
    AppendDecimal(text, c.G);
    text += QLatin1Char(',');
    AppendDecimal(text, c.B);
    text += QLatin1Char(')');
    return text;
}

// The bytes go blue, green, red after "$00": orange (255,128,0) gives "$000080FF".
QString DelphiForm(TRGBColor c) { return HexBytes(QLatin1String("$00"), c.B, c.G, c.R); }

namespace {

// A number with at most one decimal: 30.1, 50 (not 50.0).
QString OneDecimal(double v)
{
    // Rounds to tenths first, so 30.12 gives "30.1" and 50 gives "50.0", which the chop turns into
    // "50".
    QString text = QString::number(std::round(v * 10) / 10, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

// Fixed decimals, never "-0.0000".
QString Fixed(double v, int decimals)
{
    QString text = QString::number(v, 'f', decimals);
    // A value like -0.00001 prints as "-0.0000"; its digits read back as zero, so the sign is
    // dropped.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0)
        text.remove(0, 1);
    return text;
}

// A hue in degrees as its form shows it: 0 to under 360 after rounding.
QString Hue(double degrees, int decimals)
{
    const QString text = decimals == 1 ? OneDecimal(degrees) : Fixed(degrees, decimals);
    // Rounding can carry a hue just under 360 up to it: 359.96 at one decimal becomes "360", which
    // is written as 0 instead.
    return text.toDouble() >= 360.0 ? (decimals == 1 ? QStringLiteral("0") : Fixed(0, decimals)) : text;
}

struct THueRange {
    double Hue = 0; // degrees, 0 for greys
    double Max = 0, Min = 0; // channels, 0 to 1
};

THueRange HueOf(TRGBColor c)
{
    const double r = c.R / 255.0, g = c.G / 255.0, b = c.B / 255.0;
    THueRange range { 0, std::max({ r, g, b }), std::min({ r, g, b }) };
    const double d = range.Max - range.Min;
    // Where max equals min (the greys) the hue stays 0, since d would be zero in each division
    // below.
    if (d > 0) {
        // The sector formula for whichever channel is largest. The + 6 and fmod bring a negative
        // (g - b) / d into 0 to 6: orange (1, 0.502, 0) gives 0.502, times 60 is 30.12; r = 1, g =
        // 0, b = 0.5 gives 5.5, so 330.
        if (range.Max == r)
            range.Hue = 60 * std::fmod((g - b) / d + 6, 6.0);
        else if (range.Max == g)
            range.Hue = 60 * ((b - r) / d + 2);
        else
            range.Hue = 60 * ((r - g) / d + 4);
    }
    return range;
}

} // namespace

QString HexForm(TRGBColor c) { return WebForm(c).toLower(); }

QString CssRgbForm(TRGBColor c) { return QStringLiteral("rgb(%1 %2 %3)").arg(c.R).arg(c.G).arg(c.B); }

QString CssHslForm(TRGBColor c)
{
    const THueRange h = HueOf(c);
    const double l = (h.Max + h.Min) / 2;
    const double d = h.Max - h.Min;
    // The d == 0 test covers the greys, black and white among them, where 1 - |2l - 1| can be 0.
    // Orange: l = 0.5 and s = 1 / (1 - 0) = 1, so "hsl(30.1 100% 50%)".
    const double s = d == 0 ? 0 : d / (1 - std::abs(2 * l - 1));
    return QStringLiteral("hsl(%1 %2% %3%)").arg(Hue(h.Hue, 1), OneDecimal(s * 100), OneDecimal(l * 100));
}

QString CssHwbForm(TRGBColor c)
{
    const THueRange h = HueOf(c);
    // Whiteness is the smallest channel and blackness is one minus the largest: orange gives 0%
    // and 0%.
    return QStringLiteral("hwb(%1 %2% %3%)").arg(Hue(h.Hue, 1), OneDecimal(h.Min * 100), OneDecimal((1 - h.Max) * 100));
}

QString OkLabForm(TRGBColor c)
{
    const TOkLab lab = ToOkLab(c);
    return QStringLiteral("oklab(%1 %2 %3)").arg(Fixed(lab.L, 4), Fixed(lab.a, 4), Fixed(lab.b, 4));
}

QString OkLchForm(TRGBColor c)
{
    const TOkLch lch = ToOkLch(c);
    // Chroma is tested after rounding to four decimals, so a chroma that prints as 0.0000 also
    // counts as no colour.
    const QString chroma = Fixed(lch.C, 4);
    // No hue where there is no colour: CSS's "none".
    const QString hue = chroma.toDouble() == 0 ? QStringLiteral("none") : Hue(lch.H, 2);
    return QStringLiteral("oklch(%1 %2 %3)").arg(Fixed(lch.L, 4), chroma, hue);
}

QString Vec3Form(TRGBColor c)
{
    // Each channel is divided by 255 and written to three decimals: 128 gives 0.502.
    return QStringLiteral("vec3(%1, %2, %3)").arg(Fixed(c.R / 255.0, 3), Fixed(c.G / 255.0, 3), Fixed(c.B / 255.0, 3));
}

QString NameForm(TRGBColor c)
{
    // The name alone, also for the nearest: what CSS takes. Menus mark the nearest "≈".
    return QLatin1String(NearestName(c).Name);
}

std::span<const TTextForm> TextForms()
{
    // Static, so the returned span and the pointers FindTextForm hands out stay valid for the
    // whole run; the order here is the menu order.
    static constexpr TTextForm forms[] = {
        { "web", "网页 #RRGGBB", WebForm },
        { "rgb", "RGB(r,g,b)", RGBForm },
        { "delphi", "Delphi $00BBGGRR", DelphiForm },
        { "hex", "十六进制 #rrggbb", HexForm },
        { "css-rgb", "CSS rgb()", CssRgbForm },
        { "css-hsl", "CSS hsl()", CssHslForm },
        { "css-hwb", "CSS hwb()", CssHwbForm },
        { "oklab", "CSS oklab()", OkLabForm },
        { "oklch", "CSS oklch()", OkLchForm },
        { "vec3", "GLSL vec3", Vec3Form },
        { "name", "CSS 颜色名", NameForm },
    };
    return forms;
}

const TTextForm* FindTextForm(QStringView name)
{
    for (const TTextForm& form : TextForms()) {
        // An exact, case-sensitive match on the command-line name; an unknown name gives nullptr.
        if (name == QLatin1String(form.Name))
            return &form;
    }
    return nullptr;
}

// Divides by 51 and rounds to a whole number of steps from 0 to 5, so results are 0, 51, ..., 255:
// 128 / 51 = 2.51 rounds to 3, giving 153; 25 gives 0 and 26 gives 51.
std::uint8_t WebSafeChannel(std::uint8_t channel) { return std::uint8_t(std::nearbyint(channel / 51.0) * 51); }

TRGBColor WebSafe(TRGBColor c) { return { WebSafeChannel(c.R), WebSafeChannel(c.G), WebSafeChannel(c.B) }; }
