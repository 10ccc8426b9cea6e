#include "core/MessageBox.h"

#include "platform/QtScreenGeometry.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>

namespace {

MessageBoxSink& Sink()
{
    static MessageBoxSink sink;
    return sink;
}

MessageBoxPresenter& Presenter()
{
    static MessageBoxPresenter presenter;
    return presenter;
}

// Sized only as it is shown; placed on the screen's centre right then, before it maps.
class TCentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (isWindow()) // not inside a frame of the program's own
            move(QtScreenGeometry::CentredOnPrimaryScreen(size()));
    }

    // Ctrl+C copies what the box says, to paste into a search or a bug report.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(text());
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

// The window the box belongs to: the modal window in front, else the active one.
QWidget* BoxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

void SetMessageBoxSink(MessageBoxSink sink) { Sink() = std::move(sink); }

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }

int RunMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, unsigned buttons)
{
    TCentredMessageBox box(icon, caption, text, QMessageBox::NoButton, BoxOwner());
    // The modality first: QMessageBox sets its window flags anew with it.
    box.setWindowModality(Qt::ApplicationModal);
    // Above its owner, and above every window that stays on top as the main one does;
    // a title and a close button only: a box minimised out of sight would leave the
    // program blocked with nothing to answer.
    box.setWindowFlags((box.windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    if (buttons & mbOK)
        ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    if (buttons & mbCancel)
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(ok ? ok : cancel);
    box.setEscapeButton(cancel ? cancel : ok);
    if (Presenter())
        Presenter()(box);
    else
        box.exec();
    return box.clickedButton() == cancel && cancel ? 2 : 1;
}

int ShowMessageBox(const QString& text, TMsgDlgType kind, unsigned buttons, int /*helpContext*/)
{
    if (Sink())
        return Sink()(text, kind, buttons);
    const bool information = kind == TMsgDlgType::mtInformation;
    return RunMessageBox(information ? QMessageBox::Information : QMessageBox::Question,
        information ? QStringLiteral("提示") : QStringLiteral("确认"), text, buttons);
}
