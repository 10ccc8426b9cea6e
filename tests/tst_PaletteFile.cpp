// Palette files on their own: written, read back, and the files other programs write.
#include "library/PaletteFile.h"

#include <QRegularExpression>
#include <QTest>

using namespace Palette;

namespace Palette {
// How QCOMPARE shows a row that differs.
char* toString(const TEntry& entry)
{
    return QTest::toString(QStringLiteral("{%1 | %2 %3 %4 | %5}")
                               .arg(entry.Name)
                               .arg(entry.Colour.R)
                               .arg(entry.Colour.G)
                               .arg(entry.Colour.B)
                               .arg(entry.Comment));
}
} // namespace Palette

namespace {

TEntry Entry(const QString& name, int r, int g, int b, const QString& comment = QString())
{
    return { name, { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) }, comment };
}

// Names the library holds: its default names start with a blank, names in any script,
// an emoji (two UTF-16 units), an empty one.
QList<TEntry> LibraryRows()
{
    return {
        Entry(QStringLiteral(" 0 0 0"), 0, 0, 0, QStringLiteral("黑")),
        Entry(QStringLiteral("FF80 0"), 255, 128, 0),
        Entry(QStringLiteral("天空蓝"), 0, 128, 255, QStringLiteral("line one\r\nline \"two\"")),
        Entry(QStringLiteral("🎨 palette"), 18, 52, 86, QStringLiteral("tab\there, back\\slash")),
        Entry(QString(), 255, 255, 255),
        Entry(QStringLiteral("Sky  Blue"), 135, 206, 235),
    };
}

} // namespace

