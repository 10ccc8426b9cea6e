/*
 * Converts library colours to and from palette files: GIMP palettes and JSON arrays both ways, and
 * CSS custom properties for export only. FormatOfFile picks the format from the file's suffix,
 * then Write and Read dispatch on it. Each reader stops at the first bad entry and returns,
 * through Refused, a fresh result carrying only the error and its 1-based line, so the entries
 * already read are dropped. Entries that are read pass through Fitted, and writers flatten or
 * escape text wherever the format would otherwise break.
 */
#include "library/PaletteFile.h"

#include "color/ColorForms.h"
#include "library/TextLimit.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cctype>
#include <cstdio>

namespace Palette {

namespace {

    // One line of a file: no line break, no control character that would start another.
    QString OneLine(QString text)
    {
        // Each UTF-16 unit below 0x20, and DEL, becomes a space, so "a\nb" becomes "a b" and
        // cannot start a new palette line.
        for (QChar& c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char(' ');
        }
        return text;
    }

    TEntry Fitted(const QString& name, TRGBColor colour, const QString& comment)
    {
        // Every entry a reader yields passes through here, so its name and comment go through
        // TextLimit's library limits before the caller sees them.
        return { TextLimit::LibraryName(name), colour, TextLimit::LibraryComment(comment) };
    }

    TReadResult Refused(int line, const QString& why)
    {
        TReadResult result;
        result.ErrorLine = line;
        result.Error = line > 0 ? QStringLiteral("第 %1 行：%2").arg(line).arg(why) : why;
        return result;
    }

    QString Decoded(const QByteArray& data)
    {
        QString text = QString::fromUtf8(data);
        // fromUtf8 keeps a byte order mark as U+FEFF, which would make the first line fail the
        // "GIMP Palette" test.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }

    // --- GIMP palette -------------------------------------------------------------

    QByteArray WriteGpl(const QList<TEntry>& entries, const QString& title)
    {
        QByteArray out;
        out.reserve(64 + entries.size() * 32);
        // Name is flattened to one line so a title cannot add palette lines; ReadGpl skips the '#'
        // line as a comment.
        out += "GIMP Palette\nName: " + OneLine(title).toUtf8() + "\nColumns: 16\n";
        out += QStringLiteral("# 朱砚颜色库，%1 个颜色\n").arg(entries.size()).toUtf8();
        char channels[16];
        for (const TEntry& entry : entries) {
            // As GIMP writes them: three right-aligned numbers, a tab, the name.
            std::snprintf(channels, sizeof channels, "%3d %3d %3d", entry.Colour.R, entry.Colour.G, entry.Colour.B);
            out += channels;
            // A colour with no name is written as the numbers alone, and ReadGpl reads it back
            // with an empty name.
            if (!entry.Name.isEmpty())
                out += '\t' + OneLine(entry.Name).toUtf8();
            out += '\n';
        }
        return out;
    }

    // A channel as the format writes it: decimal digits, 0 to 255.
    std::optional<std::uint8_t> Channel(QStringView token)
    {
        // More than three characters is refused before summing, so "0255" fails while "007" gives
        // 7.
        if (token.isEmpty() || token.size() > 3)
            return std::nullopt;
        int value = 0;
        for (const QChar c : token) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
        }
        if (value > 255)
            return std::nullopt;
        return std::uint8_t(value);
    }

    bool Blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

