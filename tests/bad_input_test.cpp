// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Bad input in the trainer window, as a user would try it: odd texts pasted,
// typed, composed with an input method and dropped into the tempo and phrase
// fields, then "Старт". Each row checks what the field holds, the beeps it
// gave, the tempo the start uses, and what the two displays hold and how they
// size and draw themselves, and that stopping works after.

#include "tests/support/bellcounter.h"
#include "tests/support/displaychecks.h"
#include "tests/support/fonts.h"
#include "tests/support/input.h"
#include "tests/support/programundertest.h"
#include "tests/support/trainerfields.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"

#include <QAccessible>
#include <QLocale>

using namespace testsupport;

namespace {

// The roads by which text reaches a field that does not have the focus.
enum class UnfocusedRoad { Drop, AssistiveTechnology };

// Sets the whole text of an edit field as assistive technology does, through
// the field's accessible interface.
void setTextAsAssistiveTechnology(QLineEdit *field, const QString &text)
{
    QAccessible::queryAccessibleInterface(field)->setText(QAccessible::Value, text);
}

const QString initialPhrase = QStringLiteral("Ура спорту!");

// Puts the input into the field as a user would: click into it, select all,
// then paste over the selection, or delete it and type, compose or drop the
// input.
bool enter(QLineEdit *edit, Road road, const QString &input)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    pressControl(edit, Qt::Key_A);
    if (road != Road::Paste)
        typeText(edit, QStringLiteral("\b"));
    return putText(edit, road, input);
}

// A tempo row: the phrase stays the initial one. `left` is the field's text
// once the start has taken the focus from it; `beeps` the characters typed
// or composed that the field refused.
void tempoRow(const char *name, Road road, const QString &input, const QString &held, const QString &left, int interval, int beeps = 0)
{
    QTest::newRow(name) << Field::Tempo << road << input << held << left << interval << initialPhrase << beeps;
}

// A phrase row: the tempo stays 1000. `measured` is the text the displays
// size themselves to, once accelerator marks are resolved; a display with
// nothing to draw takes the room of one blank.
void phraseRow(const char *name, Road road, const QString &input, const QString &held, const QString &measured)
{
    QTest::newRow(name) << Field::Phrase << road << input << held << QStringLiteral("1000") << 1000 << measured << 0;
}

} // namespace

Q_DECLARE_METATYPE(UnfocusedRoad)

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startTakesWhatTheFieldsHold_data();
    void startTakesWhatTheFieldsHold();
    void startPullsInTextThatCameWithoutTheFocus_data();
    void startPullsInTextThatCameWithoutTheFocus();
    void tickWaitsHalfThePeriodWhateverTheLockedFieldSays();

private:
    ProgramUnderTest m_program;
    std::unique_ptr<BellCounter> m_bells;
};

void BadInputTest::init()
{
    QVERIFY(m_program.start());
    m_bells = std::make_unique<BellCounter>();
    QVERIFY2(m_bells->isListening(), BellCounter::NotListening);
}

void BadInputTest::cleanup()
{
    m_bells.reset();
    m_program.end();
}

