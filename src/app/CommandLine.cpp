/*
 * Turns the program's argument list into one TCommandLine: an action with the file, format name or
 * colour that action needs, or an Error action carrying a message in Chinese and English. A loop
 * first sorts each argument into flags, --format, --export or --import with its file, or plain
 * words, and refuses unknown options and repeats at once. Checks then settle the action in a fixed
 * order: help, version, palette file, conversion, and finally pick, print or plain run. FormNames
 * feeds both the error messages and HelpText, so the form names shown are the ones TextForms
 * holds.
 */
#include "app/CommandLine.h"

#include "color/ColorForms.h"
#include "color/ColorParse.h"

namespace {

QString FormNames()
{
    QStringList names;
    for (const TTextForm& form : TextForms())
        names << QLatin1String(form.Name);
    return names.join(QLatin1String(", "));
}

// Builds the Error result; every other field keeps TCommandLine's default.
TCommandLine Refused(const QString& why)
{
    TCommandLine line;
    line.Action = TCommandLine::TAction::Error;
    line.Error = why;
    return line;
}

// The value of the option at i: after its "=", else the next argument (i moves on to
// it); empty when there is none.
QString OptionValue(const QStringList& arguments, qsizetype& i)
{
    const QString& argument = arguments[i];
    // "--format=web" gives "web" and leaves i alone. "--format web" gives "web" and steps i past
    // it, so the loop does not read it as a word. "--format=" gives an empty value, which the
    // callers refuse.
    if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals >= 0)
        return argument.mid(equals + 1);
    if (i + 1 < arguments.size())
        return arguments[++i];
    return QLatin1String("");
}

// --export and --import, with their file after a blank or an "=".
std::optional<TCommandLine::TAction> PaletteOption(const QString& argument)
{
    // Only the text before the first "=" is compared, and as a whole: "--export=a.gpl" matches,
    // while "--exporter" does not and falls through to the unknown-argument check.
    const QString option = argument.section(QLatin1Char('='), 0, 0);
    if (option == QLatin1String("--export"))
        return TCommandLine::TAction::Export;
    if (option == QLatin1String("--import"))
        return TCommandLine::TAction::Import;
    return std::nullopt;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    bool pick = false;
    bool print = false;
    bool help = false;
    bool version = false;
    QString format;
    QString file; // of --export or --import
    TCommandLine::TAction fileAction = TCommandLine::TAction::Run;
    QStringList words; // arguments that are not options
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--pick"))
            pick = true;
        else if (argument == QLatin1String("--print"))
            print = true;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            help = true;
        else if (argument == QLatin1String("--version"))
            version = true;
        else if (const std::optional<TCommandLine::TAction> palette = PaletteOption(argument)) {
            // file is null until the first palette option sets it, and it is never left empty, so
            // a second one is caught here, for example "--export a.gpl --import b.json".
            if (!file.isNull())
                return Refused(QStringLiteral("--export 和 --import 只能给一个 (one --export or --import)"));
            fileAction = *palette;
            file = OptionValue(arguments, i);
            if (file.isEmpty())
                return Refused(QStringLiteral("%1 缺少文件名 (needs a file name)").arg(argument.section(QLatin1Char('='), 0, 0)));
        } else if (argument.section(QLatin1Char('='), 0, 0) == QLatin1String("--format")) {
            if (!format.isNull())
                return Refused(QStringLiteral("--format 只能给一次 (--format given twice)"));
            format = OptionValue(arguments, i);
            if (format.isEmpty())
                return Refused(QStringLiteral("--format 缺少格式名 (--format needs a name): %1").arg(FormNames()));
        } else if (argument.startsWith(QLatin1Char('-'))
            && !(argument.size() > 1 && (argument[1].isDigit() || argument[1] == QLatin1Char('.')))) {
            // (A number with a minus is a word: a colour that is not one, "-1,0,0".)
            return Refused(QStringLiteral("不认识的参数 (unknown argument): %1").arg(argument));
        } else {
            words << argument;
        }
    }
    TCommandLine line;
    // Help, then version, win over any combination that got through the loop: "--pick --help"
    // gives Help.
    if (help) {
        line.Action = TCommandLine::TAction::Help;
        return line;
    }
    if (version) {
        line.Action = TCommandLine::TAction::Version;
        return line;
    }
    // tintora --export FILE, tintora --import FILE: the library and a file, nothing else.
    if (!file.isNull()) {
        // A palette file refuses every other option or word; --help or --version next to it has
        // already been honoured above.
        if (pick || print || !format.isNull() || !words.isEmpty())
            return Refused(QStringLiteral("--export 和 --import 不与其他参数一起用 (--export and --import go alone)"));
        line.Action = fileAction;
        line.File = file;
        return line;
    }
    // tintora --format NAME COLOUR: a conversion, with no screen.
    if (!words.isEmpty()) {
        // A conversion needs --format, exactly one word and no --pick or --print, so "tintora red"
        // without --format, or two colours, is refused as an unknown argument.
        if (format.isNull() || pick || print || words.size() > 1)
            return Refused(QStringLiteral("不认识的参数 (unknown argument): %1").arg(words.join(QLatin1Char(' '))));
        // The format name is checked before the colour, so when both are wrong only the format is
        // reported.
        if (!FindTextForm(format))
            return Refused(QStringLiteral("不认识的格式 (unknown format): %1；可用 (known): %2").arg(format, FormNames()));
        const std::optional<TReadColor> colour = ReadColor(words.first());
        if (!colour)
            return Refused(QStringLiteral("不是颜色 (not a colour): %1；可写作 (write it as) #RRGGBB、RGB(r,g,b)、r,g,b、"
                                          "$00BBGGRR、CSS 的 rgb()、hsl()、hwb()、lab()、lch()、oklab()、oklch()、"
                                          "color(srgb …) 或颜色名 (or a CSS colour name)")
                               .arg(words.first()));
        line.Action = TCommandLine::TAction::Convert;
        line.Format = format;
        line.Colour = colour->Color;
        // ReadColor's notes on a dropped alpha and a clipped value are passed on with the colour.
        line.AlphaIgnored = colour->AlphaIgnored;
        line.Clipped = colour->Clipped;
        return line;
    }
    // No words are left at this point, so --print needs --pick, and --format needs --print;
    // --format alone is refused here.
    if (print && !pick)
        return Refused(QStringLiteral("--print 只能与 --pick 一起用 (--print goes with --pick)"));
    if (!format.isNull() && !print)
        return Refused(
            QStringLiteral("--format 要与 --pick --print 或一个颜色一起用 (--format goes with --pick --print, or a colour)"));
    if (!format.isNull()) {
        if (!FindTextForm(format))
            return Refused(QStringLiteral("不认识的格式 (unknown format): %1；可用 (known): %2").arg(format, FormNames()));
        line.Format = format;
    }
    // Since --print was checked to come with --pick, print alone decides PrintPick; Format stays
    // null when no --format was given.
    line.Action = print ? TCommandLine::TAction::PrintPick : pick ? TCommandLine::TAction::Pick : TCommandLine::TAction::Run;
    return line;
}