    TReadResult ReadGpl(const QByteArray& data)
    {
        const QString text = Decoded(data);
        // Lines split on '\n' only; line() drops a trailing '\r', so CRLF files read the same.
        const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
        const auto line = [&](qsizetype i) {
            QStringView l = lines[i];
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            return l;
        };
        if (lines.isEmpty() || !line(0).trimmed().startsWith(QLatin1String("GIMP Palette")))
            return Refused(1, QStringLiteral("不是 GIMP 调色板：第一行应是“GIMP Palette”"));
        TReadResult result;
        result.Entries.reserve(lines.size());
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringView l = line(i);
            const QStringView trimmed = l.trimmed();
            // Header and comment lines are skipped anywhere in the file, not only at the top.
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("Name:"))
                || trimmed.startsWith(QLatin1String("Columns:")))
                continue;
            // "R G B", then blanks, then the name. GIMP writes one tab before the name;
            // what follows that tab is the name, leading blanks and all.
            qsizetype at = 0;
            std::uint8_t rgb[3];
            // For each channel, blanks are skipped, then one non-blank run is taken; for example
            // "255 12" ends with an empty token and gets the missing-values message instead of the
            // bad-number one.
            for (std::uint8_t& channel : rgb) {
                while (at < l.size() && Blank(l[at]))
                    ++at;
                const qsizetype start = at;
                while (at < l.size() && !Blank(l[at]))
                    ++at;
                const std::optional<std::uint8_t> value = Channel(l.sliced(start, at - start));
                if (!value) {
                    return Refused(int(i + 1),
                        start == at ? QStringLiteral("缺少颜色值，应是“红 绿 蓝 名称”")
                                    : QStringLiteral("“%1”不是 0 到 255 之间的整数").arg(l.sliced(start, at - start)));
                }
                channel = *value;
            }
            // blanks marks the end of the blue number. If a tab lies among the following blanks,
            // the name starts just after the first tab, so "1 2 3\t  Sky" keeps "  Sky", while "1
            // 2 3  Sky" gives "Sky".
            const qsizetype blanks = at;
            while (at < l.size() && Blank(l[at]))
                ++at;
            const qsizetype tab = l.sliced(blanks, at - blanks).indexOf(QLatin1Char('\t'));
            qsizetype nameStart = at;
            if (tab >= 0) {
                // Tabs only part the name from the numbers; a name never holds one.
                nameStart = blanks + tab + 1;
                while (nameStart < l.size() && l[nameStart] == QLatin1Char('\t'))
                    ++nameStart;
            }
            QStringView name = l.sliced(nameStart);
            // Trailing whitespace is dropped, which also removes padding before the line's end.
            while (!name.isEmpty() && name.back().isSpace())
                name.chop(1);
            // A GIMP line carries no comment, so it is read as empty.
            result.Entries.append(Fitted(name.toString(), { rgb[0], rgb[1], rgb[2] }, QString()));
        }
        return result;
    }

    // --- CSS ----------------------------------------------------------------------

    // Inside /* */: no line break, and no "*/" to end the comment early.
    QString CssComment(const QString& text) { return OneLine(text).replace(QLatin1String("*/"), QLatin1String("* /")); }

    QByteArray WriteCss(const QList<TEntry>& entries, const QString& title)
    {
        // Names are made once for the whole list so duplicates are numbered across the file;
        // names[i] belongs to entries[i].
        const QStringList names = CssIdentifiers(entries);
        QByteArray out;
        out.reserve(64 + entries.size() * 40);
        out += QStringLiteral("/* %1：朱砚颜色库，%2 个颜色 */\n:root {\n").arg(CssComment(title)).arg(entries.size()).toUtf8();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            out += "  --";
            out += names[i].toUtf8();
            out += ": ";
            out += HexForm(entries[i].Colour).toLatin1();
            out += ';';
            if (!entries[i].Comment.isEmpty()) {
                if (const QString comment = CssComment(entries[i].Comment).trimmed(); !comment.isEmpty()) {
                    out += " /* ";
                    out += comment.toUtf8();
                    out += " */";
                }
            }
            out += '\n';
        }
        out += "}\n";
        return out;
    }

    // --- JSON ---------------------------------------------------------------------

    void AppendJsonString(QByteArray& out, const QString& text)
    {
        out += '"';
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            switch (u) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(u));
                    out += escaped;
                } else if (u < 0x80) {
                    out += char(u);
                } else {
                    // The run of other characters at once, so a surrogate pair stays whole.
                    qsizetype end = i + 1;
                    while (end < text.size() && text[end].unicode() >= 0x80)
                        ++end;
                    out += QStringView(text).sliced(i, end - i).toUtf8();
                    // The loop's ++i then resumes at the first ASCII character after the run.
                    i = end - 1;
                }
            }
        }
        out += '"';
    }

    QByteArray WriteJson(const QList<TEntry>& entries)
    {
        // An empty library is written as "[]" on one line rather than as an empty bracketed block.
        if (entries.isEmpty())
            return "[]\n";
        QByteArray out;
        out.reserve(entries.size() * 72);
        out += "[\n";
        char channels[48];
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const TEntry& entry = entries[i];
            out += "  {\"name\": ";
            // Surrogate pairs are written as their UTF-8 whole, so take the name whole.
            AppendJsonString(out, TextLimit::WholeCharacters(entry.Name));
            // The widest case, all channels 255, is 43 characters plus the terminator, within 48.
            std::snprintf(channels, sizeof channels, ", \"r\": %d, \"g\": %d, \"b\": %d, \"comment\": ", entry.Colour.R,
                entry.Colour.G, entry.Colour.B);
            out += channels;
            AppendJsonString(out, TextLimit::WholeCharacters(entry.Comment));
            // The last object has no trailing comma, keeping the array valid JSON.
            out += i + 1 < entries.size() ? "},\n" : "}\n";
        }
        out += "]\n";
        return out;
    }

    int LineAt(const QByteArray& data, qsizetype offset)
    {
        return int(QByteArrayView(data).first(std::min(offset, data.size())).count('\n')) + 1;
    }

    qsizetype FirstNonBlank(const QByteArray& data)
    {
        qsizetype at = 0;
        // Used for the not-an-array refusal, so the message points at the line where the
        // document's first token stands.
        while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at])))
            ++at;
        return at;
    }

    // The line on which each element of the top-level array begins.
    QList<int> ElementLines(const QByteArray& data)
    {
        // Walks the raw bytes and tracks string and escape state, so brackets, braces and commas
        // inside strings are not counted.
        QList<int> lines;
        int line = 1;
        int depth = 0;
        bool inString = false;
        bool escaped = false;
        bool expectElement = false;
        for (const char c : data) {
            if (c == '\n')
                ++line;
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
                continue;
            }
            // This test runs before the switch, so the recorded line is that of the element's own
            // first character, such as its '{'. A ']' is excluded, so "[]" or a trailing ",]"
            // records nothing.
            if (expectElement && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ']') {
                lines.append(line);
                expectElement = false;
            }
            switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                ++depth;
                if (depth == 1)
                    expectElement = true;
                break;
            case ']':
            case '}':
                --depth;
                break;
            case ',':
                if (depth == 1)
                    expectElement = true;
                break;
            default:
                break;
            }
        }
        return lines;
    }

    // A channel: a JSON number that is a whole number from 0 to 255.
    std::optional<std::uint8_t> JsonChannel(const QJsonValue& value)
    {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        // The range is checked before the cast, so int(number) is always in range; 12.0 is
        // accepted, while 12.5, -1 and 256 are refused.
        if (number < 0 || number > 255 || number != double(int(number)))
            return std::nullopt;
        return std::uint8_t(number);
    }

    TReadResult ReadJson(const QByteArray& data)
    {
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError)
            return Refused(LineAt(data, error.offset), QStringLiteral("不是有效的 JSON（%1）").arg(error.errorString()));
        if (!document.isArray())
            return Refused(LineAt(data, FirstNonBlank(data)),
                QStringLiteral("应是颜色的数组：[{\"name\": …, \"r\": …, \"g\": …, \"b\": …, \"comment\": …}]"));
        const QJsonArray array = document.array();
        const QList<int> lines = ElementLines(data);
        TReadResult result;
        result.Entries.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            // If the scan found fewer element starts than the parser did, 0 is used and the
            // message carries no line prefix.
            const int line = int(lines.value(i, 0));
            if (!array[i].isObject())
                return Refused(line, QStringLiteral("第 %1 个颜色应是一个对象 {…}").arg(i + 1));
            const QJsonObject object = array[i].toObject();
            std::uint8_t rgb[3];
            const char* keys[3] = { "r", "g", "b" };
            for (int k = 0; k < 3; ++k) {
                const std::optional<std::uint8_t> value = JsonChannel(object.value(QLatin1String(keys[k])));
                if (!value)
                    return Refused(line, QStringLiteral("“%1”须是 0 到 255 之间的整数").arg(QLatin1String(keys[k])));
                rgb[k] = *value;
            }
            QString texts[2];
            const char* textKeys[2] = { "name", "comment" };
            for (int k = 0; k < 2; ++k) {
                const QJsonValue value = object.value(QLatin1String(textKeys[k]));
                // A missing or null name or comment reads as empty text, but any other non-string
                // type refuses the file.
                if (!value.isUndefined() && !value.isNull() && !value.isString())
                    return Refused(line, QStringLiteral("“%1”须是文字").arg(QLatin1String(textKeys[k])));
                texts[k] = value.toString();
            }
            result.Entries.append(Fitted(texts[0], { rgb[0], rgb[1], rgb[2] }, texts[1]));
        }
        return result;
    }

    // A character kept in a CSS name as it is.
    bool CssNameCharacter(char32_t c)
    {
        // In ASCII only lower-case letters, digits and '_' are kept (the caller lowers capitals
        // first), so '-' itself counts as a separator. Beyond ASCII, a character is kept if it is
        // a letter, number or mark.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            return true;
        if (c < 0x80)
            return false;
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
        }
    }

} // namespace

