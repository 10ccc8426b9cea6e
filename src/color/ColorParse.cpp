/*
 * Parses pasted or typed text into a colour, in stages. ReadColor trims and lowercases the text
 * and strips a leading "≈". It then tries, in order, hex after "#" or "$", color(srgb …), a
 * function call, a bare "r,g,b" triple and the named colours. ReadCall splits a call into its
 * name, exactly three arguments typed by ReadArg, and an optional alpha. ReadFunction maps the
 * named space to gamma-encoded sRGB in 0 to 1, going through linear light for the Lab spaces, and
 * FromUnit rounds the result to bytes and records clipping; an opacity short of full is dropped
 * and only flagged.
 */
#include "color/ColorParse.h"

#include "color/NamedColors.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// One argument of a colour function.
struct TArg {
    // None stands for CSS's "none" keyword and carries the value 0.
    enum class TKind { Number, Percent, Angle, None };
    TKind Kind = TKind::Number;
    double Value = 0; // an angle in degrees
};

using TArgs = QList<TArg>;

std::optional<TArg> ReadArg(const QString& word)
{
    // Text arrives lowercased from ReadColor, so "NONE" also matches here.
    if (word == QLatin1String("none"))
        return TArg { TArg::TKind::None, 0 };
    // Accepts "5", "5.", ".5", signed forms and exponents, with an optional unit written straight
    // after; anything else in the word fails the whole match.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:e[+-]?\\d+)?)(%|deg|rad|grad|turn)?$"));
    const QRegularExpressionMatch match = number.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    const double value = match.captured(1).toDouble();
    // An exponent such as 1e400 parses to infinity and is refused here.
    if (!std::isfinite(value))
        return std::nullopt;
    const QString unit = match.captured(2);
    if (unit.isEmpty())
        return TArg { TArg::TKind::Number, value };
    if (unit == QLatin1String("%"))
        return TArg { TArg::TKind::Percent, value };
    if (unit == QLatin1String("deg"))
        return TArg { TArg::TKind::Angle, value };
    // Units are converted to degrees: pi rad gives 180, 100grad gives 90 and 0.5turn gives 180.
    if (unit == QLatin1String("rad"))
        return TArg { TArg::TKind::Angle, value * 180 / std::numbers::pi };
    if (unit == QLatin1String("grad"))
        return TArg { TArg::TKind::Angle, value * 0.9 };
    return TArg { TArg::TKind::Angle, value * 360 }; // turn
}

// "name(a, b, c)", "name(a b c / alpha)": the name and the three (or four) arguments;
// the alpha, where given, last.
struct TCall {
    QString Name;
    TArgs Args;
    std::optional<TArg> Alpha;
};

