/*
 * Checks ReadColor, which turns colour text into a TReadColor carrying flags for clipped channels
 * and ignored alpha, or into nothing when the text is refused. It also checks IsPlainWord. The
 * round-trip test writes sample colours in every form from TextForms and reads each text back. The
 * table test covers CSS Color 4 syntaxes, the program's own forms and texts that must be refused,
 * comparing results through the web form.
 */
#include "color/ColorForms.h"
#include "color/ColorParse.h"

#include <QTest>

Q_DECLARE_METATYPE(TRGBColor)

namespace {
// A refused text becomes "none", which matches the web column of the refused rows, so one QCOMPARE
// covers both outcomes.
QString Web(const std::optional<TReadColor>& read) { return read ? WebForm(read->Color) : QStringLiteral("none"); }
} // namespace

class tst_ColorParse : public QObject {
    Q_OBJECT

private slots:
    // Whatever form the program writes reads back as the colour it was written for (the
    // name form for named colours, whose nearest name is the colour itself).
    void everyFormReadsBack()
    {
        const TRGBColor colours[] = { { 255, 128, 0 }, { 0, 0, 0 }, { 255, 255, 255 }, { 60, 141, 47 }, { 1, 2, 3 },
            { 128, 128, 128 }, { 18, 52, 86 }, { 254, 1, 127 }, { 200, 100, 50 }, { 0, 128, 255 } };
        for (const TTextForm& form : TextForms()) {
            // The name form gives the nearest name, so most colours would read back as a different
            // colour. That form is checked on its own below.
            if (qstrcmp(form.Name, "name") == 0)
                continue;
            for (const TRGBColor c : colours) {
                const QString text = form.Make(c);
                const std::optional<TReadColor> read = ReadColor(text);
                QVERIFY2(read, qPrintable(text));
                QVERIFY2(read->Color == c, qPrintable(QStringLiteral("%1 read as %2").arg(text, WebForm(read->Color))));
                // Text the program writes itself must never be flagged as clipped or as carrying
                // alpha.
                QVERIFY2(!read->Clipped && !read->AlphaIgnored, qPrintable(text));
            }
        }
        QCOMPARE(Web(ReadColor(NameForm({ 255, 140, 0 }))), QStringLiteral("#FF8C00"));
        // 255,139,0 is named darkorange, which reads back as FF8C00 and not as the colour it was
        // written for.
        QCOMPARE(Web(ReadColor(NameForm({ 255, 139, 0 }))), QStringLiteral("#FF8C00")); // the nearest
    }