void BadInputTest::startTakesWhatTheFieldsHold_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<int>("beeps");

    const Road paste = Road::Paste;
    const Road type = Road::Type;
    const Road compose = Road::InputMethod;
    const Road drop = Road::Drop;
    const QString point = QLocale().decimalPoint();
    const QString emoji = QStringLiteral("😀");
    const QString wide = QStringLiteral("ＷＷＷＷＷＷＷＷＷＷ");

    // The tempo field takes any pasted or dropped text but only digits, signs
    // and the decimal separator typed or composed, with a beep for each other
    // character. Text that does not convert starts at 100 and
    // stays as it is; a number outside 100 ... 60000 is pulled in as the
    // start takes the focus.
    tempoRow("tempo: empty, pasted", paste, "", "", "", 100);
    tempoRow("tempo: blanks, pasted", paste, "   ", "   ", "   ", 100);
    tempoRow("tempo: blanks, typed", type, "   ", "", "", 100, 3);
    tempoRow("tempo: blanks before a number", paste, "  2500", "  2500", "  2500", 2500);
    tempoRow("tempo: blank after a number", paste, "2500 ", "2500 ", "2500 ", 100);
    tempoRow("tempo: no-break space before a number", paste, "\u00A02500", "\u00A02500", "\u00A02500", 100);
    tempoRow("tempo: plus alone", paste, "+", "+", "+", 100);
    tempoRow("tempo: minus alone", paste, "-", "-", "-", 100);
    tempoRow("tempo: signs, typed", type, "+-", "+-", "+-", 100);
    tempoRow("tempo: dollar alone, pasted", paste, "$", "$", "$", 100);
    tempoRow("tempo: dollar alone, typed", type, "$", "", "", 100, 1);
    tempoRow("tempo: 0x alone", paste, "0x", "0x", "0x", 100);
    tempoRow("tempo: hexadecimal in range, pasted", paste, "0x3E8", "0x3E8", "0x3E8", 1000);
    tempoRow("tempo: hexadecimal in range, typed", type, "0x3E8", "038", "100", 100, 2);
    tempoRow("tempo: hexadecimal in range, composed", compose, "0x3E8", "038", "100", 100, 2);
    tempoRow("tempo: hexadecimal in range, dropped", drop, "0x3E8", "0x3E8", "0x3E8", 1000);
    tempoRow("tempo: hexadecimal with leading zeros", paste, "$00000000000001F4", "$00000000000001F4", "$00000000000001F4", 500);
    tempoRow("tempo: 8 hexadecimal digits, top bit set", paste, "$80000000", "$80000000", "100", 100);
    tempoRow("tempo: 8 hexadecimal digits, all set", paste, "0XFFFFFFFF", "0XFFFFFFFF", "100", 100);
    tempoRow("tempo: 8 hexadecimal digits, top bit clear", paste, "x7FFFFFFF", "x7FFFFFFF", "60000", 60000);
    tempoRow("tempo: 9 hexadecimal digits", paste, "$100000000", "$100000000", "$100000000", 100);
    tempoRow("tempo: 32-bit maximum", type, "2147483647", "2147483647", "60000", 60000);
    tempoRow("tempo: 32-bit maximum plus one", type, "2147483648", "2147483648", "2147483648", 100);
    tempoRow("tempo: 32-bit minimum", type, "-2147483648", "-2147483648", "100", 100);
    tempoRow("tempo: 32-bit minimum minus one", type, "-2147483649", "-2147483649", "-2147483649", 100);
    tempoRow("tempo: decimal separator, typed", type, "1" + point + "5", "1" + point + "5", "1" + point + "5", 100);
    tempoRow("tempo: decimal separator, pasted", paste, "60000,0", "60000,0", "60000,0", 100);
    tempoRow("tempo: Arabic-Indic digits, pasted", paste, "٢٥٠٠", "٢٥٠٠", "٢٥٠٠", 100);
    tempoRow("tempo: Arabic-Indic digits, typed", type, "٢٥٠٠", "", "", 100, 4);
    tempoRow("tempo: full-width digits, pasted", paste, "２５００", "２５００", "２５００", 100);
    tempoRow("tempo: full-width digits, typed", type, "２５００", "", "", 100, 4);
    tempoRow("tempo: full-width digits, composed", compose, "２５００", "", "", 100, 4);
    tempoRow("tempo: full-width digits, dropped", drop, "２５００", "２５００", "２５００", 100);
    tempoRow("tempo: mathematical digits, pasted", paste, "𝟐𝟓𝟎𝟎", "𝟐𝟓𝟎𝟎", "𝟐𝟓𝟎𝟎", 100);
    tempoRow("tempo: mathematical digits, typed", type, "𝟐𝟓𝟎𝟎", "", "", 100, 4);
    tempoRow("tempo: control characters, pasted", paste, "\t2500\a", "\t2500\a", "\t2500\a", 100);
    // clang-format off
    tempoRow("tempo: control characters, typed", type, "25\a0\x0f" "0", "2500", "2500", 2500);
    // clang-format on
    tempoRow("tempo: 10 000 digits", paste, QString(10000, u'7'), QString(10000, u'7'), QString(10000, u'7'), 100);
    tempoRow("tempo: 10 000 digits, mostly leading zeros", paste, QString(9996, u'0') + "2500", QString(9996, u'0') + "2500", QString(9996, u'0') + "2500",
             2500);
    tempoRow("tempo: right-to-left override", paste, "\u202E0052", "\u202E0052", "\u202E0052", 100);
    tempoRow("tempo: right-to-left text", paste, "אבג", "אבג", "אבג", 100);
    tempoRow("tempo: combining marks", paste, "25\u03030\u03030", "25\u03030\u03030", "25\u03030\u03030", 100);
    tempoRow("tempo: emoji, pasted", paste, "2500" + emoji, "2500" + emoji, "2500" + emoji, 100);
    tempoRow("tempo: emoji, typed", type, "25" + emoji + "00", "2500", "2500", 2500, 1);
    tempoRow("tempo: emoji, composed", compose, "25" + emoji + "00", "2500", "2500", 2500, 1);
    tempoRow("tempo: digits, composed", compose, "2500", "2500", "2500", 2500);
    tempoRow("tempo: letters and blanks, dropped", drop, " 1e3 Ж", " 1e3 Ж", " 1e3 Ж", 100);
    tempoRow("tempo: number above the range, dropped", drop, "70000", "70000", "60000", 60000);
    tempoRow("tempo: lone ampersand", paste, "&", "&", "&", 100);
    tempoRow("tempo: ten wide characters", paste, wide, wide, wide, 100);

    // The phrase field takes at most 10 UTF-16 units, whatever road they come
    // by, without splitting a surrogate pair; the displays take it as it is.
    phraseRow("phrase: empty, pasted", paste, "", "", " ");
    phraseRow("phrase: blanks", paste, QString(12, u' '), QString(10, u' '), QString(10, u' '));
    phraseRow("phrase: signs alone", type, "+-", "+-", "+-");
    phraseRow("phrase: dollar alone", type, "$", "$", "$");
    phraseRow("phrase: 0x alone", paste, "0x", "0x", "0x");
    phraseRow("phrase: 8 hexadecimal digits", paste, "$FFFFFFFF", "$FFFFFFFF", "$FFFFFFFF");
    phraseRow("phrase: 32-bit minimum minus one", paste, "-2147483649", "-214748364", "-214748364");
    phraseRow("phrase: decimal separator", type, "1,5" + point, "1,5" + point, "1,5" + point);
    phraseRow("phrase: Arabic-Indic digits", paste, "٠١٢٣٤٥٦٧٨٩٠", "٠١٢٣٤٥٦٧٨٩", "٠١٢٣٤٥٦٧٨٩");
    phraseRow("phrase: full-width digits", type, "０１２３４５６７８９０", "０１２３４５６７８９", "０１２３４５６７８９");
    phraseRow("phrase: full-width digits, composed", compose, "０１２３４５６７８９０", "０１２３４５６７８９", "０１２３４５６７８９");
    phraseRow("phrase: Japanese, composed", compose, "ひらがなカタカナ漢字です", "ひらがなカタカナ漢字", "ひらがなカタカナ漢字");
    phraseRow("phrase: control characters, pasted", paste, "a\tb\ac", "a\tb\ac", "a\tb\ac");
    // clang-format off
    phraseRow("phrase: control characters, typed", type, "a\ab\x0f" "c", "abc", "abc");
    // clang-format on
    phraseRow("phrase: 10 000 characters", paste, QString(10000, u'Ж'), QString(10, u'Ж'), QString(10, u'Ж'));
    phraseRow("phrase: right-to-left text, pasted", paste, "שלום עולם!", "שלום עולם!", "שלום עולם!");
    phraseRow("phrase: right-to-left text, typed", type, "مرحبا", "مرحبا", "مرحبا");
    phraseRow("phrase: mixed directions", paste, "abcאבג123", "abcאבג123", "abcאבג123");
    phraseRow("phrase: combining marks", type, "e\u0301e\u0301", "e\u0301e\u0301", "e\u0301e\u0301");
    phraseRow("phrase: combining mark beyond the limit", paste, "abcdefghie\u0301", "abcdefghie", "abcdefghie");
    phraseRow("phrase: emoji, pasted", paste, emoji.repeated(6), emoji.repeated(5), emoji.repeated(5));
    phraseRow("phrase: emoji, pasted after a letter", paste, "x" + emoji.repeated(5), "x" + emoji.repeated(4), "x" + emoji.repeated(4));
    phraseRow("phrase: emoji, typed", type, emoji.repeated(6), emoji.repeated(5), emoji.repeated(5));
    phraseRow("phrase: emoji, dropped", drop, emoji.repeated(6), emoji.repeated(5), emoji.repeated(5));
    phraseRow("phrase: ten wide characters, dropped", drop, wide + "Ｗ", wide, wide);
    phraseRow("phrase: emoji that does not fit, typed", type, "abcdefghi" + emoji, "abcdefghi", "abcdefghi");
    phraseRow("phrase: characters outside the BMP", paste, "𠀀𝔸\U0001F3C3", "𠀀𝔸\U0001F3C3", "𠀀𝔸\U0001F3C3");
    phraseRow("phrase: lone ampersand, pasted", paste, "&", "&", " ");
    phraseRow("phrase: two ampersands, pasted", paste, "&&", "&&", "&");
    phraseRow("phrase: three ampersands", paste, "&&&", "&&&", "&");
    phraseRow("phrase: mark before an emoji", paste, "a&" + emoji, "a&" + emoji, "a" + emoji);
    phraseRow("phrase: ten wide characters, pasted", paste, wide, wide, wide);
    phraseRow("phrase: ten wide characters, typed", type, "ШШШШШШШШШШШ", "ШШШШШШШШШШ", "ШШШШШШШШШШ");
}

