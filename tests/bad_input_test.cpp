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

// What a tempo row puts into the tempo field and what must come of it; the
// phrase stays the initial one.
struct TempoEntry {
    Road road;
    QString input;
    // The field's text once the input is in.
    QString held;
    // The field's text once the start has taken the focus from it.
    QString left;
    // The period, in milliseconds, the start gives the cycle's timer.
    int interval;
    // The characters typed or composed that the field refused.
    int beeps = 0;
};

void tempoRow(const char *name, const TempoEntry &entry)
{
    QTest::newRow(name) << Field::Tempo << entry.road << entry.input << entry.held << entry.left << entry.interval << initialPhrase << entry.beeps;
}

// What a phrase row puts into the phrase field and what must come of it; the
// tempo stays 1000.
struct PhraseEntry {
    Road road;
    QString input;
    // The field's text once the input is in.
    QString held;
    // The text the displays size themselves to, once accelerator marks are
    // resolved; a display with nothing to draw takes the room of one blank.
    QString measured;
};

void phraseRow(const char *name, const PhraseEntry &entry)
{
    QTest::newRow(name) << Field::Phrase << entry.road << entry.input << entry.held << QStringLiteral("1000") << 1000 << entry.measured << 0;
}

// Text that reaches the tempo field while the phrase field has the focus,
// and what the start then makes of it.
struct UnfocusedEntry {
    // The tempo field's text before.
    QString before;
    // Where the text goes in: 0 before the field's text, or atTheEnd.
    int at;
    QString inserted;
    // The field's text once the start has run.
    QString left;
    // The period, in milliseconds, the start gives the cycle's timer.
    int interval;
};

