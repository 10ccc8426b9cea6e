#pragma once

#include "controls/SkinForm.h"

class QFrame;
class QPushButton;
class QTextBrowser;

// The colour reference page beside the main window. The frame's close button only
// hides it (the page stays as it was left); "确定" closes and discards it.
class TfrmColorPanel final : public TSkinDialog {
    Q_OBJECT

public:
    explicit TfrmColorPanel(QWidget* owner);

    QFrame* bsSkinPanel1 = nullptr;
    QTextBrowser* wbColors = nullptr;
    QPushButton* bsSkinButton1 = nullptr; // 确定

    static constexpr const char* PageName = "ColorTable.htm";
    // The page and what it shows (pictures, linked pages) are read only from regular
    // files in the program's folder, of at most this size: anything else (a huge file,
    // a device, a file elsewhere) is not read, so opening the page can neither block
    // nor fill the memory.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    // Whether `path` is such a file.
    [[nodiscard]] static bool MayRead(const QString& path, const QString& programFolder);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void bsSkinButton1Click();
    void LayOut();

    bool FDiscarding = false;
};
