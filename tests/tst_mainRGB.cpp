#include "FakeDesktop.h"
#include "MainWindowFixture.h"
#include "color/ColorForms.h"
#include "color/Contrast.h"
#include "controls/bsSkinDrawGrid.h"
#include "controls/bsSkinTrackEdit.h"
#include "core/MessageBox.h"
#include "core/TintoraApplication.h"
#include "main/mainRGB.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <sys/stat.h>

class tst_mainRGB : public QObject, MainWindowFixture {
    Q_OBJECT

    FakeDesktop desktop;

    static TRGBColor Rgb(int r, int g, int b) { return { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) }; }

    // At `at` in the swatch (outside it when beyond its size).
    void Mouse(QEvent::Type type, Qt::MouseButton button = Qt::LeftButton, QPointF at = QPointF(3, 3))
    {
        QMouseEvent event(type, at, w->lblColor->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(w->lblColor, &event);
    }

    // A whole drag on the swatch ending over a pixel of the given colour.
    void Pick(QRgb colour, Qt::MouseButton button = Qt::LeftButton)
    {
        desktop.Screen.setPixel(desktop.Pointer - desktop.Origin, colour);
        Mouse(QEvent::MouseButtonPress, button);
        Mouse(QEvent::MouseMove, button);
        Mouse(QEvent::MouseButtonRelease, button);
    }

    QPoint CellCentre(int col, int row) const { return w->sdgHistory->CellRect(col, row).center(); }

    void CheckShows(TRGBColor c, const QString& web)
    {
        QCOMPARE(CurrentColor, c);
        QCOMPARE(w->edtHC->text(), web);
        QCOMPARE(w->lblColor->palette().color(QPalette::Window), QColor(c.R, c.G, c.B));
        // Its text in the complement where that reads, else in black or white.
        const QColor text = w->lblColor->palette().color(QPalette::WindowText);
        const TRGBColor complement { std::uint8_t(255 - c.R), std::uint8_t(255 - c.G), std::uint8_t(255 - c.B) };
        if (ContrastRatio(c, complement) >= ReadableRatio) {
            QCOMPARE(text, QColor(complement.R, complement.G, complement.B));
        } else {
            QVERIFY2(text == QColor(Qt::black) || text == QColor(Qt::white), qPrintable(text.name()));
            QVERIFY(ContrastRatio(c, RGBOfQRgb(text.rgb())) >= ReadableRatio);
        }
    }

private slots:
    void initTestCase() { CollectErrors(); }

    void init()
    {
        errors.clear();
        desktop = FakeDesktop({ 400, 300 }, qRgb(10, 20, 30));
        desktop.Pointer = { 100, 50 };
        NewMainWindow(desktop);
        ShowActive();
    }

    void cleanup() { DeleteMainWindow(); }

    // The channel fields are laid out unshaped, for speed; with the program's font that
    // must give the very pixels shaping gives, for every value they can show.
    void channelFieldsLookAsShaped()
    {
        const QFont before = QApplication::font();
        TintoraApplication::UseProgramFont();
        DeleteMainWindow();
        NewMainWindow(desktop);
        QCOMPARE(w->edtR->font().family(), QApplication::font().family());
        QLineEdit shaped;
        QFont font = w->edtR->font();
        font.setStyleStrategy(QFont::PreferDefault);
        shaped.setFont(font);
        shaped.resize(w->edtR->size());
        QVERIFY(w->edtR->font().styleStrategy() & QFont::PreferNoShaping);
        QLineEdit unshaped;
        unshaped.setFont(w->edtR->font());
        unshaped.resize(w->edtR->size());
        for (int v = 0; v <= 255; ++v) {
            shaped.setText(QString::number(v));
            unshaped.setText(QString::number(v));
            QCOMPARE(unshaped.grab().toImage(), shaped.grab().toImage());
        }
        QApplication::setFont(before);
    }

    void startupState()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Tintora(朱砚) V1.1.2"));
        QCOMPARE(AppVersion, QStringLiteral("1.1.2"));
        QVERIFY(AppPath.endsWith(QLatin1Char('/')));
        QCOMPARE(w->pos(), QPoint(0, 0));
        QCOMPARE(w->Client()->size(), QSize(364, 259));

        CheckShows(Rgb(255, 255, 255), QStringLiteral("#FFFFFF"));
        QCOMPARE(w->edtRGB->text(), QStringLiteral("RGB(255,255,255)"));
        QCOMPARE(w->edtDelphi->text(), QStringLiteral("$00FFFFFF"));
        for (const TbsSkinTrackEdit* editor : { w->edtR, w->edtG, w->edtB }) {
            QCOMPARE(editor->Value(), 255);
            QCOMPARE(editor->text(), QStringLiteral("255"));
        }
        for (const TRGBColor& slot : w->History())
            QCOMPARE(slot, Rgb(255, 255, 255));
        QCOMPARE(w->NextSlot(), 0);
        QCOMPARE(w->LastSlot(), 0);

        const QImage& zoom = w->ZoomBitmap();
        QCOMPARE(zoom.size(), QSize(128, 96));
        QCOMPARE(zoom.pixel(0, 0), qRgb(246, 247, 251));
        QCOMPARE(zoom.pixel(127, 95), qRgb(246, 247, 251));
        QCOMPARE(w->lblColor->toolTip(), QStringLiteral("在这里按下鼠标左键并拖动\n到想要吸取的颜色区域,\n确定后松开鼠标"));
    }

    void takeColorThenOneRefresh()
    {
        QSignalSpy forms(w->edtHC, &QLineEdit::textChanged);
        QSignalSpy redText(w->edtR, &QLineEdit::textChanged);
        w->SetPickedColor(0xAB563412u); // the top byte is not a channel
        w->TakeColor();
        QCOMPARE(forms.count(), 0); // TakeColor leaves the forms to UpdateViews
        w->UpdateViews();
        CheckShows(Rgb(0x12, 0x34, 0x56), QStringLiteral("#123456"));
        QCOMPARE(w->edtDelphi->text(), QStringLiteral("$00563412"));
        QCOMPARE(w->edtR->Value(), 0x12);
        QCOMPARE(w->edtB->text(), QStringLiteral("86"));
        QCOMPARE(forms.count(), 1);
        QCOMPARE(redText.count(), 1);

        // The same colour again: no editor or form is touched.
        forms.clear();
        redText.clear();
        w->TakeColor();
        w->UpdateViews();
        QCOMPARE(forms.count(), 0);
        QCOMPARE(redText.count(), 0);
    }

    void writerThenUpdateViewsRefreshesOnce()
    {
        QSignalSpy forms(w->edtHC, &QLineEdit::textChanged);
        QSignalSpy greenText(w->edtG, &QLineEdit::textChanged);
        CurrentColor = Rgb(1, 2, 3);
        w->UpdateViews();
        CheckShows(Rgb(1, 2, 3), QStringLiteral("#010203"));
        QCOMPARE(w->edtRGB->text(), QStringLiteral("RGB(1,2,3)"));
        QCOMPARE(forms.count(), 1);
        QCOMPARE(greenText.count(), 1);
    }

    void webSafeButton()
    {
        CurrentColor = Rgb(25, 26, 230);
        w->UpdateViews();
        QTest::mouseClick(w->bsSkinButton10, Qt::LeftButton);
        CheckShows(Rgb(0, 51, 255), QStringLiteral("#0033FF"));
        QCOMPARE(w->edtG->Value(), 51);
        QCOMPARE(w->History().front(), Rgb(255, 255, 255));
    }

    void copyButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("copied");
        QTest::newRow("web") << "bsSkinButton7"
                             << "edtHC"
                             << "#FF8000";
        QTest::newRow("RGB") << "bsSkinButton8"
                             << "edtRGB"
                             << "RGB(255,128,0)";
        QTest::newRow("constant") << "bsSkinButton9"
                                  << "edtDelphi"
                                  << "$000080FF";
    }

    void copyButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, copied);
        CurrentColor = Rgb(255, 128, 0);
        w->UpdateViews();
        auto* line = w->findChild<QLineEdit*>(edit);
        line->setSelection(1, 2); // the user had selected only part of it
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QCOMPARE(line->selectedText(), copied);
    }

    void typingIntoAnEditor()
    {
        QSignalSpy forms(w->edtHC, &QLineEdit::textChanged);
        w->edtR->setFocus(Qt::TabFocusReason);
        w->edtR->selectAll();
        QTest::keyClick(w->edtR, Qt::Key_Backspace);
        QCOMPARE(w->edtR->text(), QString());
        QCOMPARE(CurrentColor.R, 255); // an empty editor keeps the channel

        const struct {
            char key;
            const char* text;
            int red;
        } steps[] = { { '3', "3", 3 }, { '0', "30", 30 }, { '0', "255", 255 } };
        for (const auto& step : steps) {
            QTest::keyClick(w->edtR, step.key);
            QCOMPARE(w->edtR->text(), QLatin1String(step.text));
            QCOMPARE(CurrentColor.R, step.red);
            QCOMPARE(w->edtHC->text(), QStringLiteral("#%1FFFF").arg(step.red, 2, 16, QLatin1Char('0')).toUpper());
        }
        QCOMPARE(forms.count(), 3);
        QCOMPARE(w->edtG->text(), QStringLiteral("255"));
    }

    void negativeAndLeadingZerosUntilFocusLeaves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("red");
        QTest::addColumn<QString>("afterLeaving");
        QTest::newRow("negative") << "-5" << 0 << "0";
        QTest::newRow("leading zeros") << "007" << 7 << "7";
        QTest::newRow("emptied") << "" << 255 << "255";
    }

    void negativeAndLeadingZerosUntilFocusLeaves()
    {
        QFETCH(QString, typed);
        QFETCH(int, red);
        w->edtR->setFocus(Qt::TabFocusReason);
        w->edtR->selectAll();
        QTest::keyClick(w->edtR, Qt::Key_Backspace);
        QTest::keyClicks(w->edtR, typed);
        QCOMPARE(w->edtR->text(), typed);
        QCOMPARE(CurrentColor.R, red);

        QSignalSpy forms(w->edtHC, &QLineEdit::textChanged);
        w->edtG->setFocus(Qt::TabFocusReason);
        QFETCH(QString, afterLeaving);
        QCOMPARE(w->edtR->text(), afterLeaving);
        QCOMPARE(CurrentColor.R, red);
        QCOMPARE(forms.count(), 0); // leaving rewrites the text, not the colour
    }

    void keysAndWheelStepOneChannel()
    {
        CurrentColor = Rgb(100, 100, 100);
        w->UpdateViews();
        w->edtG->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->edtG, Qt::Key_Up);
        QCOMPARE(CurrentColor, Rgb(100, 101, 100));
        QWheelEvent away(QPointF(5, 5), w->edtG->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->edtG, &away);
        QApplication::sendEvent(w->edtG, &away);
        CheckShows(Rgb(100, 99, 100), QStringLiteral("#646364"));
        QCOMPARE(w->edtR->text(), QStringLiteral("100"));
    }

    void dialogKeysDoNothingHere()
    {
        w->edtB->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->edtB, Qt::Key_Return);
        QTest::keyClick(w->edtB, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(w->edtB->text(), QStringLiteral("255"));
        CheckShows(Rgb(255, 255, 255), QStringLiteral("#FFFFFF"));
    }

    void pastedNumberTooLargeForThirtyTwoBits()
    {
        QSignalSpy forms(w->edtHC, &QLineEdit::textChanged);
        w->edtR->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText(QStringLiteral("12345678901"));
        w->edtR->selectAll();
        QTest::keyClick(w->edtR, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(errors, QStringList { QStringLiteral("'12345678901' is not a valid integer value.") });
        QCOMPARE(w->edtR->text(), QStringLiteral("12345678901"));
        QCOMPARE(w->edtR->Value(), 255);
        QCOMPARE(CurrentColor.R, 255);
        QCOMPARE(forms.count(), 0);
    }

    // Esc during a drag gives the pick up: what was shown before comes back, nothing is
    // stored, and the release after it does nothing.
    void escapeGivesUpADrag()
    {
        Pick(qRgb(1, 2, 3));
        const QImage zoomBefore = w->ZoomBitmap();
        desktop.Screen.setPixel(desktop.Pointer - desktop.Origin, qRgb(200, 100, 50));
        Mouse(QEvent::MouseButtonPress);
        Mouse(QEvent::MouseMove);
        CheckShows(Rgb(200, 100, 50), QStringLiteral("#C86432"));
        QTest::keyClick(w->lblColor, Qt::Key_Escape);
        QVERIFY(!w->Picking());
        CheckShows(Rgb(1, 2, 3), QStringLiteral("#010203"));
        QCOMPARE(w->ZoomBitmap(), zoomBefore);
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X:100 ,Y:50 "));
        Mouse(QEvent::MouseMove); // the button still held: nothing is read any more
        Mouse(QEvent::MouseButtonRelease);
        CheckShows(Rgb(1, 2, 3), QStringLiteral("#010203"));
        QCOMPARE(w->NextSlot(), 1);
        // The keyboard is the window's again: Esc outside a pick does nothing to it.
        QVERIFY(QWidget::keyboardGrabber() != w->lblColor);
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("wheel"); // in whole steps, positive away from the user
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("block");
        QTest::newRow("start") << 0 << 4 << QSize(32, 24);
        QTest::newRow("in once") << 1 << 8 << QSize(16, 12);
        QTest::newRow("in twice") << 2 << 16 << QSize(8, 6);
        QTest::newRow("in past the end") << 5 << 16 << QSize(8, 6);
        QTest::newRow("out once") << -1 << 2 << QSize(64, 48);
        QTest::newRow("out past the end") << -3 << 2 << QSize(64, 48);
    }

    // The wheel during a drag zooms the magnifier: the picture stays 128 x 96, the block
    // shrinks or grows, the picked pixel stays under the crosshair; the zoom is kept
    // for the next pick.
    void zoomSteps()
    {
        QFETCH(int, wheel);
        QFETCH(int, zoom);
        QFETCH(QSize, block);
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 300; ++y)
                desktop.Screen.setPixel(x, y, qRgb(x % 256, y, 9));
        Mouse(QEvent::MouseButtonPress);
        Mouse(QEvent::MouseMove);
        if (wheel != 0) {
            QWheelEvent event(QPointF(3, 3), w->lblColor->mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, 120 * wheel),
                Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w->lblColor, &event);
        }
        QCOMPARE(w->Eyedropper()->Zoom(), zoom);
        QCOMPARE(w->Eyedropper()->Block(), block);
        const QImage& picture = w->ZoomBitmap();
        QCOMPARE(picture.size(), QSize(128, 96));
        // The top-left cell shows the block's corner, and the cell below right of the
        // picked pixel's (which starts at 64, 48 whatever the zoom) its neighbour there.
        QCOMPARE(picture.pixel(0, 0), qRgb(100 - block.width() / 2, 50 - block.height() / 2, 9));
        QCOMPARE(picture.pixel(64 + zoom + 1, 48 + zoom + 1), qRgb(101, 51, 9));
        QCOMPARE(CurrentColor, Rgb(100, 50, 9));
        Mouse(QEvent::MouseButtonRelease);
        Mouse(QEvent::MouseButtonPress);
        QCOMPARE(w->Eyedropper()->Zoom(), zoom); // kept for the next pick
        Mouse(QEvent::MouseButtonRelease);
    }

    // 取样大小: 3 x 3 and 5 x 5 pick the rounded mean around the pointer, outline the
    // square in the magnifier, and are kept for the next start.
    void sampleSize()
    {
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 300; ++y)
                desktop.Screen.setPixel(x, y, qRgb(x % 256, y, 0));
        QList<QAction*> sizes = w->mnuSampleSize->actions();
        QCOMPARE(sizes.size(), 3);
        QVERIFY(sizes[0]->isChecked());
        sizes[2]->trigger(); // 5 x 5
        Pick(qRgb(100, 50, 0)); // the mean of x 98..102 and y 48..52 is the centre here
        QCOMPARE(CurrentColor, Rgb(100, 50, 0));
        desktop.Screen.setPixel(102, 52, qRgb(225, 75, 25)); // one corner brighter by 125, 25, 25
        Pick(desktop.Screen.pixel(100, 50));
        QCOMPARE(CurrentColor, Rgb(105, 51, 1));
        // The outline: a pixel left of the square's cells, in the complement.
        QCOMPARE(w->ZoomBitmap().pixel(64 - 2 * 4 - 1, 48), ToQRgb(ComplementOf(CurrentColor)));

        DeleteMainWindow();
        RestartMainWindow(desktop);
        QVERIFY(w->mnuSampleSize->actions()[2]->isChecked());
        QCOMPARE(w->Eyedropper()->SampleSize(), 5);
    }

    // On mid-greys, whose complement is nearly themselves, the swatch's text, the
    // magnifier's crosshair and outline and the history's "+" still read (black or white
    // there); elsewhere they stay the complement.
    void marksReadOnMidTones_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<bool>("complement");
        QTest::newRow("#808080") << qRgb(128, 128, 128) << false;
        QTest::newRow("#7F7F7F") << qRgb(127, 127, 127) << false;
        QTest::newRow("orange") << qRgb(255, 128, 0) << false;
        QTest::newRow("blue keeps its yellow") << qRgb(0, 0, 255) << true;
    }

    void marksReadOnMidTones()
    {
        QFETCH(QRgb, colour);
        QFETCH(bool, complement);
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 300; ++y)
                desktop.Screen.setPixel(x, y, colour);
        Pick(colour);
        const TRGBColor fill = RGBOfQRgb(colour);
        const QPalette swatch = w->lblColor->palette();
        const TRGBColor text = RGBOfQRgb(swatch.color(QPalette::WindowText).rgb());
        QVERIFY2(ContrastRatio(fill, text) >= ReadableRatio, qPrintable(swatch.color(QPalette::WindowText).name()));
        QCOMPARE(text == ComplementOf(fill), complement);
        // The magnifier's outline, a pixel left of the sample's square.
        const TRGBColor outline = RGBOfQRgb(w->ZoomBitmap().pixel(64 - 4 - 1, 48));
        QVERIFY(ContrastRatio(fill, outline) >= ReadableRatio);
        // The history's current cell, as drawn: its "+" stands out from the fill.
        const QImage grid = w->sdgHistory->grab().toImage();
        const QRect cell = w->sdgHistory->CellRect(w->sdgHistory->Col(), w->sdgHistory->Row());
        double best = 1;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 1; x < cell.right(); ++x)
                best = std::max(best, ContrastRatio(fill, RGBOfQRgb(grid.pixel(x, y))));
        QVERIFY2(best >= ReadableRatio, qPrintable(QString::number(best)));
    }

    // 复制为 lists every form of the current colour; choosing one copies that text. The
    // text fields' own menus carry it too.
    void copyAs()
    {
        CurrentColor = Rgb(255, 128, 0);
        w->UpdateViews();
        emit w->mnuCopyAs->aboutToShow();
        QStringList texts;
        for (const QAction* item : w->mnuCopyAs->actions())
            texts << item->text().section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(texts.size(), 11);
        QCOMPARE(texts.first(), QStringLiteral("#FF8000"));
        QVERIFY(texts.contains(QStringLiteral("oklch(0.7319 0.1858 52.98)")));
        QVERIFY(texts.contains(QStringLiteral("≈ darkorange"))); // the nearest name, marked
        for (QAction* item : w->mnuCopyAs->actions()) {
            if (item->data().toString() == QLatin1String("css-hsl"))
                item->trigger();
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hsl(30.1 100% 50%)"));
        // The name copied alone, as CSS takes it.
        for (QAction* item : w->mnuCopyAs->actions()) {
            if (item->data().toString() == QLatin1String("name"))
                item->trigger();
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("darkorange"));
        // The colour changed: the menu follows the next time it opens.
        CurrentColor = Rgb(0, 0, 0);
        w->UpdateViews();
        emit w->mnuCopyAs->aboutToShow();
        QCOMPARE(w->mnuCopyAs->actions().first()->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("#000000"));
        QCOMPARE(w->edtHC->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // Ctrl+C copies the web form, unless a field has a selection of its own; 拾取后复制
    // copies each pick's web form, and is kept.
    void copyKeysAndCopyAfterPick()
    {
        QApplication::clipboard()->clear();
        w->edtR->setFocus();
        w->edtR->deselect();
        QTest::keyClick(w->edtR, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#FFFFFF"));
        w->edtRGB->setFocus();
        w->edtRGB->setSelection(0, 3);
        QTest::keyClick(w->edtRGB, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("RGB"));

        QVERIFY(!w->actCopyAfterPick->isChecked());
        Pick(qRgb(1, 2, 3));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("RGB"));
        w->actCopyAfterPick->trigger();
        Pick(qRgb(4, 5, 6));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#040506"));
        DeleteMainWindow();
        RestartMainWindow(desktop);
        QVERIFY(w->actCopyAfterPick->isChecked());
    }

    // Ctrl+V: the clipboard's colour, in any form the program reads, becomes current and
    // goes into the history; what was left out is said beside the swatch; anything else
    // changes nothing. An editable field (R) pastes into itself instead.
    void pasteColour_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("web"); // empty: refused
        QTest::addColumn<QString>("said");
        QTest::newRow("hsl()") << "hsl(30 100% 50%)"
                               << "#FF8000"
                               << "已粘贴 #FF8000";
        QTest::newRow("r,g,b with a line break") << "60,141,47\n"
                                                 << "#3C8D2F"
                                                 << "已粘贴 #3C8D2F";
        QTest::newRow("with an opacity") << "#3C8D2F80"
                                         << "#3C8D2F"
                                         << "透明度已略去";
        QTest::newRow("out of gamut") << "oklch(0.9 0.4 150)"
                                      << "#00FF00"
                                      << "超出 sRGB";
        QTest::newRow("a name") << "rebeccapurple"
                                << "#663399"
                                << "已粘贴 #663399";
        QTest::newRow("no colour") << "hello"
                                   << ""
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void pasteColour()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, web);
        QFETCH(QString, said);
        const std::array<TRGBColor, 16> history = w->History();
        const TRGBColor before = CurrentColor;
        QApplication::clipboard()->setText(clipboard);
        w->edtHC->setFocus(); // a read-only field: the window's paste
        QTest::keyClick(w->edtHC, Qt::Key_V, Qt::ControlModifier);
        if (web.isEmpty()) {
            QCOMPARE(CurrentColor, before);
            QVERIFY(w->History() == history);
            return;
        }
        QCOMPARE(w->edtHC->text(), web);
        QCOMPARE(WebForm(CurrentColor), web);
        QVERIFY(std::find(w->History().begin(), w->History().end(), CurrentColor) != w->History().end());
        QVERIFY(w->History() != history);
        QVERIFY2(QToolTip::text().contains(said), qPrintable(QToolTip::text()));
        // The clipboard keeps what the user put there.
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    void pasteIntoAChannelField()
    {
        const TRGBColor before = CurrentColor;
        w->edtR->setFocus();
        w->edtR->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("12"));
        QTest::keyClick(w->edtR, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->edtR->text(), QStringLiteral("12"));
        QCOMPARE(CurrentColor.G, before.G);
    }

    void pickShowsThePixelAndTheMagnifier()
    {
        desktop.Screen.setPixel(100, 50, qRgb(255, 128, 0));
        Mouse(QEvent::MouseButtonPress);
        QVERIFY(w->Picking());
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X：0 , Y：0")); // nothing is read at the press
        Mouse(QEvent::MouseMove);
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X:100 ,Y:50 "));
        CheckShows(Rgb(255, 128, 0), QStringLiteral("#FF8000"));
        QCOMPARE(w->edtR->Value(), 255);
        QCOMPARE(w->edtG->text(), QStringLiteral("128"));

        const QImage& zoom = w->ZoomBitmap();
        QCOMPARE(zoom.pixel(67, 51), qRgb(255, 128, 0)); // the pointer's block, below the bars
        // The crosshair: black, since orange's complement (#007FFF, 1.5:1) would not read.
        QCOMPARE(zoom.pixel(64, 40), qRgb(0, 0, 0));
        QCOMPARE(zoom.pixel(0, 0), qRgb(10, 20, 30));

        Mouse(QEvent::MouseButtonRelease);
        QVERIFY(!w->Picking());
        QCOMPARE(w->History()[0], Rgb(255, 128, 0));
        QCOMPARE(w->NextSlot(), 1);
        QCOMPARE(w->LastSlot(), 0);
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X:100 ,Y:50 ")); // the last move stays shown
        CheckShows(Rgb(255, 128, 0), QStringLiteral("#FF8000"));
    }

    // Any button picks (the right one in a drag that ends off the swatch).
    void pickWithAnyButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
        QTest::newRow("middle, let go on the swatch") << int(Qt::MiddleButton);
    }

    void pickWithAnyButton()
    {
        QFETCH(int, button);
        const bool onSwatch = QByteArray(QTest::currentDataTag()).contains("on the swatch");
        const QPointF away(300, 200);
        desktop.Screen.setPixel(desktop.Pointer - desktop.Origin, qRgb(9, 8, 7));
        Mouse(QEvent::MouseButtonPress, Qt::MouseButton(button));
        Mouse(QEvent::MouseMove, Qt::MouseButton(button), onSwatch ? QPointF(3, 3) : away);
        Mouse(QEvent::MouseButtonRelease, Qt::MouseButton(button), onSwatch ? QPointF(3, 3) : away);
        QVERIFY(!w->Picking());
        CheckShows(Rgb(9, 8, 7), QStringLiteral("#090807"));
        QCOMPARE(w->History()[0], Rgb(9, 8, 7));
    }

    // A right click on the swatch (let go over it) opens 复制为 at the pointer and picks
    // nothing, also where the click would open the frozen view; choosing a form copies it.
    void rightClickOnTheSwatchOpensCopyAs_data()
    {
        QTest::addColumn<bool>("live");
        QTest::newRow("screen read live") << true;
        QTest::newRow("frozen view") << false;
    }
    void rightClickOnTheSwatchOpensCopyAs()
    {
        QFETCH(bool, live);
        desktop.Live = live;
        ShowActive();
        CurrentColor = Rgb(255, 128, 0);
        w->UpdateViews();
        desktop.Screen.setPixel(desktop.Pointer - desktop.Origin, qRgb(1, 2, 3));
        Mouse(QEvent::MouseButtonPress, Qt::RightButton);
        Mouse(QEvent::MouseMove, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton);
        QVERIFY(!w->Picking());
        QCOMPARE(desktop.FreezeRequests, 0);
        CheckShows(Rgb(255, 128, 0), QStringLiteral("#FF8000")); // what was shown before
        QCOMPARE(w->NextSlot(), 0); // nothing stored
        auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuSwatchCopyAs"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 11);
        QVERIFY(menu->geometry().contains(w->lblColor->mapToGlobal(QPoint(3, 3)))
            || menu->pos() == w->lblColor->mapToGlobal(QPoint(3, 3)));
        for (QAction* item : menu->actions()) {
            if (item->data().toString() == QLatin1String("oklch"))
                item->trigger();
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("oklch(0.7319 0.1858 52.98)"));
        menu->close();
        // The next left press picks as ever.
        desktop.Live = true;
        Pick(qRgb(4, 5, 6));
        QCOMPARE(w->History()[0], Rgb(4, 5, 6));
    }

    // A pick equal to the slot written last is not stored, whichever cell is current;
    // equal to the current cell but not to the last slot, it is.
    void equalToLastComparesWithTheSlotWrittenLast()
    {
        Pick(qRgb(200, 0, 0)); // slot 0
        Pick(qRgb(0, 200, 0)); // slot 1, written last
        QTest::mouseClick(w->sdgHistory, Qt::LeftButton, {}, CellCentre(0, 0)); // current cell: slot 0
        Pick(qRgb(0, 200, 0));
        QCOMPARE(w->NextSlot(), 2);
        QCOMPARE(w->sdgHistory->Col(), 0); // neither moved nor stored
        Pick(qRgb(200, 0, 0));
        QCOMPARE(w->NextSlot(), 3);
        QCOMPARE(w->History()[2], Rgb(200, 0, 0));
        QCOMPARE(w->sdgHistory->Col(), 2);
    }

    // Every change of the history is in the file at once: a session can end with no
    // close at all (a Wayland compositor going away ends the program on the spot). The
    // close then writes the same bytes.
    void historyFileWrittenThrough()
    {
        QFile file(HistoryPath());
        QCOMPARE(file.size(), 0); // made empty at start
        const auto contents = [&file] {
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            file.close();
            return bytes;
        };
        Pick(qRgb(1, 2, 3));
        QByteArray bytes = contents();
        QCOMPARE(bytes.size(), 59);
        QCOMPARE(bytes.left(3), QByteArray("\x01\x02\x03", 3)); // the current colour
        QCOMPARE(bytes.mid(11, 3), QByteArray("\x01\x02\x03", 3)); // slot 0
        QCOMPARE(bytes.mid(3, 4), QByteArray("\x01\0\0\0", 4)); // the next slot

        QTest::mouseClick(w->sdgHistory, Qt::LeftButton, {}, CellCentre(1, 0)); // white, unused
        bytes = contents();
        QCOMPARE(bytes.left(3), QByteArray("\xff\xff\xff", 3));
        QCOMPARE(bytes.mid(11, 3), QByteArray("\x01\x02\x03", 3));
        w->close();
        QCOMPARE(contents(), bytes);
    }

    void quickSecondPressStartsAPickToo()
    {
        Pick(qRgb(200, 0, 0));
        desktop.Screen.setPixel(desktop.Pointer, qRgb(0, 200, 0));
        Mouse(QEvent::MouseButtonDblClick);
        Mouse(QEvent::MouseMove);
        Mouse(QEvent::MouseButtonRelease);
        QCOMPARE(w->History()[1], Rgb(0, 200, 0));
    }

    void movesWithoutAPressChangeNothing()
    {
        Mouse(QEvent::MouseMove);
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X：0 , Y：0"));
        CheckShows(Rgb(255, 255, 255), QStringLiteral("#FFFFFF"));
        QCOMPARE(w->ZoomBitmap().pixel(64, 48), qRgb(246, 247, 251));
    }

    void pressAndReleaseWithoutMovePushesThePreviousPick()
    {
        Mouse(QEvent::MouseButtonPress);
        Mouse(QEvent::MouseButtonRelease);
        QCOMPARE(w->History()[0], Rgb(0, 0, 0)); // nothing picked yet: black
        QCOMPARE(w->NextSlot(), 1);
        CheckShows(Rgb(255, 255, 255), QStringLiteral("#FFFFFF")); // cell 0 was current already
    }

    // During a pick the arrow keys move the pointer by one device pixel, ten with
    // Shift, and the sample follows; the release still ends the pick.
    void arrowKeysNudgeThePointer()
    {
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 300; ++y)
                desktop.Screen.setPixel(x, y, qRgb(x % 256, y, 7));
        Mouse(QEvent::MouseButtonPress);
        Mouse(QEvent::MouseMove);
        QCOMPARE(CurrentColor, Rgb(100, 50, 7));
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            QPoint pointer;
        } steps[] = { { Qt::Key_Right, {}, { 101, 50 } }, { Qt::Key_Down, {}, { 101, 51 } },
            { Qt::Key_Left, Qt::ShiftModifier, { 91, 51 } }, { Qt::Key_Up, Qt::ShiftModifier, { 91, 41 } } };
        for (const auto& step : steps) {
            QTest::keyClick(w->lblColor, step.key, step.mods);
            QCOMPARE(desktop.Pointer, step.pointer);
            QCOMPARE(CurrentColor, Rgb(step.pointer.x(), step.pointer.y(), 7));
            QCOMPARE(w->lblMousePos->text(), QStringLiteral("X:%1 ,Y:%2 ").arg(step.pointer.x()).arg(step.pointer.y()));
        }
        Mouse(QEvent::MouseButtonRelease);
        QVERIFY(!w->Picking());
        QCOMPARE(w->History()[0], Rgb(91, 41, 7));
        // Outside a pick the keys are the window's as ever: the pointer stays.
        QTest::keyClick(w->lblColor, Qt::Key_Right);
        QCOMPARE(desktop.Pointer, QPoint(91, 41));
    }

    // A display that refuses every read: the pick changes nothing, and at its end one
    // message says why.
    void refusedScreenIsReportedOnce()
    {
        QStringList messages;
        SetMessageBoxSink([&](const QString& text, TMsgDlgType, unsigned) {
            messages << text;
            return 1;
        });
        desktop.RefuseReads = true;
        const QImage zoom = w->ZoomBitmap();
        Mouse(QEvent::MouseButtonPress);
        for (int i = 0; i < 3; ++i)
            Mouse(QEvent::MouseMove);
        QCOMPARE(messages, QStringList());
        Mouse(QEvent::MouseButtonRelease);
        SetMessageBoxSink({});
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(QStringLiteral("无法读取屏幕颜色")));
        CheckShows(Rgb(255, 255, 255), QStringLiteral("#FFFFFF"));
        QCOMPARE(w->ZoomBitmap(), zoom);
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X：0 , Y：0"));
        QCOMPARE(w->NextSlot(), 0); // nothing stored
        QCOMPARE(w->History()[0], Rgb(255, 255, 255));
    }

    // A history file that can no longer be written (here a FIFO put in its place while
    // the program runs): the first pick after it says so, with the file; later ones
    // do not say it again.
    void failedHistorySaveIsReportedOnce()
    {
        QStringList messages;
        SetMessageBoxSink([&](const QString& text, TMsgDlgType, unsigned) {
            messages << text;
            return 1;
        });
        QVERIFY(QFile::remove(HistoryPath()));
        QVERIFY(::mkfifo(QFile::encodeName(HistoryPath()).constData(), 0600) == 0);
        Pick(qRgb(1, 2, 3));
        Pick(qRgb(4, 5, 6));
        QTRY_COMPARE(messages.size(), 1);
        Pick(qRgb(7, 8, 9));
        QTest::qWait(50);
        SetMessageBoxSink({});
        QFile::remove(HistoryPath());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(
            messages[0].contains(HistoryPath()) && messages[0].contains(QStringLiteral("不是普通文件")), qPrintable(messages[0]));
        QCOMPARE(w->History()[2], Rgb(7, 8, 9)); // the picks themselves go on
    }

    void monitorLeftOfThePrimaryAndPastTheEdge()
    {
        desktop = FakeDesktop({ 800, 600 }, qRgb(0, 0, 0));
        desktop.Origin = { -400, 0 }; // a monitor left of the primary one
        desktop.Pointer = { -395, 3 };
        Pick(qRgb(1, 2, 3));
        QCOMPARE(w->lblMousePos->text(), QStringLiteral("X:-395 ,Y:3 "));
        CheckShows(Rgb(1, 2, 3), QStringLiteral("#010203"));
        QCOMPARE(w->ZoomBitmap().pixel(0, 0), qRgb(128, 128, 128)); // left of every screen
        QCOMPARE(w->ZoomBitmap().pixel(127, 95), qRgb(0, 0, 0));

        desktop.Pointer = { -401, 3 }; // no pixel there at all
        Mouse(QEvent::MouseButtonPress);
        Mouse(QEvent::MouseMove);
        QCOMPARE(w->PickedColor(), 0xFFFFFFFFu);
        CheckShows(Rgb(255, 255, 255), QStringLiteral("#FFFFFF"));
        Mouse(QEvent::MouseButtonRelease);
        QCOMPARE(w->History()[1], Rgb(255, 255, 255));
    }

    void pushedSlotBecomesTheCurrentCell()
    {
        for (int i = 0; i < 4; ++i)
            Pick(qRgb(i + 1, 0, 0)); // slots 0..3, current cell (3,0)
        QCOMPARE(w->sdgHistory->Col(), 3);
        QSignalSpy forms(w->edtHC, &QLineEdit::textChanged);
        Pick(qRgb(0, 0, 200)); // slot 4: column to 0 first, then row to 1
        QCOMPARE(w->sdgHistory->Col(), 0);
        QCOMPARE(w->sdgHistory->Row(), 1);
        QCOMPARE(w->sdgHistory->Anchor(), QPoint(0, 1));
        // The move's refresh, then slot 0 on the way through (0,0), then the pushed slot.
        QStringList shown;
        for (const auto& args : forms)
            shown << args.at(0).toString();
        QCOMPARE(shown, (QStringList { "#0000C8", "#010000", "#0000C8" }));
    }

    void gridClicksLoadSlots()
    {
        Pick(qRgb(200, 0, 0));
        Pick(qRgb(0, 200, 0)); // current cell (1,0)
        QTest::mouseClick(w->sdgHistory, Qt::LeftButton, {}, CellCentre(0, 0));
        CheckShows(Rgb(200, 0, 0), QStringLiteral("#C80000"));

        // Clicking the current cell again brings its colour back after an edit.
        w->edtB->SetValue(9);
        QCOMPARE(CurrentColor, Rgb(200, 0, 9));
        QTest::mouseClick(w->sdgHistory, Qt::LeftButton, {}, CellCentre(0, 0));
        CheckShows(Rgb(200, 0, 0), QStringLiteral("#C80000"));

        // A click on a grid line selects nothing.
        QTest::mouseClick(w->sdgHistory, Qt::LeftButton, {}, QPoint(16, 5));
        QCOMPARE(w->sdgHistory->Col(), 0);
    }

    void dragAndShiftWidenTheSelectionOnly()
    {
        Pick(qRgb(200, 0, 0));
        w->sdgHistory->SetCol(1); // current (1,0): slot 1, white
        QTest::mousePress(w->sdgHistory, Qt::LeftButton, {}, CellCentre(0, 0));
        QMouseEvent drag(QEvent::MouseMove, CellCentre(2, 1), w->sdgHistory->mapToGlobal(CellCentre(2, 1)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->sdgHistory, &drag);
        QTest::mouseRelease(w->sdgHistory, Qt::LeftButton, {}, CellCentre(2, 1));
        CheckShows(Rgb(200, 0, 0), QStringLiteral("#C80000")); // the press cell's colour
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                QCOMPARE(w->sdgHistory->IsSelected(col, row), col <= 2 && row <= 1);

        QTest::mouseClick(w->sdgHistory, Qt::LeftButton, Qt::ShiftModifier, CellCentre(3, 3));
        QCOMPARE(w->sdgHistory->Col(), 0);
        QVERIFY(w->sdgHistory->IsSelected(3, 3));
        CheckShows(Rgb(200, 0, 0), QStringLiteral("#C80000"));
    }

    void gridKeys()
    {
        for (int i = 0; i < 16; ++i)
            Pick(qRgb(i + 1, 0, 0)); // slot i holds red i + 1
        w->sdgHistory->setFocus();
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            int col, row;
            bool anchorMoves;
        } steps[] = { { Qt::Key_Home, {}, 0, 3, true }, { Qt::Key_PageUp, {}, 0, 0, true }, { Qt::Key_Right, {}, 1, 0, true },
            { Qt::Key_Down, Qt::ShiftModifier, 1, 1, false }, { Qt::Key_End, {}, 3, 1, true },
            { Qt::Key_PageDown, {}, 3, 3, true }, { Qt::Key_Right, {}, 3, 3, true } };
        for (const auto& step : steps) {
            const QPoint anchorBefore = w->sdgHistory->Anchor();
            QTest::keyClick(w->sdgHistory, step.key, step.mods);
            QCOMPARE(w->sdgHistory->Col(), step.col);
            QCOMPARE(w->sdgHistory->Row(), step.row);
            QCOMPARE(w->sdgHistory->Anchor(), step.anchorMoves ? QPoint(step.col, step.row) : anchorBefore);
            QCOMPARE(CurrentColor, Rgb(step.row * 4 + step.col + 1, 0, 0));
        }
    }

    // Keys that cannot move the current cell (an arrow at the grid's edge) and setting a
    // column or row to its present value leave a widened selection alone.
    void nothingMovesNothingChanges()
    {
        QTest::mousePress(w->sdgHistory, Qt::LeftButton, {}, CellCentre(0, 0));
        QMouseEvent drag(QEvent::MouseMove, CellCentre(1, 1), w->sdgHistory->mapToGlobal(CellCentre(1, 1)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->sdgHistory, &drag);
        QTest::mouseRelease(w->sdgHistory, Qt::LeftButton, {}, CellCentre(1, 1));
        w->sdgHistory->setFocus();
        for (const Qt::Key key : { Qt::Key_Left, Qt::Key_Up, Qt::Key_Home, Qt::Key_PageUp })
            QTest::keyClick(w->sdgHistory, key);
        w->sdgHistory->SetCol(0);
        w->sdgHistory->SetRow(0);
        QCOMPARE(w->sdgHistory->Anchor(), QPoint(1, 1));
        QVERIFY(w->sdgHistory->IsSelected(1, 1));
        QTest::keyClick(w->sdgHistory, Qt::Key_Right); // a real move collapses it
        QCOMPARE(w->sdgHistory->Anchor(), QPoint(1, 0));
        QVERIFY(!w->sdgHistory->IsSelected(1, 1));
    }

    void historySurvivesARestart()
    {
        Pick(qRgb(12, 34, 56));
        Pick(qRgb(70, 80, 90));
        w->sdgHistory->SetCol(0); // current colour: slot 0
        w->close();
        QFile file(HistoryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), 59);
        file.close();

        DeleteMainWindow();
        RestartMainWindow(desktop);
        CheckShows(Rgb(12, 34, 56), QStringLiteral("#0C2238"));
        QCOMPARE(w->NextSlot(), 2);
        QCOMPARE(w->LastSlot(), 1);
        QCOMPARE(w->History()[1], Rgb(70, 80, 90));
        QCOMPARE(w->sdgHistory->Col(), 0); // the grid starts at cell 0 whatever the file says
    }
};

QTEST_MAIN(tst_mainRGB)
#include "tst_mainRGB.moc"