void BadInputTest::startTakesWhatTheFieldsHold()
{
    QFETCH(Field, field);
    QFETCH(Road, road);
    QFETCH(QString, input);
    QFETCH(QString, held);
    QFETCH(QString, left);
    QFETCH(int, interval);
    QFETCH(QString, measured);
    QFETCH(int, beeps);
    const QString missingFont = missingFontMessage(measured);
    QVERIFY2(missingFont.isEmpty(), qPrintable(missingFont));

    m_bells->takeBells();
    QVERIFY(enter(fieldOf(m_program.trainer(), field), road, input));
    QCOMPARE(fieldOf(m_program.trainer(), field)->text(), held);
    QCOMPARE(m_bells->takeBells(), beeps);
    const QString phrase = field == Field::Phrase ? held : initialPhrase;
    const QPoint smallAt = m_program.trainer()->smallDisplay->pos();
    const QPoint largeAt = m_program.trainer()->largeDisplay->pos();

    // The click moves the focus to the button first, so the tempo field's
    // rule for losing the focus runs before the start reads it.
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Финиш"));
    QCOMPARE(m_program.trainer()->tempoField->text(), left);
    QCOMPARE(m_program.trainer()->cycleTimer->interval(), interval);
    QCOMPARE(m_program.trainer()->phraseField->text(), phrase);

    for (Label *display : {m_program.trainer()->smallDisplay, m_program.trainer()->largeDisplay}) {
        QCOMPARE(display->text(), phrase);
        // Sized to its text from the same top-left corner, one line high;
        // drawing it fills its green box, with red text in it unless there
        // is nothing to see.
        QCOMPARE(display->pos(), display == m_program.trainer()->smallDisplay ? smallAt : largeAt);
        const QString fault = displayFault(display, measured, !measured.trimmed().isEmpty());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Старт"));
    QVERIFY(m_program.trainer()->smallDisplay->isHidden() && m_program.trainer()->largeDisplay->isHidden());
    QVERIFY(m_program.trainer()->tempoField->isEnabled() && m_program.trainer()->phraseField->isEnabled());
}

void BadInputTest::startPullsInTextThatCameWithoutTheFocus_data()
{
    QTest::addColumn<UnfocusedRoad>("road");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("interval");

    // `at` is where the text goes in: 0 before the field's text, -1 after it.
    for (const auto &[road, name] : {std::pair{UnfocusedRoad::Drop, "dropped"}, std::pair{UnfocusedRoad::AssistiveTechnology, "set by assistive technology"}}) {
        QTest::addRow("000 after 1000, %s", name) << road << "1000" << -1 << "000"
                                                  << "60000" << 60000;
        QTest::addRow("minus before 1000, %s", name) << road << "1000" << 0 << "-"
                                                     << "100" << 100;
        QTest::addRow("99999999 in the emptied field, %s", name) << road << "" << -1 << "99999999"
                                                                 << "60000" << 60000;
        // Text that does not convert still runs at the lowest tempo and stays.
        QTest::addRow("letters after 1000, %s", name) << road << "1000" << -1 << "мс"
                                                      << "1000мс" << 100;
    }
}

void BadInputTest::startPullsInTextThatCameWithoutTheFocus()
{
    QFETCH(UnfocusedRoad, road);
    QFETCH(QString, before);
    QFETCH(int, at);
    QFETCH(QString, inserted);
    QFETCH(QString, left);
    QFETCH(int, interval);
    TrainerWindow *trainer = m_program.trainer();
    trainer->tempoField->setText(before);
    QTest::mouseClick(trainer->phraseField, Qt::LeftButton);
    QVERIFY(trainer->phraseField->hasFocus());

    QString held = before;
    held.insert(at < 0 ? held.size() : at, inserted);
    if (road == UnfocusedRoad::Drop) {
        const QPoint dropAt = at < 0 ? pastTheText(trainer->tempoField) : QPoint(1, trainer->tempoField->height() / 2);
        QVERIFY(dropText(trainer->tempoField, dropAt, inserted));
    } else {
        setTextAsAssistiveTechnology(trainer->tempoField, held);
    }
    QCOMPARE(trainer->tempoField->text(), held);
    QVERIFY(trainer->phraseField->hasFocus());

    // The click takes the focus from the phrase field, not the tempo field.
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Финиш"));
    QCOMPARE(trainer->tempoField->text(), left);
    QCOMPARE(trainer->cycleTimer->interval(), interval);
    QVERIFY(trainer->cycleTimer->isEnabled());
}

void BadInputTest::tickWaitsHalfThePeriodWhateverTheLockedFieldSays()
{
    TrainerWindow *trainer = m_program.trainer();
    retype(trainer->tempoField, QStringLiteral("200"));
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    QCOMPARE(trainer->cycleTimer->interval(), 200);

    // The locked field still takes text from assistive technology; the
    // cycle must go on at the period it started with, not wait 10 s a tick.
    setTextAsAssistiveTechnology(trainer->tempoField, QStringLiteral("20000"));
    QCOMPARE(trainer->tempoField->text(), QStringLiteral("20000"));
    const Clock::time_point tickDue = Clock::now();
    QVERIFY(runEventLoopUntil([trainer] { return trainer->largeDisplay->isVisible(); }, 5000));
    QVERIFY2(millisecondsBetween(tickDue, Clock::now()) < 5000, "a tick waited on the locked field's text");
    QCOMPARE(trainer->cycleTimer->interval(), 200);
}

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