std::optional<TCall> ReadCall(const QString& text)
{
    // The greedy (.*) runs to the final ')', so the name must start with a letter and the text
    // must end at that parenthesis.
    static const QRegularExpression call(QStringLiteral("^([a-z][a-z0-9-]*)\\s*\\((.*)\\)$"));
    const QRegularExpressionMatch match = call.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    TCall result { match.captured(1), {}, std::nullopt };
    QString inside = match.captured(2).trimmed();
    QString alphaText;
    const qsizetype slash = inside.indexOf(QLatin1Char('/'));
    // A slash belongs to the blank-separated form only: a slash with commas before it, or with
    // nothing after it, is refused.
    if (slash >= 0) {
        alphaText = inside.mid(slash + 1).trimmed();
        inside = inside.left(slash).trimmed();
        if (alphaText.isEmpty() || inside.contains(QLatin1Char(',')))
            return std::nullopt;
    }
    static const QRegularExpression commas(QStringLiteral("\\s*,\\s*"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const bool withCommas = inside.contains(QLatin1Char(','));
    // Comma splits keep empty parts, so "1,,2" yields an empty word that ReadArg rejects; blank
    // splits skip empty parts.
    const QStringList words = withCommas ? inside.split(commas) : inside.split(blanks, Qt::SkipEmptyParts);
    for (const QString& word : words) {
        const std::optional<TArg> arg = ReadArg(word);
        if (!arg)
            return std::nullopt;
        result.Args.append(*arg);
    }
    // Four comma-separated arguments are the legacy alpha: "rgba(255, 0, 0, 0.5)" leaves three
    // channels and an alpha of 0.5. Four blank-separated arguments have no such reading and fail
    // the count check below.
    if (withCommas && result.Args.size() == 4) { // rgba(r, g, b, a)
        result.Alpha = result.Args.takeLast();
    } else if (!alphaText.isEmpty()) {
        result.Alpha = ReadArg(alphaText);
        if (!result.Alpha)
            return std::nullopt;
    }
    // ReadFunction indexes v[0] to v[2] without checking, relying on exactly three arguments here.
    if (result.Args.size() != 3)
        return std::nullopt;
    return result;
}

// A value given as a number, or as a percentage of `fullPercent`.
double Scaled(const TArg& arg, double fullPercent)
{
    // A percentage is taken of that channel's full value: 50% with 255 gives 127.5.
    return arg.Kind == TArg::TKind::Percent ? arg.Value / 100 * fullPercent : arg.Value;
}

std::optional<double> Hue(const TArg& arg)
{
    // A percentage has no meaning as a hue; an angle already holds degrees.
    if (arg.Kind == TArg::TKind::Percent)
        return std::nullopt;
    return arg.Value; // a number is degrees; none is 0
}

bool OpaqueEnough(const std::optional<TArg>& alpha)
{
    if (!alpha || alpha->Kind == TArg::TKind::None)
        return true;
    // A number alpha is read on 0 to 1, so "1" and "100%" are both opaque; the small tolerance
    // lets an alpha that computes a hair under 1 count as full.
    return Scaled(*alpha, 1) >= 1 - 1e-9;
}

// Gamma-encoded sRGB in 0..1 to the colour, each channel brought to its range.
TReadColor FromUnit(std::array<double, 3> rgb)
{
    TReadColor read { {}, false, false };
    std::uint8_t channels[3] {};
    for (int i = 0; i < 3; ++i) {
        // Being off by less than half a step still rounds into range, so only values past -0.5 or
        // 255.5, or not finite, are marked clipped: 300 is clipped to 255, while 255.4 rounds to
        // 255 unflagged.
        const double v = rgb[std::size_t(i)] * 255;
        if (!std::isfinite(v) || v < -0.5 || v > 255.5)
            read.Clipped = true;
        // A value that is not finite becomes 0 before clamping and rounding.
        channels[i] = std::uint8_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 255.0)));
    }
    read.Color = { channels[0], channels[1], channels[2] };
    return read;
}

double Encoded(double linear)
{
    // The sRGB transfer function is applied to the magnitude and the sign is put back, so negative
    // light outside the gamut stays negative and FromUnit flags it.
    const double sign = linear < 0 ? -1 : 1;
    const double a = std::abs(linear);
    return sign * (a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1 / 2.4) - 0.055);
}

TReadColor FromLinear(std::array<double, 3> linear)
{
    return FromUnit({ Encoded(linear[0]), Encoded(linear[1]), Encoded(linear[2]) });
}

std::array<double, 3> HslToUnit(double hue, double s, double l)
{
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
    hue = std::fmod(hue, 360);
    if (hue < 0)
        hue += 360;
    s = std::clamp(s, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    // Each f(n) gives one channel. For hue 120, s = 1, l = 0.5: a = 0.5; f(0) has k = 4, so red is
    // 0.5 - 0.5 = 0; f(8) has k = 0, so green is 0.5 + 0.5 = 1; f(4) has k = 8, so blue is 0. The
    // result is pure green.
    const double a = s * std::min(l, 1 - l);
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        return l - a * std::max(-1.0, std::min({ k - 3, 9 - k, 1.0 }));
    };
    return { f(0), f(8), f(4) };
}