    // CSS Color 4's sRGB forms, the program's own and the plain ones; what is refused.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("web"); // "none": refused
        QTest::addColumn<bool>("alphaIgnored");
        QTest::addColumn<bool>("clipped");
        // The alpha and clipped flags default to false, so most rows give only the text and the
        // expected colour.
        const auto row = [](const char* name, const char* text, const char* web, bool alpha = false, bool clipped = false) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(web) << alpha << clipped;
        };
        row("#RGB", "#F80", "#FF8800");
        // Alpha 8 of F is not opaque, so it is dropped and flagged. A full alpha, as on the next
        // row, raises no flag.
        row("#RGBA, alpha left out", "#F808", "#FF8800", true);
        row("#RGBA opaque", "#f80f", "#FF8800");
        row("#RRGGBB lower case, blanks", "  #ff8000 ", "#FF8000");
        row("#RRGGBBAA", "#FF800080", "#FF8000", true);
        row("#RRGGBBAA opaque", "#FF8000FF", "#FF8000");
        row("RGB(r,g,b)", "RGB(255,128,0)", "#FF8000");
        row("r,g,b with blanks", " 255 , 128 , 0 ", "#FF8000");
        // The $ form is blue, green, red, so 80FF at the end is green 80 and red FF.
        row("$00BBGGRR", "$000080FF", "#FF8000");
        row("$BBGGRR", "$0080ff", "#FF8000");
        row("rgb() with commas", "rgb(255, 128, 0)", "#FF8000");
        row("rgba() with commas", "rgba(255, 128, 0, 0.5)", "#FF8000", true);
        row("rgba() opaque", "rgba(255,128,0,1)", "#FF8000");
        row("rgb() with blanks and alpha", "rgb(255 128 0 / 50%)", "#FF8000", true);
        row("rgb() percentages", "rgb(100% 50% 0%)", "#FF8000");
        // Fractions are rounded: 254.6 → 255, 127.5 → 128, 0.4 → 0.
        row("rgb() fractions", "rgb(254.6 127.5 0.4)", "#FF8000");
        // A channel given as "none" counts as zero.
        row("rgb() none", "rgb(255 none 0)", "#FF0000");
        // Out-of-range channels are clamped (300 → 255, −20 → 0) and flagged as clipped, not
        // refused.
        row("rgb() past 255", "rgb(300 128 -20)", "#FF8000", false, true);
        row("hsl()", "hsl(30 100% 50%)", "#FF8000");
        row("hsla() with commas", "hsla(30, 100%, 50%, 0.25)", "#FF8000", true);
        // Half a turn, like π radians on the next row, is a hue of 180 degrees, which is cyan.
        row("hsl() in turns", "hsl(0.5turn 100% 50%)", "#00FFFF");
        row("hsl() in radians", "hsl(3.14159265rad 100% 50%)", "#00FFFF");
        // A hue of 390 degrees wraps to 30.
        row("hsl() hue past a turn", "hsl(390deg 100% 50%)", "#FF8000");
        row("hwb()", "hwb(30 0% 0%)", "#FF8000");
        // Whiteness and blackness add up to 120 %, so they are scaled to 50 % each, a grey of 128
        // (0x80).
        row("hwb() all grey", "hwb(120 60% 60%)", "#808080");
        row("oklab()", "oklab(0.7319 0.1119 0.1484)", "#FF8000");
        row("oklab() percentages", "oklab(100% 0% 0%)", "#FFFFFF");
        row("oklch()", "oklch(0.7319 0.1858 52.98)", "#FF8000");
        row("oklch() none hue", "oklch(0.5 0 none)", "#636363");
        // The colour lies outside sRGB, so it is clipped to the nearest channels and flagged.
        row("oklch() out of gamut", "oklch(0.9 0.4 150)", "#00FF00", false, true);
        row("lab(): red", "lab(54.29 80.81 69.89)", "#FF0000");
        row("lab(): white", "lab(100 0 0)", "#FFFFFF");
        row("lch(): red", "lch(54.29% 106.84 40.85deg)", "#FF0000");
        row("color(srgb)", "color(srgb 1 0.5 0)", "#FF8000");
        row("color(srgb) percentages, alpha", "color(srgb 100% 50% 0% / 0.3)", "#FF8000", true);
        row("color(srgb) past 1", "color(srgb 1.2 0.5 0)", "#FF8000", false, true);
        row("vec3()", "vec3(1.000, 0.502, 0.000)", "#FF8000");
        row("a name", "darkorange", "#FF8C00");
        row("a name in capitals", "DarkOrange", "#FF8C00");
        row("the nearest name's mark", "≈ darkorange", "#FF8C00");

        // The rows from here on must all be refused.
        row("empty", "", "none");
        row("two hex digits", "#12", "none");
        row("five hex digits", "#12345", "none");
        row("not hex", "#GG8000", "none");
        row("a sign in hex", "#+F8000", "none");
        // The bare r,g,b form refuses 256 and −1, unlike rgb(), which clamps them.
        row("r,g,b past 255", "256,0,0", "none");
        row("r,g,b negative", "-1,0,0", "none");
        row("two numbers", "1,2", "none");
        row("rgb() with two", "rgb(1 2)", "none");
        row("rgb() commas and blanks mixed", "rgb(1, 2 3)", "none");
        row("rgb() empty alpha", "rgb(255 128 0 /)", "none");
        row("rgb() with a unit", "rgb(10deg 0 0)", "none");
        row("hsl() hue in percent", "hsl(30% 100% 50%)", "none");
        // The $ form is refused unless its top byte is 00, although FromTColor ignores that byte.
        row("$ with the top byte set", "$FF0080FF", "none");
        row("another colour space", "color(display-p3 1 0 0)", "none");
        row("unknown function", "cmyk(0 50 100 0)", "none");
        row("unknown word", "foo", "none");
        row("transparent", "transparent", "none");
        // Anything left over after a valid colour makes the whole text refused.
        row("text after", "rgb(1,2,3) x", "none");
        row("vec3 with alpha", "vec3(1 0 0 / 0.5)", "none");
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, web);
        QFETCH(bool, alphaIgnored);
        QFETCH(bool, clipped);
        const std::optional<TReadColor> read = ReadColor(text);
        QCOMPARE(Web(read), web);
        // The flags are checked only for texts that were read.
        if (read) {
            QCOMPARE(read->AlphaIgnored, alphaIgnored);
            QCOMPARE(read->Clipped, clipped);
        }
    }

    void plainWords()
    {
        // Blanks around a word are allowed, and non-Latin letters count as a word. Numbers, hex
        // and function calls do not, and neither does empty text.
        QVERIFY(IsPlainWord(u"red"));
        QVERIFY(IsPlainWord(u" 天空 "));
        QVERIFY(!IsPlainWord(u"255,128,0"));
        QVERIFY(!IsPlainWord(u"#FF8000"));
        QVERIFY(!IsPlainWord(u"rgb(1 2 3)"));
        QVERIFY(!IsPlainWord(u""));
    }
};

QTEST_APPLESS_MAIN(tst_ColorParse)
#include "tst_ColorParse.moc"
