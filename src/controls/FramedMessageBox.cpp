/*
 * Runs a QMessageBox modally inside a TSkinDialog frame. The frame takes the box in as a child of
 * its client area and ends with the box's own finished result. When exec() returns, the box goes
 * back to being a top-level dialog of its old parent. The frame lives on the stack for this one
 * call and holds the box only by reference.
 */
#include "controls/FramedMessageBox.h"

#include "controls/SkinForm.h"
#include "platform/QtScreenGeometry.h"

#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TBoxFrame final : public TSkinDialog {
public:
    explicit TBoxFrame(QMessageBox& box)
        : TSkinDialog(box.parentWidget())
        , FBox(box)
    {
        setObjectName(QStringLiteral("frmMessageBox"));
        setWindowTitle(box.windowTitle());
        SetTitleButtons(false, false, false, true);
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(Client());
        layout->setContentsMargins(0, 0, 0, 0);
        // Making the box a plain child lets the frame's layout size it; ExecInSkinFrame gives it
        // Qt::Dialog again afterwards.
        box.setParent(Client(), Qt::Widget);
        layout->addWidget(&box);
        // The box sizes itself as it is shown; the frame follows.
        this->layout()->setSizeConstraint(QLayout::SetFixedSize);
        box.show();
        connect(&box, &QDialog::finished, this, [this](int result) { done(result); });
    }

    // The frame's close and Esc go through the box's close, so the answer is the box's own and
    // reaches done() through finished.
    void reject() override { FBox.close(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        TSkinDialog::showEvent(event);
        move(QtScreenGeometry::CentredOnPrimaryScreen(size()));
        if (QPushButton* button = FBox.defaultButton())
            button->setFocus();
    }

private:
    QMessageBox& FBox;
};

} // namespace

void ExecInSkinFrame(QMessageBox& box)
{
    TBoxFrame frame(box);
    frame.exec();
    // Handed back before the frame goes: the box is the caller's.
    box.hide();
    box.setParent(frame.parentWidget(), Qt::Dialog);
}
