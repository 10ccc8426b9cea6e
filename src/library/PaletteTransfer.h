#pragma once

// The colour library to and from palette files (library/PaletteFile), for the
// browser's menus and the command line alike.

#include "library/PaletteFile.h"

#include <QSqlDatabase>
#include <QString>

namespace PaletteTransfer {

// Which rows go out: those of the filter, in the order (whole WHERE and ORDER BY
// clauses' text, as the browser's list has them); every row by number when empty.
struct TRows {
    QString Filter;
    QString OrderBy;
};

// Writes the rows to the file, whose suffix says the format (.gpl, .css, .json); the
// file is replaced whole or not at all. Returns how many rows were written. Throws
// EStoreError when the store cannot be read, EFileError for the file.
int Export(const QSqlDatabase& db, const QString& path, const TRows& rows = {});

struct TImported {
    int Read = 0; // colours in the file
    int Added = 0;
    int Skipped = 0; // equal in name and colour to a row the library had
    qint64 FirstID = -1; // the first row added, -1 when none
};

// Adds the file's colours to the library, all or none (one transaction): a file over
// Palette::MaxFileSize, of another format, or with a line at fault is refused with
// nothing written (EFileError); a refusal of the store undoes every row (EStoreError).
TImported Import(const QSqlDatabase& db, const QString& path);

// What was done, said to the user.
[[nodiscard]] QString ExportedText(int rows, const QString& path);
[[nodiscard]] QString ImportedText(const TImported& imported, const QString& path);

} // namespace PaletteTransfer
