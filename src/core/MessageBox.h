#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// The program's message box: centred on the screen, caption and icon by kind.
enum class TMsgDlgType {
    mtInformation, // "提示", information icon
    mtConfirmation, // "确认", question icon
};

enum TMsgDlgButton : unsigned {
    mbOK = 1u << 0, // "确定", result 1, the default
    mbCancel = 1u << 1, // "取消", result 2, also Esc
};

// Shows the box modally and returns the result of the button pressed; Esc and the
// frame's close give the cancel button's result ("确定" when there is no "取消").
int ShowMessageBox(const QString& text, TMsgDlgType kind, unsigned buttons, int helpContext = 0);

// Every box the program shows goes through here: modal to the whole program, owned by
// (and so stacked above) the window that raised it, kept above windows that stay on
// top, and centred on the primary screen. Returns 1 for "确定", 2 for "取消".
int RunMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, unsigned buttons);

// How a box, set up and modal, is shown until it is answered. By default as it is, in
// the frame the window system gives it; a program whose windows draw their own frame
// sets one that puts the box in such a frame (where the desktop's frame would offer
// minimise and maximise, which would hide a box the program waits on).
using MessageBoxPresenter = std::function<void(QMessageBox& box)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Tests answer the box instead of a user.
using MessageBoxSink = std::function<int(const QString& text, TMsgDlgType kind, unsigned buttons)>;
void SetMessageBoxSink(MessageBoxSink sink);
