/*
 * Builds the save dialog's widgets at fixed positions and keeps the name and comment within the
 * library's character limits as they are typed. The name is held back by a
 * TCharacterLimitValidator, which beeps on a refused edit. The comment has no validator, so
 * LimitComment checks each change after it happens and puts back the last accepted text and
 * cursor. OK and Cancel set the modal result, mrOk or mrNo. Comment returns the text with CR LF
 * line breaks, the same form that was counted against the limit.
 */
#include "library/SaveInfo.h"

#include "controls/ControlFactory.h"
#include "library/TextLimit.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {

QFont ArialFont()
{
    // Qt tries the families in order, so where Arial is missing, Liberation Sans and then
    // WenQuanYi Micro Hei are used.
    QFont font(QStringList { QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei") });
    font.setPixelSize(14);
    return font;
}

} // namespace

TfrmSaveInfo::TfrmSaveInfo(QWidget* owner)
    : TSkinDialog(owner)
{
    setObjectName(QStringLiteral("frmSaveInfo"));
    setWindowTitle(QStringLiteral("保存颜色"));
    SetTitleButtons(false, false);
    SetClientSize(QSize(278, 178));
    QWidget* client = Client();

    (new QLabel(QStringLiteral("名称："), client))->setGeometry(16, 13, 36, 13);
    (new QLabel(QStringLiteral("备注："), client))->setGeometry(15, 46, 36, 13);

    lblColor = new QLabel(QStringLiteral("示例"), client);
    lblColor->setObjectName(QStringLiteral("lblColor"));
    lblColor->setGeometry(202, 11, 52, 19);
    lblColor->setAlignment(Qt::AlignCenter);
    lblColor->setAutoFillBackground(true);

    // In tab order.
    edtName = new QLineEdit(client);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setGeometry(58, 10, 132, 20);
    edtName->setValidator(new TCharacterLimitValidator(NameLength, edtName));
    // QLineEdit emits inputRejected when the validator refuses an edit, so the beep marks a
    // keystroke or paste that would pass 20 characters.
    connect(edtName, &QLineEdit::inputRejected, edtName, [] { QApplication::beep(); });
    edtName->setFont(ArialFont());

    memComment = new QPlainTextEdit(client);
    memComment->setObjectName(QStringLiteral("memComment"));
    memComment->setGeometry(59, 45, 195, 83);
    memComment->setFont(ArialFont());
    memComment->setLineWrapMode(QPlainTextEdit::NoWrap);
    memComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus on to the next widget instead of putting a tab character into the comment.
    memComment->setTabChangesFocus(true);
    connect(memComment, &QPlainTextEdit::textChanged, this, &TfrmSaveInfo::LimitComment);

    auto* divider = new QFrame(client);
    divider->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    divider->setGeometry(11, 133, 253, 3);

    btnOK = MakeButton(client, "btnOK", QStringLiteral("确定"), { 100, 143, 65, 22 });
    btnCancel = MakeButton(client, "btnCancel", QStringLiteral("取消"), { 189, 143, 65, 22 });
    SetDefaultButton(btnOK);
    SetCancelButton(btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
}

void TfrmSaveInfo::showEvent(QShowEvent* event)
{
    TSkinDialog::showEvent(event);
    // The offered name is selected, so typing replaces it.
    edtName->setFocus(Qt::ActiveWindowFocusReason);
    edtName->selectAll();
}

// The widget holds plain line feeds, so each call converts them to CR LF.
QString TfrmSaveInfo::Comment() const { return TextLimit::MemoText(memComment->toPlainText()); }

void TfrmSaveInfo::LimitComment()
{
    // Like a memo with a length limit: an edit that would pass it is refused whole.
    const QString text = memComment->toPlainText();
    // The count is taken on the CR LF form, so each line break costs two characters: "ab", a
    // break, then "cd" counts 6 against the 50.
    if (TextLimit::CharacterCount(TextLimit::MemoText(text)) <= CommentLength) {
        FAcceptedComment = text;
        // The caret position is kept with the text so that a refused edit can put it back where it
        // was.
        FAcceptedCursor = memComment->textCursor().position();
        return;
    }
    QApplication::beep();
    // Blocking signals stops setPlainText from emitting textChanged and running LimitComment again
    // for the restore.
    const QSignalBlocker quiet(memComment);
    memComment->setPlainText(FAcceptedComment);
    QTextCursor cursor = memComment->textCursor();
    // The position is clamped to the restored text's length; both values start at empty and 0.
    cursor.setPosition(std::min(FAcceptedCursor, int(FAcceptedComment.size())));
    memComment->setTextCursor(cursor);
}
