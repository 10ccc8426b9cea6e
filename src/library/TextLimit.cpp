/*
 * Counts, cuts and mends text by code points and grapheme boundaries, and checks line edits with
 * the same count. LibraryName and LibraryComment chain these steps: lone surrogates are replaced
 * first, the comment's breaks become CR LF, and then CutToCharacters trims at the last grapheme
 * boundary within the limit.
 */
#include "library/TextLimit.h"

#include <QTextBoundaryFinder>

int TextLimit::CharacterCount(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A valid surrogate pair counts once, and a lone surrogate counts as one on its own: "a😀"
        // counts 2 though its size is 3.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString TextLimit::CutToCharacters(const QString& text, int limit)
{
    if (CharacterCount(text) <= limit)
        return text;
    // The last boundary between whole characters (graphemes) within the limit.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // The loop ends when toNextBoundary returns -1 past the end. Each prefix is recounted, so a
    // grapheme that straddles the limit is left out whole: with limit 1, "e", a combining accent,
    // then "x" gives an empty string.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        if (CharacterCount(text.left(next)) > limit)
            break;
        end = next;
    }
    return text.left(end);
}

QString TextLimit::WholeCharacters(const QString& text)
{
    QString whole = text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i].isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate())
            ++i;
        else if (whole[i].isSurrogate())
            whole[i] = QChar::ReplacementCharacter;
    }
    return whole;
}

QString TextLimit::MemoText(const QString& plainText)
{
    QString text = plainText;
    // CR LF pairs are first folded to LF, so pairs that are already there do not become CR CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString TextLimit::LibraryName(const QString& name) { return CutToCharacters(WholeCharacters(name), NameLength); }

// CR LF is one character to the cut (one grapheme), so a line break is never halved.
QString TextLimit::LibraryComment(const QString& comment)
{
    return CutToCharacters(MemoText(WholeCharacters(comment)), CommentLength);
}

TCharacterLimitValidator::TCharacterLimitValidator(int limit, QObject* parent)
    : QValidator(parent)
    , FLimit(limit)
{
}

QValidator::State TCharacterLimitValidator::validate(QString& input, int&) const
{
    // The position is not used; only the length of the whole result decides, so a paste that would
    // pass the limit is refused in full.
    return TextLimit::CharacterCount(input) <= FLimit ? Acceptable : Invalid;
}
