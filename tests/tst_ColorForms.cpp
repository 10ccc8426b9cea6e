/*
 * Checks the text forms of a colour against fixed expected strings. It covers the three field
 * forms (web, RGB call and Delphi constant), the full ordered table from TextForms, the form names
 * and lookup by name, the nearest named colour, the complement, packing to and from a TColor
 * value, and snapping to web-safe steps. Each data-driven slot is paired with a _data table, and
 * the test fetches the table's columns by name and type, so the two must agree. QTEST_APPLESS_MAIN
 * runs the tests without an application object.
 */
#include "color/ColorForms.h"
#include "color/NamedColors.h"

#include <QTest>

class tst_ColorForms : public QObject {
    Q_OBJECT

private slots:
    void textForms_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("rgb");
        QTest::addColumn<QString>("delphi");
        // Black and white have equal channels, so these rows only check padding and width. The
        // rows below tell the channel order apart.
        QTest::newRow("black") << 0 << 0 << 0 << "#000000"
                               << "RGB(0,0,0)"
                               << "$00000000";
        QTest::newRow("white") << 255 << 255 << 255 << "#FFFFFF"
                               << "RGB(255,255,255)"
                               << "$00FFFFFF";
        // Hex digits are padded to two (1 becomes "01"), but the RGB call keeps plain decimals
        // with no padding.
        QTest::newRow("single digits padded") << 1 << 2 << 3 << "#010203"
                                              << "RGB(1,2,3)"
                                              << "$00030201";
        // Channels 0x12, 0x34 and 0x56 come out reversed in the constant, $00563412, because blue
        // is written first after the "$00" top byte.
        QTest::newRow("blue first in the constant") << 18 << 52 << 86 << "#123456"
                                                    << "RGB(18,52,86)"
                                                    << "$00563412";
        QTest::newRow("orange") << 255 << 128 << 0 << "#FF8000"
                                << "RGB(255,128,0)"
                                << "$000080FF";
        // The three field forms write hex in upper case, while the table's "hex" form below uses
        // lower case ("#ffffff").
        QTest::newRow("upper-case hex") << 171 << 205 << 239 << "#ABCDEF"
                                        << "RGB(171,205,239)"
                                        << "$00EFCDAB";
    }

    void textForms()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        // The int columns are narrowed to std::uint8_t, so every table value must stay within
        // 0..255.
        const TRGBColor c { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) };
        QFETCH(QString, web);
        QCOMPARE(WebForm(c), web);
        QFETCH(QString, rgb);
        QCOMPARE(RGBForm(c), rgb);
        QFETCH(QString, delphi);
        QCOMPARE(DelphiForm(c), delphi);
        // The constant form is the colour value written with eight hex digits.
        QCOMPARE(DelphiForm(c).mid(1), QStringLiteral("%1").arg(ToTColor(c), 8, 16, QLatin1Char('0')).toUpper());
    }

    // Every form of the table for reference colours. The expected texts were computed
    // apart from this program, from CSS Color 4's published conversion code (sRGB to
    // linear light, to XYZ D65, to LMS, to OKLab; in double precision) and the usual
    // HSL and HWB rules, and are kept here as data.
    void tableOfForms_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<QStringList>("texts"); // in the table's order from "hex" on
        // Each call adds one row. The texts must follow TextForms' order from its fourth entry on,
        // because tableOfForms indexes them with an offset of 3.
        const auto row
            = [](const char* name, int r, int g, int b, QStringList texts) { QTest::newRow(name) << r << g << b << texts; };
        // With zero chroma the OKLCh hue is written "none", as in every grey row here.
        row("black", 0, 0, 0,
            { "#000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "hwb(0 0% 100%)", "oklab(0.0000 0.0000 0.0000)",
                "oklch(0.0000 0.0000 none)", "vec3(0.000, 0.000, 0.000)", "black" });
        row("white", 255, 255, 255,
            { "#ffffff", "rgb(255 255 255)", "hsl(0 0% 100%)", "hwb(0 100% 0%)", "oklab(1.0000 0.0000 0.0000)",
                "oklch(1.0000 0.0000 none)", "vec3(1.000, 1.000, 1.000)", "white" });
        // 128/255 is 50.196 %, which is written as 50.2 % and 0.502. Of the equal names gray and
        // grey, the one sorting first is given.
        row("grey", 128, 128, 128,
            { "#808080", "rgb(128 128 128)", "hsl(0 0% 50.2%)", "hwb(0 50.2% 49.8%)", "oklab(0.5999 0.0000 0.0000)",
                "oklch(0.5999 0.0000 none)", "vec3(0.502, 0.502, 0.502)", "gray" });
        row("red", 255, 0, 0,
            { "#ff0000", "rgb(255 0 0)", "hsl(0 100% 50%)", "hwb(0 0% 0%)", "oklab(0.6280 0.2249 0.1258)",
                "oklch(0.6280 0.2577 29.23)", "vec3(1.000, 0.000, 0.000)", "red" });
        // Full green is "lime" among the named colours, and the hue is 120.
        row("green", 0, 255, 0,
            { "#00ff00", "rgb(0 255 0)", "hsl(120 100% 50%)", "hwb(120 0% 0%)", "oklab(0.8664 -0.2339 0.1795)",
                "oklch(0.8664 0.2948 142.50)", "vec3(0.000, 1.000, 0.000)", "lime" });
        row("blue", 0, 0, 255,
            { "#0000ff", "rgb(0 0 255)", "hsl(240 100% 50%)", "hwb(240 0% 0%)", "oklab(0.4520 -0.0325 -0.3115)",
                "oklch(0.4520 0.3132 264.05)", "vec3(0.000, 0.000, 1.000)", "blue" });
        // Cyan and magenta are written as aqua and fuchsia, the earlier-sorting name of each equal
        // pair.
        row("cyan", 0, 255, 255,
            { "#00ffff", "rgb(0 255 255)", "hsl(180 100% 50%)", "hwb(180 0% 0%)", "oklab(0.9054 -0.1494 -0.0394)",
                "oklch(0.9054 0.1546 194.77)", "vec3(0.000, 1.000, 1.000)", "aqua" });
        row("magenta", 255, 0, 255,
            { "#ff00ff", "rgb(255 0 255)", "hsl(300 100% 50%)", "hwb(300 0% 0%)", "oklab(0.7017 0.2746 -0.1692)",
                "oklch(0.7017 0.3225 328.36)", "vec3(1.000, 0.000, 1.000)", "fuchsia" });
        row("yellow", 255, 255, 0,
            { "#ffff00", "rgb(255 255 0)", "hsl(60 100% 50%)", "hwb(60 0% 0%)", "oklab(0.9680 -0.0714 0.1986)",
                "oklch(0.9680 0.2110 109.77)", "vec3(1.000, 1.000, 0.000)", "yellow" });
        // The hue is 60 × 128/255 = 30.118, written 30.1. The name is only the nearest one, since
        // darkorange is 255,140,0.
        row("orange", 255, 128, 0,
            { "#ff8000", "rgb(255 128 0)", "hsl(30.1 100% 50%)", "hwb(30.1 0% 0%)", "oklab(0.7319 0.1119 0.1484)",
                "oklch(0.7319 0.1858 52.98)", "vec3(1.000, 0.502, 0.000)", "darkorange" });
        // The numbers trace as follows. Whiteness is 18/255 = 7.1 % and blackness is 1 − 86/255 =
        // 66.3 %. Lightness is (18+86)/2/255 = 20.4 %, and saturation is (86−18)/(86+18) = 65.4 %.
        row("dark blue", 18, 52, 86,
            { "#123456", "rgb(18 52 86)", "hsl(210 65.4% 20.4%)", "hwb(210 7.1% 66.3%)", "oklab(0.3192 -0.0234 -0.0686)",
                "oklch(0.3192 0.0725 251.17)", "vec3(0.071, 0.204, 0.337)", "midnightblue" });
    }

    void tableOfForms()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(QStringList, texts);
        const TRGBColor c { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) };
        const auto forms = TextForms();
        // Three field forms plus the eight table texts make eleven forms, the same count as the
        // names checked in formNames.
        QCOMPARE(forms.size(), std::size_t(3 + texts.size()));
        // The first three are the window's own fields' forms.
        QCOMPARE(forms[0].Make(c), WebForm(c));
        QCOMPARE(forms[1].Make(c), RGBForm(c));
        QCOMPARE(forms[2].Make(c), DelphiForm(c));
        // Table text i belongs to form 3 + i.
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(forms[std::size_t(3 + i)].Make(c), texts[i]);
    }

    // The names of the forms, as the command line and menus know them.
    void formNames()
    {
        QStringList names;
        // Name is a C string, so it is wrapped as Latin-1 to build the list.
        for (const TTextForm& form : TextForms())
            names << QLatin1String(form.Name);
        QCOMPARE(names,
            QStringList({ "web", "rgb", "delphi", "hex", "css-rgb", "css-hsl", "css-hwb", "oklab", "oklch", "vec3", "name" }));
        // Lookup by name must give the same text as the orange row of the table.
        QCOMPARE(FindTextForm(u"oklch")->Make({ 255, 128, 0 }), QStringLiteral("oklch(0.7319 0.1858 52.98)"));
    }

    // The named colour: exact, the nearest in OKLab, and of equal ones the first.
    void namedColours()
    {
        // There are 148 named colours, duplicates such as gray and grey included.
        QCOMPARE(NamedColors().size(), std::size_t(148));
        QCOMPARE(NameForm({ 0x66, 0x33, 0x99 }), QStringLiteral("rebeccapurple"));
        // 2F4F4F has two names, and darkslategray sorts before darkslategrey.
        QCOMPARE(NameForm({ 0x2F, 0x4F, 0x4F }), QStringLiteral("darkslategray")); // not darkslategrey
        // The nearest, as the name alone (what CSS takes).
        QCOMPARE(NameForm({ 0xFF, 0x8C, 0x01 }), QStringLiteral("darkorange"));
        // A colour one step off black is still named black, by nearest distance.
        QCOMPARE(NameForm({ 1, 1, 1 }), QStringLiteral("black"));
        // Every name is itself, or the first of its equals.
        for (const TNamedColor& named : NamedColors()) {
            // RGB is packed as 0xRRGGBB. The shifts bring each channel to the low byte, and
            // narrowing to std::uint8_t drops the rest.
            const TRGBColor c { std::uint8_t(named.RGB >> 16), std::uint8_t(named.RGB >> 8), std::uint8_t(named.RGB) };
            const TNearestName found = NearestName(c);
            QVERIFY(found.Exact);
            // The found name is the same or sorts earlier, so of duplicate entries only the
            // alphabetically first is ever returned.
            QVERIFY(qstrcmp(found.Name, named.Name) <= 0);
        }
    }

    // Every channel value in every position, against the forms spelt out by Qt's own
    // number formatting.
    void everyChannelValue()
    {
        for (int v = 0; v <= 255; ++v) {
            const std::uint8_t b = std::uint8_t(v);
            // Builds the expected two-digit upper-case hex with Qt's formatting. For example, 10
            // gives "a", then "A", then "0A".
            const QString hex = QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            const QString dec = QString::number(v);
            // The value is placed once in each channel position, with fixed neighbours, so a value
            // written into the wrong slot shows up.
            QCOMPARE(WebForm({ b, 0, 255 }), QStringLiteral("#") + hex + QStringLiteral("00FF"));
            QCOMPARE(WebForm({ 0, b, 0 }), QStringLiteral("#00") + hex + QStringLiteral("00"));
            QCOMPARE(RGBForm({ b, 7, b }), QStringLiteral("RGB(") + dec + QStringLiteral(",7,") + dec + QStringLiteral(")"));
            // In the constant the blue channel comes right after "$00", then green 02, then red
            // 01.
            QCOMPARE(DelphiForm({ 1, 2, b }), QStringLiteral("$00") + hex + QStringLiteral("0201"));
        }
    }

    void complementAndColorValue()
    {
        QCOMPARE(ComplementOf({ 0, 0, 0 }), (TRGBColor { 255, 255, 255 }));
        // The complement is 255 − v in each channel, so 128 gives 127, not 128.
        QCOMPARE(ComplementOf({ 128, 128, 128 }), (TRGBColor { 127, 127, 127 }));
        QCOMPARE(ComplementOf({ 1, 2, 3 }), (TRGBColor { 254, 253, 252 }));
        // ToTColor packs 0x00BBGGRR, so 255,128,0 becomes 0x0080FF.
        QCOMPARE(ToTColor({ 255, 128, 0 }), TColor(0x0080FF));
        QCOMPARE(FromTColor(0xFF563412u), (TRGBColor { 0x12, 0x34, 0x56 })); // top byte ignored
    }

    void webSafeChannel_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // Every band edge on both sides.
        const int bands[][3]
            = { { 0, 25, 0 }, { 26, 76, 51 }, { 77, 127, 102 }, { 128, 178, 153 }, { 179, 229, 204 }, { 230, 255, 255 } };
        for (const auto& band : bands) {
            // Rows are named after the channel value, so a failure names the edge that broke.
            QTest::addRow("%d", band[0]) << band[0] << band[2];
            QTest::addRow("%d", band[1]) << band[1] << band[2];
        }
    }

    void webSafeChannel()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QCOMPARE(int(WebSafeChannel(std::uint8_t(before))), after);
    }

    void webSafeColor()
    {
        // Each channel snaps on its own: 25 → 0, 26 → 51, 230 → 255.
        QCOMPARE(WebSafe({ 25, 26, 230 }), (TRGBColor { 0, 51, 255 }));
        // The values 0, 51, …, 255 are already web-safe and must come back unchanged.
        for (int v = 0; v <= 255; v += 51) {
            const TRGBColor safe { std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v) };
            QCOMPARE(WebSafe(safe), safe);
        }
    }
};

QTEST_APPLESS_MAIN(tst_ColorForms)
#include "tst_ColorForms.moc"