// The %1 is filled with the form names, so the help text keeps in step with TextForms.
QString HelpText()
{
    return QStringLiteral("用法 (usage): tintora [--pick [--print [--format 格式]]]\n"
                          "               tintora --format 格式 颜色\n"
                          "               tintora --export 文件 | --import 文件\n"
                          "\n"
                          "  (无参数)                启动朱砚；已在运行时把它的窗口带到前面\n"
                          "  (no option)             start, or bring the running copy forward\n"
                          "  --pick                  让正在运行的朱砚开始取色（没有就先启动）\n"
                          "                          start a pick in the running copy (starting one if none)\n"
                          "  --pick --print          单独取一次色，把颜色打印到标准输出后退出；\n"
                          "                          不改历史、颜色库和正在运行的朱砚\n"
                          "                          pick once in this process, print the colour, exit;\n"
                          "                          the history, the library and a running copy are not touched\n"
                          "  --format 格式           --print 打印的格式 (the printed form): %1（默认 default web）\n"
                          "  --format 格式 颜色      把颜色换成该格式打印，不读屏幕；颜色写作 #RRGGBB、RGB(r,g,b) 或 r,g,b\n"
                          "                          print a colour in that form, no screen needed\n"
                          "  --export 文件           把颜色库导出为调色板文件，按扩展名：.gpl（GIMP、Inkscape、Krita）、\n"
                          "                          .css（CSS 自定义属性）或 .json\n"
                          "                          write the colour library to a palette file (.gpl, .css or .json)\n"
                          "  --import 文件           把 .gpl 或 .json 调色板的颜色加入颜色库；库中已有同名同色的跳过，\n"
                          "                          文件有错则一个也不加\n"
                          "                          add a .gpl or .json palette's colours to the library (those it has\n"
                          "                          are skipped; a file with a fault adds none)\n"
                          "  --help                  显示本说明 (show this text)\n"
                          "  --version               显示版本 (show the version)\n"
                          "\n"
                          "--print 的退出码 (exit codes): 0 取到颜色 (picked), 1 放弃取色 (given up: Esc or the right button),\n"
                          "2 无法读取屏幕或参数有误 (no screen access, or bad arguments).\n"
                          "--export、--import 的退出码: 0 完成 (done), 2 未完成，原因打印在标准错误 (not done; why on stderr).\n")
        .arg(FormNames());
}
