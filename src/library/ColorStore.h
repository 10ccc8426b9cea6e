#pragma once

// The colour library's statements and rules, free of widgets. Every user text reaches
// the store as a bound value, never as part of a statement.

#include "color/Color.h"

#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace ColorStore {

// Adds the library's connection under that name, not yet open: the store file
// (DataPaths::StoreFile()), read-write, never created.
QSqlDatabase AddConnection(const QString& connectionName);
// Opens (or opens again) the connection and makes sure it holds a library; throws
// EStoreError naming the file when it cannot. The colour functions are added.
void Open(QSqlDatabase& db);

// The name a new colour is offered under: each channel in upper-case hex, right-aligned
// in two places with a blank, never a zero ("FFFFFF", " 0 0 0", "AB 5F0").
[[nodiscard]] QString DefaultName(TRGBColor c);

// Whether a row with these three channels is stored already.
[[nodiscard]] bool ColorSaved(const QSqlDatabase& db, TRGBColor c);

// A stored channel as the browser shows and uses it: its low 8 bits, 0 for none (the
// columns take wider values than a colour has).
[[nodiscard]] std::uint8_t ChannelOf(const QVariant& stored);

// Adds a row; the store assigns its ID. Throws EStoreError when the store refuses.
void InsertColor(const QSqlDatabase& db, const QString& name, TRGBColor c, const QString& comment);

// The same for many rows: one statement, prepared once, run on SQLite's own interface
// (a row through Qt's costs four times as much: an import of 100 000 rows is the case).
class TInserter {
public:
    // Throws EStoreError when the statement cannot be prepared.
    explicit TInserter(const QSqlDatabase& db);
    ~TInserter();
    TInserter(const TInserter&) = delete;
    TInserter& operator=(const TInserter&) = delete;
    // Returns the new row's ID.
    qint64 Insert(const QString& name, TRGBColor c, const QString& comment);

private:
    sqlite3* FConnection = nullptr;
    sqlite3_stmt* FStatement = nullptr;
};

// The column whose check refused a value ("Name", "RVal", ...), read from the store's
// text; empty when the refusal is of another kind.
[[nodiscard]] QString RefusedField(const QString& storeText);

// A refusal said in Chinese: the field, what it takes and the value refused, with the
// store's own text after it (for support). A refusal of another kind is the store's
// text alone.
[[nodiscard]] QString RefusalText(const QString& storeText, const QVariant& value);

// The browser's search: the rows whose name ends with the keyword. The keyword is
// kept in a table of the connection and the filter reads it from there.
void SetSearchKeyword(const QSqlDatabase& db, const QString& keyword);
[[nodiscard]] QString SearchFilter();

// Search by value: the SQL function oklab_distance(r, g, b, L, a, b) (how different a
// row's colour looks from the colour of OKLab L, a, b, as the squared distance; each
// channel's low byte, as the browser shows it), added to a connection once it is open;
// and the order of the rows nearest first to a colour, ties by number.
void AddColourFunctions(const QSqlDatabase& db);
[[nodiscard]] QString NearestFirstOrder(TRGBColor colour);

} // namespace ColorStore
