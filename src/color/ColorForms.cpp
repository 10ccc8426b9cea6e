#include "color/ColorForms.h"

#include <cmath>

namespace {

// The forms are made on every eyedropper move: written out by hand, not through
// QString::arg, which parses its pattern each time.
void AppendHex2(QString& text, std::uint8_t v)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    text += QLatin1Char(digits[v >> 4]);
    text += QLatin1Char(digits[v & 0xF]);
}

void AppendDecimal(QString& text, std::uint8_t v)
{
    if (v >= 100)
        text += QLatin1Char(char('0' + v / 100));
    if (v >= 10)
        text += QLatin1Char(char('0' + v / 10 % 10));
    text += QLatin1Char(char('0' + v % 10));
}

} // namespace

QString WebForm(TRGBColor c)
{
    QString text;
    text.reserve(7);
    text += QLatin1Char('#');
    AppendHex2(text, c.R);
    AppendHex2(text, c.G);
    AppendHex2(text, c.B);
    return text;
}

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

QString DelphiForm(TRGBColor c)
{
    QString text;
    text.reserve(9);
    text += QLatin1String("$00");
    AppendHex2(text, c.B);
    AppendHex2(text, c.G);
    AppendHex2(text, c.R);
    return text;
}

std::span<const TTextForm> TextForms()
{
    static constexpr TTextForm forms[] = {
        { "web", "网页", WebForm },
        { "rgb", "RGB", RGBForm },
        { "delphi", "Delphi", DelphiForm },
    };
    return forms;
}

const TTextForm* FindTextForm(QStringView name)
{
    for (const TTextForm& form : TextForms()) {
        if (name == QLatin1String(form.Name))
            return &form;
    }
    return nullptr;
}

std::uint8_t WebSafeChannel(std::uint8_t channel) { return std::uint8_t(std::nearbyint(channel / 51.0) * 51); }

TRGBColor WebSafe(TRGBColor c) { return { WebSafeChannel(c.R), WebSafeChannel(c.G), WebSafeChannel(c.B) }; }
