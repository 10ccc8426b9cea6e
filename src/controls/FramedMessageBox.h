#pragma once

class QMessageBox;

// Shows a message box, set up and modal, inside the program's own frame until it is
// answered: a title bar with the box's caption and a close button only (a box that
// could be minimised would leave the program waiting on something out of sight), kept
// above the windows that stay on top, centred on the primary screen. The frame's close
// (its button, Alt+F4) answers as the box's own close does: with its escape button.
// For Wayland, where the frame is the desktop's or Qt's and offers minimise and
// maximise whatever the box asks for.
void ExecInSkinFrame(QMessageBox& box);
