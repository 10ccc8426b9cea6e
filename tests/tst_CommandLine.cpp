// What each start's arguments ask for, and what is refused before anything is shown.
#include "app/CommandLine.h"
#include "color/ColorForms.h"

#include <QTest>

// Registering the action enum as a metatype is what lets it be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(TCommandLine::TAction)

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an argument list with the action it must give. For a non-Error row it also
    // gives the format the line must carry, so rows without --format check the default "web". For
    // an Error row it gives a word the message must contain.
    void options_data()
    {
        using A = TCommandLine::TAction;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<A>("action");
        QTest::addColumn<QString>("format"); // for PrintPick; for Error, a word of the reason
        // With no arguments the action is Run, and Format is still "web".
        QTest::newRow("nothing") << QStringList() << A::Run << "web";
        QTest::newRow("pick") << QStringList { "--pick" } << A::Pick << "web";
        QTest::newRow("print, default form") << QStringList { "--pick", "--print" } << A::PrintPick << "web";
        // The order of --print and --pick does not matter.
        QTest::newRow("print before pick") << QStringList { "--print", "--pick" } << A::PrintPick << "web";
        QTest::newRow("format rgb") << QStringList { "--pick", "--print", "--format", "rgb" } << A::PrintPick << "rgb";
        QTest::newRow("format=delphi") << QStringList { "--pick", "--print", "--format=delphi" } << A::PrintPick << "delphi";
        QTest::newRow("help") << QStringList { "--help" } << A::Help << "web";
        QTest::newRow("-h") << QStringList { "-h" } << A::Help << "web";
        // --help takes precedence over --pick, and the line still carries the default format.
        QTest::newRow("help wins") << QStringList { "--pick", "--help" } << A::Help << "web";
        QTest::newRow("version") << QStringList { "--version" } << A::Version << "web";
        QTest::newRow("unknown format") << QStringList { "--pick", "--print", "--format", "hsv" } << A::Error << "hsv";
        // A missing name and an empty name after "=" are both refused with a message naming the
        // option itself.
        QTest::newRow("format without a name") << QStringList { "--pick", "--print", "--format" } << A::Error << "--format";
        QTest::newRow("empty format") << QStringList { "--pick", "--print", "--format=" } << A::Error << "--format";
        // A repeated --format is refused even when both names are known, and the message says
        // "twice".
        QTest::newRow("format twice") << QStringList { "--pick", "--print", "--format", "web", "--format", "rgb" } << A::Error
                                      << "twice";
        // --print needs --pick, and --format while picking needs --print. Each message names the
        // option that is lacking.
        QTest::newRow("print without pick") << QStringList { "--print" } << A::Error << "--pick";
        QTest::newRow("format without print") << QStringList { "--pick", "--format", "web" } << A::Error << "--print";
        QTest::newRow("unknown option") << QStringList { "--colour" } << A::Error << "--colour";
        // A word without dashes and without --format is refused, and the message quotes the word.
        QTest::newRow("a stray word") << QStringList { "pick" } << A::Error << "pick";
        // A conversion is --format plus exactly one colour word, in either order.
        QTest::newRow("convert") << QStringList { "--format", "oklch", "#FF8000" } << A::Convert << "oklch";
        QTest::newRow("convert, colour first") << QStringList { "RGB(1,2,3)", "--format=hex" } << A::Convert << "hex";
        QTest::newRow("convert a bad colour") << QStringList { "--format", "web", "#FF80F" } << A::Error << "不是颜色";
        // A leading minus does not make a word an option here, so "-1,0,0" is read as a colour and
        // refused as one.
        QTest::newRow("a minus number is a colour, not an option")
            << QStringList { "--format", "web", "-1,0,0" } << A::Error << "不是颜色";
        QTest::newRow("convert to an unknown form") << QStringList { "--format", "hsv", "1,2,3" } << A::Error << "hsv";
        QTest::newRow("a colour without a form") << QStringList { "1,2,3" } << A::Error << "1,2,3";
        QTest::newRow("a colour while picking")
            << QStringList { "--pick", "--print", "--format", "web", "1,2,3" } << A::Error << "1,2,3";
        QTest::newRow("two colours") << QStringList { "--format", "web", "1,2,3", "4,5,6" } << A::Error << "4,5,6";
        // Form names are case-sensitive: "web" is accepted, "WEB" is refused.
        QTest::newRow("upper-case format") << QStringList { "--pick", "--print", "--format", "WEB" } << A::Error << "WEB";
        // The --export and --import rows refuse a missing file, an empty file after "=", both
        // options together, a pick, and an extra word. Each message names the option at fault,
        // which is --import when both are given.
        QTest::newRow("export without a file") << QStringList { "--export" } << A::Error << "--export";
        QTest::newRow("import=") << QStringList { "--import=" } << A::Error << "--import";
        QTest::newRow("export and import") << QStringList { "--export", "a.gpl", "--import", "b.gpl" } << A::Error << "--import";
        QTest::newRow("export while picking") << QStringList { "--pick", "--export", "a.gpl" } << A::Error << "--export";
        QTest::newRow("export and a word") << QStringList { "--export", "a.gpl", "b.gpl" } << A::Error << "--export";
    }

    // Runs one row of options_data through the parser and compares the action. For an Error row it
    // checks the message contains the row's word, and prints the full message if not. Otherwise it
    // compares the format.
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(TCommandLine::TAction, action);
        QFETCH(QString, format);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.Action, action);
        if (action == TCommandLine::TAction::Error)
            QVERIFY2(line.Error.contains(format), qPrintable(line.Error));
        else
            QCOMPARE(line.Format, format);
    }

    // --export and --import take their file after a blank or an "=".
    void paletteFiles_data()
    {
        using A = TCommandLine::TAction;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<A>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("export") << QStringList { "--export", "my colours.gpl" } << A::Export << "my colours.gpl";
        // Only the first "=" separates the option from its file, so the file keeps its own "=".
        QTest::newRow("export=") << QStringList { "--export=/tmp/a=b.json" } << A::Export << "/tmp/a=b.json";
        // A lone "-" is taken as the file name, not as an option.
        QTest::newRow("import") << QStringList { "--import", "-" } << A::Import << "-";
        QTest::newRow("import=") << QStringList { "--import=web.css" } << A::Import << "web.css";
    }
    void paletteFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(TCommandLine::TAction, action);
        QFETCH(QString, file);
        const TCommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.Action, action);
        QCOMPARE(line.File, file);
        // section('=', 0, 0) keeps the text before the first "=", so "--export=/tmp/a=b.json"
        // gives "--export", and the help must mention it.
        QVERIFY(HelpText().contains(arguments.first().section(QLatin1Char('='), 0, 0)));
    }

    // Every form of the table is a name the command line takes, and the help names it.
    void everyFormIsAnOption()
    {
        // Every entry of TextForms() must be accepted by --format and appear in the help. A form
        // added to the table but not to the parser or the help fails here.
        for (const TTextForm& form : TextForms()) {
            const TCommandLine line = ParseCommandLine({ "--pick", "--print", "--format", QLatin1String(form.Name) });
            QCOMPARE(line.Action, TCommandLine::TAction::PrintPick);
            QCOMPARE(line.Format, QLatin1String(form.Name));
            QVERIFY(HelpText().contains(QLatin1String(form.Name)));
        }
        // For "rgb", Make turns 255, 128, 0 into "RGB(255,128,0)". An unknown name such as "none"
        // finds nothing.
        QCOMPARE(FindTextForm(u"rgb")->Make({ 255, 128, 0 }), QStringLiteral("RGB(255,128,0)"));
        QVERIFY(!FindTextForm(u"none"));
    }

    // The colours a conversion takes: every form the colour reader knows (its own tests
    // go through them), and what it says was left out.
    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("good");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        // Set when the text carried an opacity that the conversion dropped.
        QTest::addColumn<bool>("alphaIgnored");
        // Set when the colour lay outside what 0..255 channels hold and was clipped to fit.
        QTest::addColumn<bool>("clipped");
        QTest::newRow("web") << "#FF8000" << true << 255 << 128 << 0 << false << false;
        QTest::newRow("RGB()") << "RGB(1,2,3)" << true << 1 << 2 << 3 << false << false;
        QTest::newRow("r,g,b") << "255,0,128" << true << 255 << 0 << 128 << false << false;
        QTest::newRow("CSS's space form") << "rgb(1 2 3)" << true << 1 << 2 << 3 << false << false;
        // Hue 30 at full saturation and 50% lightness gives red 255, green 255 × 30 / 60 = 127.5,
        // which rounds to 128, and blue 0.
        QTest::newRow("hsl()") << "hsl(30 100% 50%)" << true << 255 << 128 << 0 << false << false;
        // The eighth and ninth digits are an opacity; it is dropped and AlphaIgnored is set.
        QTest::newRow("with an opacity") << "#FF800080" << true << 255 << 128 << 0 << true << false;
        // This oklch colour lies outside the 0..255 range; it comes back clipped to 0, 255, 0 with
        // Clipped set.
        QTest::newRow("out of gamut") << "oklch(0.9 0.4 150)" << true << 0 << 255 << 0 << false << true;
        QTest::newRow("a name") << "rebeccapurple" << true << 102 << 51 << 153 << false << false;
        // 256 does not fit a channel and 1.5 is not a whole number, so both rows are refused.
        QTest::newRow("past 255") << "256,0,0" << false << 0 << 0 << 0 << false << false;
        QTest::newRow("a fraction") << "1.5,2,3" << false << 0 << 0 << 0 << false << false;
    }

    void colours()
    {
        QFETCH(QString, text);
        QFETCH(bool, good);
        // Every text is converted to "web", so a good colour must give Convert.
        const TCommandLine line = ParseCommandLine({ QStringLiteral("--format"), QStringLiteral("web"), text });
        QCOMPARE(line.Action, good ? TCommandLine::TAction::Convert : TCommandLine::TAction::Error);
        if (good) {
            QFETCH(int, r);
            QFETCH(int, g);
            QFETCH(int, b);
            QFETCH(bool, alphaIgnored);
            QFETCH(bool, clipped);
            // The extra parentheses keep the commas inside the braces from splitting QCOMPARE's
            // macro arguments.
            QCOMPARE(line.Colour, (TRGBColor { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) }));
            QCOMPARE(line.AlphaIgnored, alphaIgnored);
            QCOMPARE(line.Clipped, clipped);
        } else {
            QVERIFY2(line.Error.contains(QStringLiteral("不是颜色")), qPrintable(line.Error));
        }
    }

    // The help names every option it takes.
    void helpNamesTheOptions()
    {
        // The help must name each of the five options; the failure message is the option itself.
        for (const char* option : { "--pick", "--print", "--format", "--help", "--version" })
            QVERIFY2(HelpText().contains(QLatin1String(option)), option);
    }
};

// No GUI is needed, so the test runs with a core application only.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