class tst_PaletteFile : public QObject {
    Q_OBJECT

private slots:
    void formatBySuffix_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format"); // -1: none
        QTest::newRow("gpl") << "/tmp/a.gpl" << int(TFormat::Gpl);
        QTest::newRow("upper case") << "Colours.GPL" << int(TFormat::Gpl);
        QTest::newRow("css") << "web.css" << int(TFormat::Css);
        QTest::newRow("json") << "x.y.json" << int(TFormat::Json);
        QTest::newRow("none") << "palette" << -1;
        QTest::newRow("other") << "palette.txt" << -1;
        QTest::newRow("folder with a dot") << "/tmp/a.gpl/palette" << -1;
    }
    void formatBySuffix()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        const std::optional<TFormat> found = FormatOfFile(file);
        QCOMPARE(found ? int(*found) : -1, format);
    }

    // What the library writes comes back as it was: GIMP's format keeps names (leading
    // blanks too) and colours, JSON keeps the comments as well.
    void roundTrips()
    {
        const QList<TEntry> rows = LibraryRows();
        const TReadResult gpl = Read(TFormat::Gpl, Write(TFormat::Gpl, rows, QStringLiteral("我的颜色")));
        QVERIFY2(gpl.Ok(), qPrintable(gpl.Error));
        QCOMPARE(gpl.Entries.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(gpl.Entries[i].Name, rows[i].Name);
            QVERIFY(gpl.Entries[i].Colour == rows[i].Colour);
            QVERIFY(gpl.Entries[i].Comment.isEmpty());
        }
        const TReadResult json = Read(TFormat::Json, Write(TFormat::Json, rows, QString()));
        QVERIFY2(json.Ok(), qPrintable(json.Error));
        QCOMPARE(json.Entries, rows);
        QCOMPARE(Read(TFormat::Json, Write(TFormat::Json, {}, QString())).Entries.size(), 0);
        QCOMPARE(Read(TFormat::Gpl, Write(TFormat::Gpl, {}, QString())).Entries.size(), 0);
    }

    // The lines as GIMP writes them: the header, the palette's name, then "%3d %3d %3d",
    // a tab and the name; a name never breaks its line.
    void gplAsGimpWritesIt()
    {
        const QString text = QString::fromUtf8(
            Write(TFormat::Gpl, { Entry(QStringLiteral("Sky"), 0, 128, 255), Entry(QStringLiteral("two\nlines"), 7, 8, 9) },
                QStringLiteral("Web\ncolours")));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("GIMP Palette"));
        QCOMPARE(lines[1], QStringLiteral("Name: Web colours"));
        QCOMPARE(lines[2], QStringLiteral("Columns: 16"));
        QVERIFY(lines[3].startsWith(QLatin1Char('#')));
        QCOMPARE(lines[4], QStringLiteral("  0 128 255\tSky"));
        QCOMPARE(lines[5], QStringLiteral("  7   8   9\ttwo lines"));
        QCOMPARE(lines.size(), 7); // and the last line ends
    }

    // A palette from elsewhere: a byte-order mark, CR LF, comments, blank lines, the
    // numbers with any blanks between them, names after a tab or blanks, no name.
    void gplFromOtherPrograms()
    {
        const QByteArray file = "\xEF\xBB\xBF"
                                "GIMP Palette\r\n"
                                "Name: Tango Icons\r\n"
                                "Columns: 3\r\n"
                                "#\r\n"
                                "# From the Tango project\r\n"
                                "\r\n"
                                "252 233  79\tButter 1\r\n"
                                "  237\t212 0\t\tButter 2  \r\n"
                                "196 160   0 Butter 3\r\n"
                                "   # an indented comment\r\n"
                                "  0   0   0\r\n"
                                "255 255 255\t Untitled\r\n"
                                "10 20 30\t这是一个名字超过二十个字符的很长很长的颜色名称啊\r\n";
        const TReadResult read = Read(TFormat::Gpl, file);
        QVERIFY2(read.Ok(), qPrintable(read.Error));
        const QList<TEntry> expected = {
            Entry(QStringLiteral("Butter 1"), 252, 233, 79), Entry(QStringLiteral("Butter 2"), 237, 212, 0),
            Entry(QStringLiteral("Butter 3"), 196, 160, 0), Entry(QString(), 0, 0, 0),
            Entry(QStringLiteral(" Untitled"), 255, 255, 255),
            Entry(QStringLiteral("这是一个名字超过二十个字符的很长很长的颜"), 10, 20, 30) // 20 of 25,
        };
        QCOMPARE(read.Entries, expected);
    }

    // One line at fault refuses the whole file, and says which line.
    void malformedFiles_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const int gpl = int(TFormat::Gpl);
        const int json = int(TFormat::Json);
        QTest::newRow("no header") << gpl << QByteArray("255 0 0\tRed\n") << 1 << "GIMP Palette";
        QTest::newRow("empty file") << gpl << QByteArray() << 1 << "GIMP Palette";
        QTest::newRow("two numbers") << gpl << QByteArray("GIMP Palette\n1 2 3 a\n255 128\n") << 3 << "缺少";
        QTest::newRow("over 255") << gpl << QByteArray("GIMP Palette\n# c\n\n256 0 0 x\n") << 4 << "“256”";
        QTest::newRow("negative") << gpl << QByteArray("GIMP Palette\n-1 0 0\n") << 2 << "“-1”";
        QTest::newRow("fraction") << gpl << QByteArray("GIMP Palette\n0 0.5 0\n") << 2 << "“0.5”";
        QTest::newRow("hex") << gpl << QByteArray("GIMP Palette\n#ff8000 is a comment\nff 80 00\n") << 3 << "“ff”";
        QTest::newRow("text") << gpl << QByteArray("GIMP Palette\r\nName: x\r\nDescription: y\r\n") << 3 << "“Description:”";
        QTest::newRow("json syntax") << json << QByteArray("[\n {\"r\": 1, \"g\": 2, \"b\": 3},\n {\"r\": 1 \"g\": 2}\n]") << 3
                                     << "JSON";
        QTest::newRow("json object") << json << QByteArray("\n\n{\"r\": 1}") << 3 << "数组";
        QTest::newRow("json number") << json << QByteArray("[\n {\"r\": 1, \"g\": 2, \"b\": 3},\n 5\n]") << 3 << "第 2 个";
        QTest::newRow("json no blue") << json
                                      << QByteArray(
                                             "[{\"r\": 1, \"g\": 2, \"b\": 3},\n\n{\"name\": \"a,{[\\\"\", \"r\": 1, \"g\": 2}]")
                                      << 3 << "“b”";
        QTest::newRow("json over 255") << json << QByteArray("[\n{\"r\": 1, \"g\": 256, \"b\": 3}]") << 2 << "“g”";
        QTest::newRow("json fraction") << json << QByteArray("[{\"r\": 1.5, \"g\": 2, \"b\": 3}]") << 1 << "“r”";
        QTest::newRow("json text channel") << json << QByteArray("[{\"r\": \"1\", \"g\": 2, \"b\": 3}]") << 1 << "“r”";
        QTest::newRow("json name a number") << json << QByteArray("[{\"r\": 1, \"g\": 2, \"b\": 3, \"name\": 7}]") << 1
                                            << "“name”";
        QTest::newRow("css") << int(TFormat::Css) << QByteArray(":root { --a: #000000; }") << 0 << "CSS";
    }
    void malformedFiles()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, says);
        const TReadResult read = Read(TFormat(format), file);
        QVERIFY(!read.Ok());
        QVERIFY(read.Entries.isEmpty());
        QCOMPARE(read.ErrorLine, line);
        if (line > 0)
            QVERIFY2(read.Error.startsWith(QStringLiteral("第 %1 行：").arg(line)), qPrintable(read.Error));
        QVERIFY2(read.Error.contains(says), qPrintable(read.Error));
    }

    // JSON: other keys are left alone, a missing or null name or comment is empty, and
    // both are made fit for the library as the save dialog makes them: the comment's
    // lines joined by CR LF and both cut where a character ends.
    void jsonRowsFitTheLibrary()
    {
        const QByteArray fortyNine(49, 'c');
        const QByteArray file = R"([
            {"r": 0, "g": 0, "b": 0, "hex": "#000000"},
            {"name": null, "comment": null, "r": 255, "g": 255, "b": 255.0},
            {"name": "12345678901234567890", "r": 1, "g": 2, "b": 3, "comment": "a\nb"},
            {"name": "1234567890123456789🎨", "r": 1, "g": 2, "b": 3, "comment": ")"
            + fortyNine + R"(\nx"}
        ])";
        const TReadResult read = Read(TFormat::Json, file);
        QVERIFY2(read.Ok(), qPrintable(read.Error));
        const QList<TEntry> expected = {
            Entry(QString(), 0, 0, 0),
            Entry(QString(), 255, 255, 255),
            Entry(QStringLiteral("12345678901234567890"), 1, 2, 3, QStringLiteral("a\r\nb")),
            // The emoji is the 20th character: kept whole. CR LF would be the 50th and
            // 51st: not cut in two, both left out.
            Entry(QStringLiteral("1234567890123456789🎨"), 1, 2, 3, QString::fromLatin1(fortyNine)),
        };
        QCOMPARE(read.Entries, expected);
        const TReadResult longer
            = Read(TFormat::Json, QByteArray(R"([{"name": "123456789012345678901", "r": 1, "g": 2, "b": 3}])"));
        QCOMPARE(longer.Entries.value(0).Name, QStringLiteral("12345678901234567890"));
    }

    // CSS: each name a valid, unique custom property.
    void cssNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("words") << QStringList { "Sky Blue", "  dark--red!", "under_score" }
                               << QStringList { "sky-blue", "dark-red", "under_score" };
        QTest::newRow("default names") << QStringList { " 0 0 0", "FF80 0" } << QStringList { "0-0-0", "ff80-0" };
        QTest::newRow("other scripts") << QStringList { "天空蓝", "Café au lait", "🎨 art" }
                                       << QStringList { "天空蓝", "café-au-lait", "art" };
        QTest::newRow("nothing left") << QStringList { "", "***", "🎨" } << QStringList { "color", "color-2", "color-3" };
        QTest::newRow("met before") << QStringList { "Red", "red", "RED", "red-2" }
                                    << QStringList { "red", "red-2", "red-3", "red-2-2" };
    }
    void cssNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, properties);
        QList<TEntry> entries;
        for (const QString& name : names)
            entries << Entry(name, 1, 2, 3);
        QCOMPARE(CssIdentifiers(entries), properties);
    }

    void cssFile()
    {
        const QString text = QString::fromUtf8(Write(TFormat::Css,
            { Entry(QStringLiteral("Sky Blue"), 0, 128, 255, QStringLiteral("ends */ early\r\nand on")),
                Entry(QStringLiteral("Orange"), 255, 128, 0) },
            QStringLiteral("Web */ colours")));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY(lines[0].startsWith(QLatin1String("/* Web * / colours")));
        QVERIFY(lines[0].endsWith(QLatin1String(" */")));
        QCOMPARE(lines[1], QStringLiteral(":root {"));
        QCOMPARE(lines[2], QStringLiteral("  --sky-blue: #0080ff; /* ends * / early  and on */"));
        QCOMPARE(lines[3], QStringLiteral("  --orange: #ff8000;"));
        QCOMPARE(lines[4], QStringLiteral("}"));
        // Outside the comments, no "*/" that would end one early.
        QCOMPARE(text.count(QLatin1String("*/")), 2);
    }
};

QTEST_GUILESS_MAIN(tst_PaletteFile)
#include "tst_PaletteFile.moc"
