#pragma once

#include <QWidget>

class QToolButton;

// The buttons of the library browser's navigator, left to right.
enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };

// Where the list is, for the navigator to tell which buttons make sense.
struct TNavigatorState {
    bool ListOpen = false;
    int Row = -1; // current row, -1 for none
    int Rows = 0; // rows fetched so far
    bool MoreRows = false; // the list has rows not fetched yet
    bool Editing = false; // a row holds a change or a cell editor is open
};

// The browser's row of navigation buttons, each with its glyph and its designer name.
// It only tells which button was clicked; the browser does the moving.
class TbsSkinDBNavigator final : public QWidget {
    Q_OBJECT

public:
    explicit TbsSkinDBNavigator(QWidget* parent);

    [[nodiscard]] QToolButton* Button(TNavigateBtn button) const { return FButtons[button]; }
    void UpdateButtons(const TNavigatorState& state);

signals:
    void Clicked(TNavigateBtn button);

private:
    QToolButton* FButtons[nbRefresh + 1] {};
};
