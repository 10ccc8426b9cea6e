/*
 * Tests TbsSkinTrackEdit, a numeric line edit, and the TrackEditRules functions behind it: which
 * texts count as numbers, which typed characters are accepted, clamping to a min–max range and
 * parsing to a 32-bit integer. Each widget test gets a fresh window holding the edit, with range
 * 0..255 and focus, plus a plain QLineEdit that can take the focus away; cleanup deletes the
 * window and both children with it. initTestCase installs an error sink once, and init clears what
 * it recorded. The edit is driven by key clicks, wheel and input-method events and the clipboard,
 * with OnChange and CharRefused watched through QSignalSpy.
 */
#include "controls/TrackEditRules.h"
#include "controls/bsSkinTrackEdit.h"
#include "core/Errors.h"
#include "core/TintoraApplication.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace TrackEditRules;

class tst_TrackEdit : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    TbsSkinTrackEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    QStringList errors;

    // Builds a wheel event at (5, 5) with a vertical angle delta of delta and sends it straight to
    // the edit. Any focus check therefore has to come from the edit itself.
    void Wheel(int delta)
    {
        QWheelEvent event(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit, &event);
    }

private slots:
    void initTestCase()
    {
        TintoraApplication::SetErrorSink([this](const QString& text) { errors << text; });
    }

    void init()
    {
        errors.clear();
        window = new QWidget;
        // Parented to the window, so deleting the window in cleanup also deletes the edit.
        edit = new TbsSkinTrackEdit(window);
        edit->SetMinValue(0);
        edit->SetMaxValue(255);
        other = new QLineEdit(window);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        // Key clicks and focus changes only reach the edit once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        edit->setFocus(Qt::OtherFocusReason);
    }

    void cleanup() { delete window; }

    // A minus is allowed only as the first character and needs at least one digit after it; a plus
    // sign or a blank makes the text invalid. Length is not checked: eleven digits still count as
    // number text even though parseErrors shows they overflow.
    void isNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("minus alone") << "-" << false;
        QTest::newRow("digits") << "0123" << true;
        QTest::newRow("negative") << "-5" << true;
        QTest::newRow("minus inside") << "5-" << false;
        QTest::newRow("two minus") << "--5" << false;
        QTest::newRow("letter") << "1a" << false;
        QTest::newRow("blank") << " 1" << false;
        QTest::newRow("plus") << "+1" << false;
        QTest::newRow("too long still a number text") << "99999999999" << true;
    }

    void isNumberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(IsNumberText(text), number);
    }

    // A minus is accepted only when the current text has none yet. Among the control characters, 8
    // (backspace) and 22 (Ctrl+V) pass, while 13 (carriage return) is refused.
    void acceptedChars_data()
    {
        QTest::addColumn<QChar>("ch");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digit") << QChar('7') << "12" << true;
        QTest::newRow("first minus") << QChar('-') << "12" << true;
        QTest::newRow("second minus") << QChar('-') << "-12" << false;
        QTest::newRow("minus after one inside") << QChar('-') << "1-2" << false;
        QTest::newRow("letter") << QChar('a') << "" << false;
        QTest::newRow("blank") << QChar(' ') << "" << false;
        QTest::newRow("backspace") << QChar(8) << "12" << true;
        QTest::newRow("ctrl+v") << QChar(22) << "12" << true;
        QTest::newRow("carriage return") << QChar(13) << "12" << false;
    }

    void acceptedChars()
    {
        QFETCH(QChar, ch);
        QFETCH(QString, current);
        QFETCH(bool, accepted);
        QCOMPARE(IsAcceptedChar(ch, current), accepted);
    }

    // Example: with range 10..100, a parsed 5 clamps to 10 but the text is left alone, so the user
    // can go on typing towards 50. With the same range, −5 clamps to 10 and the text is corrected.
    void correction_data()
    {
        QTest::addColumn<int>("minValue");
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<int>("parsed");
        QTest::addColumn<int>("clamped");
        QTest::addColumn<bool>("corrected");
        QTest::newRow("above the top") << 0 << 255 << 300 << 255 << true;
        QTest::newRow("negative below zero minimum stays") << 0 << 255 << -5 << 0 << false;
        QTest::newRow("in range") << 0 << 255 << 7 << 7 << false;
        QTest::newRow("both negative, clamped up") << -10 << 10 << -50 << -10 << true;
        QTest::newRow("typing up towards a larger minimum") << 10 << 100 << 5 << 10 << false;
        QTest::newRow("negative with positive minimum") << 10 << 100 << -5 << 10 << true;
        QTest::newRow("positive with negative minimum") << -10 << 10 << 5 << 5 << true;
    }

    void correction()
    {
        QFETCH(int, minValue);
        QFETCH(int, maxValue);
        QFETCH(int, parsed);
        QFETCH(int, clamped);
        QCOMPARE(ClampToRange(parsed, minValue, maxValue), clamped);
        QFETCH(bool, corrected);
        QCOMPARE(TextNeedsCorrection(parsed, clamped, minValue), corrected);
    }

    // Equal min and max turn clamping off: −7 stays −7, and the edit keeps 1000 with the range
    // 5..5.
    void clampingOffWhenMinEqualsMax()
    {
        QCOMPARE(ClampToRange(-7, 5, 5), -7);
        edit->SetMinValue(5);
        edit->SetMaxValue(5);
        edit->SetValue(1000);
        QCOMPARE(edit->Value(), 1000);
        QCOMPARE(edit->text(), QStringLiteral("1000"));
    }

    // The int32 minimum parses; one more than the maximum throws EConvertError. The message
    // carries no full stop, because the sink's text adds it, as in the last test.
    void parseErrors()
    {
        QCOMPARE(ParseNumberText(QStringLiteral("-2147483648")), std::numeric_limits<std::int32_t>::min());
        QVERIFY_THROWS_EXCEPTION(EConvertError, (void)ParseNumberText(QStringLiteral("2147483648")));
        try {
            [[maybe_unused]] const auto value = ParseNumberText(QStringLiteral("12345678901"));
            QFAIL("no error");
        } catch (const EConvertError& e) {
            QCOMPARE(e.Message(), QStringLiteral("'12345678901' is not a valid integer value"));
        }
    }

    // SetValue(999) is clamped to 255; the text changes from 12 to 255, so OnChange fires a second
    // time.
    void valueWriteRaisesChangeOnlyWhenTextChanges()
    {
        QSignalSpy changes(edit, &TbsSkinTrackEdit::OnChange);
        edit->SetValue(12);
        QCOMPARE(changes.count(), 1);
        edit->SetValue(12);
        QCOMPARE(changes.count(), 1);
        edit->SetValue(999);
        QCOMPARE(edit->Value(), 255);
        QCOMPARE(edit->text(), QStringLiteral("255"));
        QCOMPARE(changes.count(), 2);
    }

    // "-5" goes in; then a second minus and the letter x are both refused, which gives two
    // CharRefused signals.
    void refusedCharacters()
    {
        edit->clear();
        QSignalSpy refused(edit, &TbsSkinTrackEdit::CharRefused);
        QTest::keyClicks(edit, QStringLiteral("-5"));
        QTest::keyClicks(edit, QStringLiteral("-x"));
        QCOMPARE(edit->text(), QStringLiteral("-5"));
        QCOMPARE(refused.count(), 2);
    }

    // Characters that reach the text another way than a plain key obey the filter too:
    // typed with Alt or Super held, or committed by an input method.
    void filterAppliesToEveryTypedCharacter_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused");
        QTest::newRow("Alt+a") << "alt"
                               << "a"
                               << "12" << 1;
        QTest::newRow("Super+a") << "meta"
                                 << "a"
                                 << "12" << 1;
        QTest::newRow("Alt+3") << "alt"
                               << "3"
                               << "123" << 0;
        QTest::newRow("input method: Chinese") << "im"
                                               << "红"
                                               << "12" << 1;
        QTest::newRow("input method: full-width digits") << "im"
                                                         << "３４"
                                                         << "12" << 1;
        QTest::newRow("input method: a digit") << "im"
                                               << "3"
                                               << "123" << 0;
        QTest::newRow("input method: a second minus") << "im"
                                                      << "--"
                                                      << "12" << 1;
    }

    // end(false) moves the cursor to the end without selecting, so an accepted character is
    // appended, and "12" with "3" becomes "123". The rows show a refused commit string leaving the
    // text alone with a single refusal, even when it holds two characters.
    void filterAppliesToEveryTypedCharacter()
    {
        QFETCH(QString, route);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, refused);
        edit->setText(QStringLiteral("12"));
        edit->end(false);
        QSignalSpy refusals(edit, &TbsSkinTrackEdit::CharRefused);
        if (route == QLatin1String("im")) {
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(edit, &commit);
        } else {
            const Qt::KeyboardModifier modifier = route == QLatin1String("alt") ? Qt::AltModifier : Qt::MetaModifier;
            QKeyEvent press(QEvent::KeyPress, typed == QLatin1String("a") ? Qt::Key_A : Qt::Key_3, modifier, typed);
            QApplication::sendEvent(edit, &press);
        }
        QCOMPARE(edit->text(), text);
        QCOMPARE(refusals.count(), refused);
    }

    // At the bounds a step key changes nothing and emits no OnChange; one step inward emits
    // exactly one.
    void stepKeysStopAtTheBounds()
    {
        QSignalSpy changes(edit, &TbsSkinTrackEdit::OnChange);
        edit->SetValue(255);
        changes.clear();
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->Value(), 255);
        QCOMPARE(changes.count(), 0);
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->Value(), 254);
        QCOMPARE(changes.count(), 1);

        edit->SetValue(0);
        changes.clear();
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->Value(), 0);
        QCOMPARE(changes.count(), 0);
    }

    // A positive delta lowers the value and a negative one raises it, by exactly one per event
    // whatever the delta: 100 → 99 → 98 → 99.
    void wheelStepsOncePerMessage()
    {
        edit->SetValue(100);
        Wheel(120);
        QCOMPARE(edit->Value(), 99); // away from the user lowers
        Wheel(360);
        QCOMPARE(edit->Value(), 98); // one step whatever the amount
        Wheel(-15);
        QCOMPARE(edit->Value(), 99);

        other->setFocus(Qt::TabFocusReason);
        Wheel(120);
        QCOMPARE(edit->Value(), 99); // without the focus the wheel does nothing
    }

    // While typing, the text stays "007" although Value is already 7; leaving the edit rewrites
    // the text to "7".
    void focusLossRewritesTheText()
    {
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("007"));
        QCOMPARE(edit->Value(), 7);
        QCOMPARE(edit->text(), QStringLiteral("007"));
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit->text(), QStringLiteral("7"));
    }

    // The pasted eleven digits stay in the text while Value stays 42 and OnChange stays silent.
    // QTRY_COMPARE lets the report arrive through the event loop instead of during paste().
    void tooLongNumberReportsAndChangesNothing()
    {
        edit->SetValue(42);
        QSignalSpy changes(edit, &TbsSkinTrackEdit::OnChange);
        QGuiApplication::clipboard()->setText(QStringLiteral("12345678901"));
        edit->selectAll();
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("12345678901"));
        QCOMPARE(edit->Value(), 42);
        QCOMPARE(changes.count(), 0);
        QTRY_COMPARE(errors, QStringList { QStringLiteral("'12345678901' is not a valid integer value.") });
    }
};

// QTEST_MAIN creates the application object and runs the slots; the error sink is installed
// through TintoraApplication's static setter.
QTEST_MAIN(tst_TrackEdit)
#include "tst_TrackEdit.moc"