std::optional<TFormat> FormatOfFile(const QString& fileName)
{
    // The suffix is compared in lower case, so "Colors.GPL" is Gpl; an unknown suffix, or none,
    // gives no format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("gpl"))
        return TFormat::Gpl;
    if (suffix == QLatin1String("css"))
        return TFormat::Css;
    if (suffix == QLatin1String("json"))
        return TFormat::Json;
    return std::nullopt;
}

bool Readable(TFormat format) { return format != TFormat::Css; }

QString SuffixOf(TFormat format)
{
    switch (format) {
    case TFormat::Gpl:
        return QStringLiteral("gpl");
    case TFormat::Css:
        return QStringLiteral("css");
    case TFormat::Json:
        return QStringLiteral("json");
    }
    return {};
}

QByteArray Write(TFormat format, const QList<TEntry>& entries, const QString& title)
{
    switch (format) {
    case TFormat::Gpl:
        return WriteGpl(entries, title);
    case TFormat::Css:
        return WriteCss(entries, title);
    case TFormat::Json:
        return WriteJson(entries);
    }
    return {};
}

TReadResult Read(TFormat format, const QByteArray& data)
{
    switch (format) {
    case TFormat::Gpl:
        return ReadGpl(data);
    case TFormat::Json:
        return ReadJson(data);
    case TFormat::Css:
        break;
    }
    return Refused(0, QStringLiteral("CSS 文件只能导出，不能导入"));
}