// OKLab to linear sRGB (Björn Ottosson's matrices, "A perceptual color space for image
// processing", 2020).
std::array<double, 3> OkLabToLinear(double L, double a, double b)
{
    // Each response is cubed, and the three are mixed into linear red, green and blue, not yet
    // gamma-encoded.
    const double l = std::pow(L + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(L - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(L - 0.0894841775 * a - 1.2914855480 * b, 3);
    return {
        4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
        -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
        -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s,
    };
}

// CIE Lab (D50, as CSS's lab()) to linear sRGB: to XYZ, Bradford-adapted to D65, to
// linear sRGB (CSS Color 4's conversion and matrices).
std::array<double, 3> LabToLinear(double L, double a, double b)
{
    constexpr double epsilon = 216.0 / 24389;
    constexpr double kappa = 24389.0 / 27;
    const double fy = (L + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    // Below epsilon the cube is replaced by the linear segment, and x and z are scaled to the
    // reference white.
    const double x = (fx * fx * fx > epsilon ? fx * fx * fx : (116 * fx - 16) / kappa) * (0.3457 / 0.3585);
    const double y = L > kappa * epsilon ? fy * fy * fy : L / kappa;
    const double z = (fz * fz * fz > epsilon ? fz * fz * fz : (116 * fz - 16) / kappa) * ((1.0 - 0.3457 - 0.3585) / 0.3585);
    const double X = 0.9554734527042182 * x - 0.023098536874261423 * y + 0.0632593086610217 * z;
    const double Y = -0.028369706963208136 * x + 1.0099954580058226 * y + 0.021041398966943008 * z;
    const double Z = 0.012314001688319899 * x - 0.020507696433477912 * y + 1.3303659366080753 * z;
    return {
        3.2409699419045226 * X - 1.537383177570094 * Y - 0.4986107602930034 * Z,
        -0.9692436362808796 * X + 1.8759675015077202 * Y + 0.04155505740717559 * Z,
        0.05563007969699366 * X - 0.20397695888897652 * Y + 1.0569715142428786 * Z,
    };
}

std::optional<TReadColor> ReadFunction(const TCall& call)
{
    const TArgs& v = call.Args;
    const QString& name = call.Name;
    std::optional<TReadColor> read;
    // Turns chroma and a hue in degrees into the a and b axes: chroma 0.1 at hue 90 gives a ≈ 0
    // and b = 0.1.
    const auto polar = [](double c, double hue) {
        const double h = hue * std::numbers::pi / 180;
        return std::pair { c * std::cos(h), c * std::sin(h) };
    };
    if (name == QLatin1String("rgb") || name == QLatin1String("rgba")) {
        // rgb() takes numbers on 0 to 255 or percentages, never angles: rgb(50% 0 0) gives 127.5 /
        // 255 = 0.5, then byte 128.
        for (const TArg& arg : v)
            if (arg.Kind == TArg::TKind::Angle)
                return std::nullopt;
        read = FromUnit({ Scaled(v[0], 255) / 255, Scaled(v[1], 255) / 255, Scaled(v[2], 255) / 255 });
    } else if (name == QLatin1String("hsl") || name == QLatin1String("hsla") || name == QLatin1String("hwb")) {
        // hsl(120 100% 50%) gives s = 1 and l = 0.5, which is pure green; 50 and 50% both give
        // 0.5, since Value is divided by 100 either way.
        const std::optional<double> hue = Hue(v[0]);
        if (!hue || v[1].Kind == TArg::TKind::Angle || v[2].Kind == TArg::TKind::Angle)
            return std::nullopt;
        // Percentages, or (CSS Color 4) plain numbers meaning the same.
        const double second = v[1].Value / 100;
        const double third = v[2].Value / 100;
        if (name == QLatin1String("hwb")) {
            const double white = std::clamp(second, 0.0, 1.0);
            const double black = std::clamp(third, 0.0, 1.0);
            // Whiteness and blackness summing to 1 or more leave only a grey in their ratio: hwb(0
            // 60% 60%) gives 0.6 / 1.2 = 0.5, byte 128.
            if (white + black >= 1) {
                const double grey = white / (white + black);
                read = FromUnit({ grey, grey, grey });
            } else {
                // Otherwise the fully saturated hue is scaled down by what white and black leave,
                // then lifted by the white.
                std::array<double, 3> pure = HslToUnit(*hue, 1, 0.5);
                for (double& c : pure)
                    c = c * (1 - white - black) + white;
                read = FromUnit(pure);
            }
        } else {
            read = FromUnit(HslToUnit(*hue, second, third));
        }
    } else if (name == QLatin1String("oklab") || name == QLatin1String("oklch") || name == QLatin1String("lab")
        || name == QLatin1String("lch")) {
        // The name picks the scales. OKLab's L runs to 1 and CIE's to 100; a percentage of a or b
        // scales to 0.4 or 125, and a percentage of chroma to 0.4 or 150. oklab(50% 0 0) gives L =
        // 0.5.
        const bool ok = name.startsWith(QLatin1String("ok"));
        const bool lch = name.endsWith(QLatin1String("lch"));
        // Only the third argument of an lch form may be an angle.
        if (v[0].Kind == TArg::TKind::Angle || v[1].Kind == TArg::TKind::Angle || (!lch && v[2].Kind == TArg::TKind::Angle))
            return std::nullopt;
        const double L = std::clamp(Scaled(v[0], ok ? 1.0 : 100.0), 0.0, ok ? 1.0 : 100.0);
        double a = 0;
        double b = 0;
        if (lch) {
            const std::optional<double> hue = Hue(v[2]);
            if (!hue)
                return std::nullopt;
            // A negative chroma is taken as 0.
            const double chroma = std::max(0.0, Scaled(v[1], ok ? 0.4 : 150.0));
            std::tie(a, b) = polar(chroma, *hue);
        } else {
            a = Scaled(v[1], ok ? 0.4 : 125.0);
            b = Scaled(v[2], ok ? 0.4 : 125.0);
        }
        // The Lab spaces come out as linear light, so FromLinear encodes the values before
        // rounding.
        read = FromLinear(ok ? OkLabToLinear(L, a, b) : LabToLinear(L, a, b));
    } else if (name == QLatin1String("vec3")) {
        for (const TArg& arg : v)
            if (arg.Kind != TArg::TKind::Number)
                return std::nullopt;
        // vec3 takes plain numbers from 0 to 1 only, and no alpha.
        if (call.Alpha)
            return std::nullopt;
        read = FromUnit({ v[0].Value, v[1].Value, v[2].Value });
    } else {
        return std::nullopt;
    }
    // Every branch that reaches this line has set read.
    read->AlphaIgnored = !OpaqueEnough(call.Alpha);
    return read;
}

std::optional<TReadColor> ReadHex(QStringView digits, bool blueFirst)
{
    // Only lowercase hex letters are accepted, which suffices because ReadColor lowercases first.
    for (const QChar ch : digits)
        if (!ch.isDigit() && !(ch >= QLatin1Char('a') && ch <= QLatin1Char('f')))
            return std::nullopt;
    const QString text = digits.toString();
    const auto at = [&](qsizetype i, qsizetype n) { return text.mid(i, n).toUInt(nullptr, 16); };
    TReadColor read;
    // "000080ff" has eight digits starting with "00", so it recurses on "0080ff" and reads red
    // from the last pair: ff, 80, 00, which is orange.
    if (blueFirst) { // "$00BBGGRR", or "$BBGGRR"
        if (text.size() == 8 && text.startsWith(QLatin1String("00")))
            return ReadHex(digits.mid(2), true);
        if (text.size() != 6)
            return std::nullopt;
        read.Color = { std::uint8_t(at(4, 2)), std::uint8_t(at(2, 2)), std::uint8_t(at(0, 2)) };
        return read;
    }
    switch (text.size()) {
    case 3:
    case 4:
        // Short forms repeat each digit, and times 17 does this: f becomes 255 and 8 becomes 136,
        // so "f80" is (255,136,0).
        read.Color = { std::uint8_t(at(0, 1) * 17), std::uint8_t(at(1, 1) * 17), std::uint8_t(at(2, 1) * 17) };
        read.AlphaIgnored = text.size() == 4 && at(3, 1) != 0xF;
        return read;
    case 6:
    case 8:
        read.Color = { std::uint8_t(at(0, 2)), std::uint8_t(at(2, 2)), std::uint8_t(at(4, 2)) };
        // An alpha other than full is read and only flagged: "#ff800080" gives orange with
        // AlphaIgnored set.
        read.AlphaIgnored = text.size() == 8 && at(6, 2) != 0xFF;
        return read;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<TReadColor> ReadColor(QStringView text)
{
    // Anything longer is no colour (a paragraph on the clipboard, say).
    if (text.size() > 200)
        return std::nullopt;
    // Lowercasing lets "#FF8000" and "RGB(255,128,0)", as WebForm and RGBForm write them, read
    // back. The length check above runs on the text before trimming.
    QString t = text.trimmed().toString().toLower();
    // Strips the mark a menu puts before a nearest name.
    if (t.startsWith(QStringLiteral("≈")))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A text starting with "#" or "$" is read as hex only; if that read fails, no other form is
    // tried.
    if (t.startsWith(QLatin1Char('#')))
        return ReadHex(QStringView(t).mid(1), false);
    if (t.startsWith(QLatin1Char('$')))
        return ReadHex(QStringView(t).mid(1), true);
    if (t.startsWith(QLatin1String("color(")) && t.endsWith(QLatin1Char(')'))) {
        // color(srgb r g b [/ alpha]): the channels from 0 to 1.
        QString inside = t.mid(6, t.size() - 7).trimmed();
        if (!inside.startsWith(QLatin1String("srgb ")))
            return std::nullopt;
        // The text is rebuilt as a call so that ReadCall splits its arguments and alpha.
        // Percentages here are of 1, so 50% gives 0.5.
        const std::optional<TCall> call = ReadCall(QStringLiteral("srgb(") + inside.mid(5) + QLatin1Char(')'));
        if (!call || inside.contains(QLatin1Char(',')))
            return std::nullopt;
        for (const TArg& arg : call->Args)
            if (arg.Kind == TArg::TKind::Angle)
                return std::nullopt;
        TReadColor read = FromUnit({ Scaled(call->Args[0], 1), Scaled(call->Args[1], 1), Scaled(call->Args[2], 1) });
        read.AlphaIgnored = !OpaqueEnough(call->Alpha);
        return read;
    }
    // Any text shaped like a call returns ReadFunction's answer, so an unknown function name is
    // never tried as a triple or a colour name.
    if (const std::optional<TCall> call = ReadCall(t))
        return ReadFunction(*call);
    // "r,g,b": three whole numbers from 0 to 255.
    static const QRegularExpression triple(QStringLiteral("^(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})$"));
    // Up to three digits per channel, and a value over 255 is refused outright rather than
    // clipped: "300,0,0" reads as nothing.
    if (const QRegularExpressionMatch match = triple.match(t); match.hasMatch()) {
        int channels[3] {};
        for (int i = 0; i < 3; ++i) {
            channels[i] = match.captured(i + 1).toInt();
            if (channels[i] > 255)
                return std::nullopt;
        }
        return TReadColor { { std::uint8_t(channels[0]), std::uint8_t(channels[1]), std::uint8_t(channels[2]) }, false, false };
    }
    // Names are compared after lowercasing, so "Orange" finds "orange"; the table is scanned in
    // order.
    for (const TNamedColor& named : NamedColors())
        if (t == QLatin1String(named.Name))
            return TReadColor { RGBOfQRgb(named.RGB), false, false };
    return std::nullopt;
}

QString ReadColorNote(const TReadColor& read)
{
    QStringList notes;
    if (read.AlphaIgnored)
        notes << QStringLiteral("透明度已略去");
    if (read.Clipped)
        notes << QStringLiteral("超出 sRGB，已截到边上");
    // Empty when neither flag is set; two notes are joined by a full-width semicolon.
    return notes.join(QStringLiteral("；"));
}

bool IsPlainWord(QStringView text)
{
    const QStringView t = text.trimmed();
    // Any character that is not a letter, such as a digit, '#' or '(', makes the text a notation;
    // blank text is no word.
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.isLetter(); });
}
