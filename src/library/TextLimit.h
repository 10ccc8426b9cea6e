#pragma once

// The library's texts are limited in characters, as the user counts them: an emoji or
// a letter with its accent is one character, never cut in half. (Qt's own limits count
// UTF-16 units: an emoji is two of them, and a cut between them leaves half a
// character that SQLite then stores as invalid UTF-8.)

#include <QString>
#include <QValidator>

namespace TextLimit {

// The library's limits, as the save dialog and the store's checks have them.
inline constexpr int NameLength = 20;
inline constexpr int CommentLength = 50; // counted with line breaks as CR LF

// Characters as Unicode counts them (code points).
[[nodiscard]] int CharacterCount(const QString& text);

// At most `limit` characters of the text, ending where a character and everything
// that combines with it end (an accent, a joined emoji, a flag's second half).
[[nodiscard]] QString CutToCharacters(const QString& text, int limit);

// The text with any half character (a lone surrogate) replaced by U+FFFD, so that it
// is valid UTF-8 wherever it is stored.
[[nodiscard]] QString WholeCharacters(const QString& text);

// A multi-line text with its lines joined by carriage return and line feed, as the
// library keeps comments.
[[nodiscard]] QString MemoText(const QString& plainText);

// A name and a comment as the save dialog would let them through: whole characters,
// the comment's lines joined by CR LF, each cut to its limit where a character ends.
[[nodiscard]] QString LibraryName(const QString& name);
[[nodiscard]] QString LibraryComment(const QString& comment);

} // namespace TextLimit

// Refuses an edit that would take a line edit past `limit` characters.
class TCharacterLimitValidator final : public QValidator {
    Q_OBJECT

public:
    TCharacterLimitValidator(int limit, QObject* parent);
    State validate(QString& input, int& position) const override;

private:
    int FLimit;
};