QStringList CssIdentifiers(const QList<TEntry>& entries)
{
    // Lower-cases ASCII and turns each run of dropped characters between kept ones into a single
    // '-', with none at either end: "Sky Blue!" becomes "sky-blue", and a name with nothing kept
    // becomes "color".
    QStringList names;
    names.reserve(entries.size());
    QSet<QString> used;
    for (const TEntry& entry : entries) {
        QString name;
        name.reserve(entry.Name.size());
        bool pendingDash = false;
        const QStringView text(entry.Name);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // One character: a surrogate pair is one.
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            char32_t c = length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            if (!CssNameCharacter(c)) {
                // A dash is only pending once something has been kept, and only written before the
                // next kept character, so separators at the start or end leave no dash.
                pendingDash = !name.isEmpty();
                i += length - 1;
                continue;
            }
            if (pendingDash)
                name += QLatin1Char('-');
            pendingDash = false;
            if (length == 2)
                name += text.sliced(i, 2);
            else
                name += QChar(char16_t(c));
            i += length - 1;
        }
        if (name.isEmpty())
            name = QStringLiteral("color");
        QString unique = name;
        // A numbered form that is already in use is skipped: names "red-2", "red", "red" give
        // red-2, red, red-3.
        for (int n = 2; used.contains(unique); ++n)
            unique = name + QLatin1Char('-') + QString::number(n);
        used.insert(unique);
        names << unique;
    }
    return names;
}

} // namespace Palette
