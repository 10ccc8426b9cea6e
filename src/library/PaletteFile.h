#pragma once

// Palette files: the library's colours written for other programs and read back from
// theirs. Pure rules on bytes; what reads the library and writes the file is
// library/PaletteTransfer.
//
// - GIMP palette (.gpl): what GIMP, Inkscape, Krita and Aseprite read and write. Names
//   and colours; the format has no place for a comment.
// - CSS custom properties (.css), out only: one `--name: #rrggbb;` per colour.
// - JSON (.json): `[{"name": …, "r": …, "g": …, "b": …, "comment": …}]`.

#include "color/Color.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Palette {

struct TEntry {
    QString Name;
    TRGBColor Colour;
    QString Comment;

    friend bool operator==(const TEntry&, const TEntry&) = default;
};

enum class TFormat { Gpl, Css, Json };

// By the file name's suffix, in any case; none for another suffix.
[[nodiscard]] std::optional<TFormat> FormatOfFile(const QString& fileName);
// Whether the format can be read back (CSS is written only).
[[nodiscard]] bool Readable(TFormat format);
// The suffix a file of the format is given ("gpl").
[[nodiscard]] QString SuffixOf(TFormat format);

// A bigger file is refused before it is read.
inline constexpr qint64 MaxFileSize = 10 * 1024 * 1024;

// The file's bytes, UTF-8. `title`: the palette's name, where the format keeps one.
[[nodiscard]] QByteArray Write(TFormat format, const QList<TEntry>& entries, const QString& title);

struct TReadResult {
    QList<TEntry> Entries; // in the file's order, names and comments fit for the library
    QString Error; // empty when the whole file was read; else why, with the line
    int ErrorLine = 0; // the line refused (1 for the first), 0 when no one line is at fault

    [[nodiscard]] bool Ok() const { return Error.isEmpty(); }
};

// Reads the whole file or nothing: one line at fault refuses the file. Names are cut
// to the library's 20 characters and comments to its 50, never inside a character.
[[nodiscard]] TReadResult Read(TFormat format, const QByteArray& data);

// The names as CSS custom properties, without the leading "--": lower-case ASCII
// letters, digits, "-", "_" and any other script's letters kept, every other run of
// characters one "-"; "color" when nothing is left; "-2", "-3"… added to a name met
// before. One per name, in order.
[[nodiscard]] QStringList CssIdentifiers(const QList<TEntry>& entries);

} // namespace Palette