constexpr int atTheEnd = -1;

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
    tempoRow("tempo: empty, pasted", {.road = paste, .input = "", .held = "", .left = "", .interval = 100});
    tempoRow("tempo: blanks, pasted", {.road = paste, .input = "   ", .held = "   ", .left = "   ", .interval = 100});
    tempoRow("tempo: blanks, typed", {.road = type, .input = "   ", .held = "", .left = "", .interval = 100, .beeps = 3});
    tempoRow("tempo: blanks before a number", {.road = paste, .input = "  2500", .held = "  2500", .left = "  2500", .interval = 2500});
    tempoRow("tempo: blank after a number", {.road = paste, .input = "2500 ", .held = "2500 ", .left = "2500 ", .interval = 100});
    tempoRow("tempo: no-break space before a number", {.road = paste, .input = "\u00A02500", .held = "\u00A02500", .left = "\u00A02500", .interval = 100});
    tempoRow("tempo: plus alone", {.road = paste, .input = "+", .held = "+", .left = "+", .interval = 100});
    tempoRow("tempo: minus alone", {.road = paste, .input = "-", .held = "-", .left = "-", .interval = 100});
    tempoRow("tempo: signs, typed", {.road = type, .input = "+-", .held = "+-", .left = "+-", .interval = 100});
    tempoRow("tempo: dollar alone, pasted", {.road = paste, .input = "$", .held = "$", .left = "$", .interval = 100});
    tempoRow("tempo: dollar alone, typed", {.road = type, .input = "$", .held = "", .left = "", .interval = 100, .beeps = 1});
    tempoRow("tempo: 0x alone", {.road = paste, .input = "0x", .held = "0x", .left = "0x", .interval = 100});
    tempoRow("tempo: hexadecimal in range, pasted", {.road = paste, .input = "0x3E8", .held = "0x3E8", .left = "0x3E8", .interval = 1000});
    tempoRow("tempo: hexadecimal in range, typed", {.road = type, .input = "0x3E8", .held = "038", .left = "100", .interval = 100, .beeps = 2});
    tempoRow("tempo: hexadecimal in range, composed", {.road = compose, .input = "0x3E8", .held = "038", .left = "100", .interval = 100, .beeps = 2});
    tempoRow("tempo: hexadecimal in range, dropped", {.road = drop, .input = "0x3E8", .held = "0x3E8", .left = "0x3E8", .interval = 1000});
    tempoRow("tempo: hexadecimal with leading zeros",
             {.road = paste, .input = "$00000000000001F4", .held = "$00000000000001F4", .left = "$00000000000001F4", .interval = 500});
    tempoRow("tempo: 8 hexadecimal digits, top bit set", {.road = paste, .input = "$80000000", .held = "$80000000", .left = "100", .interval = 100});
    tempoRow("tempo: 8 hexadecimal digits, all set", {.road = paste, .input = "0XFFFFFFFF", .held = "0XFFFFFFFF", .left = "100", .interval = 100});
    tempoRow("tempo: 8 hexadecimal digits, top bit clear", {.road = paste, .input = "x7FFFFFFF", .held = "x7FFFFFFF", .left = "60000", .interval = 60000});
    tempoRow("tempo: 9 hexadecimal digits", {.road = paste, .input = "$100000000", .held = "$100000000", .left = "$100000000", .interval = 100});
    tempoRow("tempo: 32-bit maximum", {.road = type, .input = "2147483647", .held = "2147483647", .left = "60000", .interval = 60000});
    tempoRow("tempo: 32-bit maximum plus one", {.road = type, .input = "2147483648", .held = "2147483648", .left = "2147483648", .interval = 100});
    tempoRow("tempo: 32-bit minimum", {.road = type, .input = "-2147483648", .held = "-2147483648", .left = "100", .interval = 100});
    tempoRow("tempo: 32-bit minimum minus one", {.road = type, .input = "-2147483649", .held = "-2147483649", .left = "-2147483649", .interval = 100});
    tempoRow("tempo: decimal separator, typed",
             {.road = type, .input = "1" + point + "5", .held = "1" + point + "5", .left = "1" + point + "5", .interval = 100});
    tempoRow("tempo: decimal separator, pasted", {.road = paste, .input = "60000,0", .held = "60000,0", .left = "60000,0", .interval = 100});
    tempoRow("tempo: Arabic-Indic digits, pasted", {.road = paste, .input = "٢٥٠٠", .held = "٢٥٠٠", .left = "٢٥٠٠", .interval = 100});
    tempoRow("tempo: Arabic-Indic digits, typed", {.road = type, .input = "٢٥٠٠", .held = "", .left = "", .interval = 100, .beeps = 4});
    tempoRow("tempo: full-width digits, pasted", {.road = paste, .input = "２５００", .held = "２５００", .left = "２５００", .interval = 100});
    tempoRow("tempo: full-width digits, typed", {.road = type, .input = "２５００", .held = "", .left = "", .interval = 100, .beeps = 4});
    tempoRow("tempo: full-width digits, composed", {.road = compose, .input = "２５００", .held = "", .left = "", .interval = 100, .beeps = 4});
    tempoRow("tempo: full-width digits, dropped", {.road = drop, .input = "２５００", .held = "２５００", .left = "２５００", .interval = 100});
    tempoRow("tempo: mathematical digits, pasted", {.road = paste, .input = "𝟐𝟓𝟎𝟎", .held = "𝟐𝟓𝟎𝟎", .left = "𝟐𝟓𝟎𝟎", .interval = 100});
    tempoRow("tempo: mathematical digits, typed", {.road = type, .input = "𝟐𝟓𝟎𝟎", .held = "", .left = "", .interval = 100, .beeps = 4});
    tempoRow("tempo: control characters, pasted", {.road = paste, .input = "\t2500\a", .held = "\t2500\a", .left = "\t2500\a", .interval = 100});
    // clang-format off
    tempoRow("tempo: control characters, typed", {.road = type, .input = "25\a0\x0f" "0", .held = "2500", .left = "2500", .interval = 2500});
    // clang-format on
    tempoRow("tempo: 10 000 digits",
             {.road = paste, .input = QString(10000, u'7'), .held = QString(10000, u'7'), .left = QString(10000, u'7'), .interval = 100});
    tempoRow(
        "tempo: 10 000 digits, mostly leading zeros",
        {.road = paste, .input = QString(9996, u'0') + "2500", .held = QString(9996, u'0') + "2500", .left = QString(9996, u'0') + "2500", .interval = 2500});
    tempoRow("tempo: right-to-left override", {.road = paste, .input = "\u202E0052", .held = "\u202E0052", .left = "\u202E0052", .interval = 100});
    tempoRow("tempo: right-to-left text", {.road = paste, .input = "אבג", .held = "אבג", .left = "אבג", .interval = 100});
    tempoRow("tempo: combining marks", {.road = paste, .input = "25\u03030\u03030", .held = "25\u03030\u03030", .left = "25\u03030\u03030", .interval = 100});
    tempoRow("tempo: emoji, pasted", {.road = paste, .input = "2500" + emoji, .held = "2500" + emoji, .left = "2500" + emoji, .interval = 100});
    tempoRow("tempo: emoji, typed", {.road = type, .input = "25" + emoji + "00", .held = "2500", .left = "2500", .interval = 2500, .beeps = 1});
    tempoRow("tempo: emoji, composed", {.road = compose, .input = "25" + emoji + "00", .held = "2500", .left = "2500", .interval = 2500, .beeps = 1});
    tempoRow("tempo: digits, composed", {.road = compose, .input = "2500", .held = "2500", .left = "2500", .interval = 2500});
    tempoRow("tempo: letters and blanks, dropped", {.road = drop, .input = " 1e3 Ж", .held = " 1e3 Ж", .left = " 1e3 Ж", .interval = 100});
    tempoRow("tempo: number above the range, dropped", {.road = drop, .input = "70000", .held = "70000", .left = "60000", .interval = 60000});
    tempoRow("tempo: lone ampersand", {.road = paste, .input = "&", .held = "&", .left = "&", .interval = 100});
    tempoRow("tempo: ten wide characters", {.road = paste, .input = wide, .held = wide, .left = wide, .interval = 100});

    // The phrase field takes at most 10 UTF-16 units, whatever road they come
    // by, without splitting a surrogate pair; the displays take it as it is.
    phraseRow("phrase: empty, pasted", {.road = paste, .input = "", .held = "", .measured = " "});
    phraseRow("phrase: blanks", {.road = paste, .input = QString(12, u' '), .held = QString(10, u' '), .measured = QString(10, u' ')});
    phraseRow("phrase: signs alone", {.road = type, .input = "+-", .held = "+-", .measured = "+-"});
    phraseRow("phrase: dollar alone", {.road = type, .input = "$", .held = "$", .measured = "$"});
    phraseRow("phrase: 0x alone", {.road = paste, .input = "0x", .held = "0x", .measured = "0x"});
    phraseRow("phrase: 8 hexadecimal digits", {.road = paste, .input = "$FFFFFFFF", .held = "$FFFFFFFF", .measured = "$FFFFFFFF"});
    phraseRow("phrase: 32-bit minimum minus one", {.road = paste, .input = "-2147483649", .held = "-214748364", .measured = "-214748364"});
    phraseRow("phrase: decimal separator", {.road = type, .input = "1,5" + point, .held = "1,5" + point, .measured = "1,5" + point});
    phraseRow("phrase: Arabic-Indic digits", {.road = paste, .input = "٠١٢٣٤٥٦٧٨٩٠", .held = "٠١٢٣٤٥٦٧٨٩", .measured = "٠١٢٣٤٥٦٧٨٩"});
    phraseRow("phrase: full-width digits",
              {.road = type, .input = "０１２３４５６７８９０", .held = "０１２３４５６７８９", .measured = "０１２３４５６７８９"});
    phraseRow("phrase: full-width digits, composed",
              {.road = compose, .input = "０１２３４５６７８９０", .held = "０１２３４５６７８９", .measured = "０１２３４５６７８９"});
    phraseRow("phrase: Japanese, composed",
              {.road = compose, .input = "ひらがなカタカナ漢字です", .held = "ひらがなカタカナ漢字", .measured = "ひらがなカタカナ漢字"});
    phraseRow("phrase: control characters, pasted", {.road = paste, .input = "a\tb\ac", .held = "a\tb\ac", .measured = "a\tb\ac"});
    // clang-format off
    phraseRow("phrase: control characters, typed", {.road = type, .input = "a\ab\x0f" "c", .held = "abc", .measured = "abc"});
    // clang-format on
    phraseRow("phrase: 10 000 characters", {.road = paste, .input = QString(10000, u'Ж'), .held = QString(10, u'Ж'), .measured = QString(10, u'Ж')});
    phraseRow("phrase: right-to-left text, pasted", {.road = paste, .input = "שלום עולם!", .held = "שלום עולם!", .measured = "שלום עולם!"});
    phraseRow("phrase: right-to-left text, typed", {.road = type, .input = "مرحبا", .held = "مرحبا", .measured = "مرحبا"});
    phraseRow("phrase: mixed directions", {.road = paste, .input = "abcאבג123", .held = "abcאבג123", .measured = "abcאבג123"});
    phraseRow("phrase: combining marks", {.road = type, .input = "e\u0301e\u0301", .held = "e\u0301e\u0301", .measured = "e\u0301e\u0301"});
    phraseRow("phrase: combining mark beyond the limit", {.road = paste, .input = "abcdefghie\u0301", .held = "abcdefghie", .measured = "abcdefghie"});
    phraseRow("phrase: emoji, pasted", {.road = paste, .input = emoji.repeated(6), .held = emoji.repeated(5), .measured = emoji.repeated(5)});
    phraseRow("phrase: emoji, pasted after a letter",
              {.road = paste, .input = "x" + emoji.repeated(5), .held = "x" + emoji.repeated(4), .measured = "x" + emoji.repeated(4)});
    phraseRow("phrase: emoji, typed", {.road = type, .input = emoji.repeated(6), .held = emoji.repeated(5), .measured = emoji.repeated(5)});
    phraseRow("phrase: emoji, dropped", {.road = drop, .input = emoji.repeated(6), .held = emoji.repeated(5), .measured = emoji.repeated(5)});
    phraseRow("phrase: ten wide characters, dropped", {.road = drop, .input = wide + "Ｗ", .held = wide, .measured = wide});
    phraseRow("phrase: emoji that does not fit, typed", {.road = type, .input = "abcdefghi" + emoji, .held = "abcdefghi", .measured = "abcdefghi"});
    phraseRow("phrase: characters outside the BMP", {.road = paste, .input = "𠀀𝔸\U0001F3C3", .held = "𠀀𝔸\U0001F3C3", .measured = "𠀀𝔸\U0001F3C3"});
    phraseRow("phrase: lone ampersand, pasted", {.road = paste, .input = "&", .held = "&", .measured = " "});
    phraseRow("phrase: two ampersands, pasted", {.road = paste, .input = "&&", .held = "&&", .measured = "&"});
    phraseRow("phrase: three ampersands", {.road = paste, .input = "&&&", .held = "&&&", .measured = "&"});
    phraseRow("phrase: mark before an emoji", {.road = paste, .input = "a&" + emoji, .held = "a&" + emoji, .measured = "a" + emoji});
    phraseRow("phrase: ten wide characters, pasted", {.road = paste, .input = wide, .held = wide, .measured = wide});
    phraseRow("phrase: ten wide characters, typed", {.road = type, .input = "ШШШШШШШШШШШ", .held = "ШШШШШШШШШШ", .measured = "ШШШШШШШШШШ"});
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

    for (const auto &[road, name] : {std::pair{UnfocusedRoad::Drop, "dropped"}, std::pair{UnfocusedRoad::AssistiveTechnology, "set by assistive technology"}}) {
        const auto row = [road, name](const char *what, const UnfocusedEntry &entry) {
            QTest::addRow("%s, %s", what, name) << road << entry.before << entry.at << entry.inserted << entry.left << entry.interval;
        };
        row("000 after 1000", {.before = "1000", .at = atTheEnd, .inserted = "000", .left = "60000", .interval = 60000});
        row("minus before 1000", {.before = "1000", .at = 0, .inserted = "-", .left = "100", .interval = 100});
        row("99999999 in the emptied field", {.before = "", .at = atTheEnd, .inserted = "99999999", .left = "60000", .interval = 60000});
        // Text that does not convert still runs at the lowest tempo and stays.
        row("letters after 1000", {.before = "1000", .at = atTheEnd, .inserted = "мс", .left = "1000мс", .interval = 100});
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
    held.insert(at == atTheEnd ? held.size() : at, inserted);
    if (road == UnfocusedRoad::Drop) {
        const QPoint dropAt = at == atTheEnd ? pastTheText(trainer->tempoField) : QPoint(1, trainer->tempoField->height() / 2);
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
