// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// GUI tests of the tempo field in the trainer window: stepping by arrow
// buttons and keys with clamping, the arrows' auto-repeat, the filter on
// typed characters with its beeps, unfiltered pasting, the rewrite when the
// focus leaves the field (and not when a popup borrows it), and what a start
// makes of unusual tempo texts.

#include "tests/support/bellcounter.h"
#include "tests/support/eventloop.h"
#include "tests/support/input.h"
#include "tests/support/programundertest.h"

#include "platform/controls/button.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"

#include <QClipboard>
#include <QLocale>
#include <QThread>
#include <QToolButton>

#include <limits>
#include <optional>

using namespace testsupport;

class TempoFieldTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stepsAndClamps_data();
    void stepsAndClamps();
    void arrowStepsOnReleaseOverIt();
    void heldArrowSteps_data();
    void heldArrowSteps();
    void heldArrowNeverRepeatsEarly();
    void typedCharactersAreFiltered_data();
    void typedCharactersAreFiltered();
    void pastedTextIsNotFiltered();
    void focusOutPullsInOutOfRangeNumbers_data();
    void focusOutPullsInOutOfRangeNumbers();
    void onlyTheFocusLeavingPullsIn_data();
    void onlyTheFocusLeavingPullsIn();
    void startReadsTheTempo_data();
    void startReadsTheTempo();

private:
    QToolButton *arrow(Qt::ArrowType direction) const;

    ProgramUnderTest m_program;
    std::unique_ptr<BellCounter> m_bells;
};

void TempoFieldTest::init()
{
    QVERIFY(m_program.start());
    m_bells = std::make_unique<BellCounter>();
    QVERIFY2(m_bells->isListening(), BellCounter::NotListening);
}

void TempoFieldTest::cleanup()
{
    m_bells.reset();
    m_program.end();
}

QToolButton *TempoFieldTest::arrow(Qt::ArrowType direction) const
{
    for (QToolButton *button : m_program.trainer()->tempoField->findChildren<QToolButton *>()) {
        if (button->arrowType() == direction)
            return button;
    }
    return nullptr;
}

void TempoFieldTest::stepsAndClamps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("stepped");

    QTest::newRow("up") << "1000" << true << "1100";
    QTest::newRow("down") << "1000" << false << "900";
    QTest::newRow("up to the maximum") << "59950" << true << "60000";
    QTest::newRow("up at the maximum") << "60000" << true << "60000";
    QTest::newRow("down to the minimum") << "150" << false << "100";
    QTest::newRow("down at the minimum") << "100" << false << "100";
    QTest::newRow("up from above the range") << "70000" << true << "60000";
    QTest::newRow("down from above the range") << "70000" << false << "60000";
    QTest::newRow("up from below the range") << "-5" << true << "100";
    QTest::newRow("up from the 32-bit maximum") << "2147483647" << true << "60000";
    QTest::newRow("down from the 32-bit minimum") << "-2147483648" << false << "100";
    QTest::newRow("up from hexadecimal") << "$3E8" << true << "1100";
    QTest::newRow("up from text that does not convert") << "abc" << true << "200";
    QTest::newRow("down from text that does not convert") << "12 " << false << "100";
    QTest::newRow("up from empty") << "" << true << "200";
}

void TempoFieldTest::stepsAndClamps()
{
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, stepped);
    SpinEdit *field = m_program.trainer()->tempoField;

    field->setText(text);
    field->setFocus();
    QTest::keyClick(field, up ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(field->text(), stepped);

    field->setText(text);
    QTest::mouseClick(arrow(up ? Qt::UpArrow : Qt::DownArrow), Qt::LeftButton);
    QCOMPARE(field->text(), stepped);
}

void TempoFieldTest::arrowStepsOnReleaseOverIt()
{
    QToolButton *up = arrow(Qt::UpArrow);
    m_program.trainer()->startStopButton->setFocus();

    // The press gives the field the focus; the step comes with the release.
    QTest::mousePress(up, Qt::LeftButton);
    QVERIFY(m_program.trainer()->tempoField->hasFocus());
    QCOMPARE(m_program.trainer()->tempoField->text(), QStringLiteral("1000"));
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->tempoField->text(), QStringLiteral("1100"));

    // Released away from the arrow, the press takes no step.
    QTest::mousePress(up, Qt::LeftButton);
    QTest::mouseRelease(up, Qt::LeftButton, {}, QPoint(-10, -10));
    QCOMPARE(m_program.trainer()->tempoField->text(), QStringLiteral("1100"));
}

namespace {

// Waits until the monotonic clock's milliseconds are 50 past a multiple of
// 200. A coarse 400 ms timer started then is rounded down to the previous
// multiple of 200 ms and fires 20 ms early.
void waitForCoarseTimersToRoundDown()
{
    while (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count() % 200 != 50)
        QThread::usleep(100);
}

// Holds `held` down three times, each pressed when coarse timers fire early,
// and returns the earliest time from a press to the first `stepped` signal
// of `stepper`, or nothing if a hold brought none in a second.
template <typename Sender, typename Signal>
std::optional<double> earliestFirstRepeat(QToolButton *held, Sender *stepper, Signal stepped)
{
    double earliest = std::numeric_limits<double>::max();
    for (int hold = 0; hold < 3; ++hold) {
        waitForCoarseTimersToRoundDown();
        std::optional<Clock::time_point> firstStep;
        QEventLoop loop;
        const QMetaObject::Connection noted = QObject::connect(stepper, stepped, &loop, [&] {
            firstStep = Clock::now();
            loop.quit();
        });
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        const Clock::time_point pressed = Clock::now();
        QTest::mousePress(held, Qt::LeftButton);
        loop.exec();
        QObject::disconnect(noted);
        QTest::mouseRelease(held, Qt::LeftButton);
        if (!firstStep)
            return std::nullopt;
        earliest = std::min(earliest, millisecondsBetween(pressed, *firstStep));
    }
    return earliest;
}

} // namespace

void TempoFieldTest::heldArrowSteps_data()
{
    QTest::addColumn<int>("holdMilliseconds");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("shorter than the delay: the release's step") << 390 << QStringList{"1100"};
    QTest::newRow("400 + 6 * 100 ms and a half: seven repeats and the release's step")
        << 1050 << QStringList{"1100", "1200", "1300", "1400", "1500", "1600", "1700", "1800"};
}

void TempoFieldTest::heldArrowSteps()
{
    QFETCH(int, holdMilliseconds);
    QFETCH(QStringList, texts);
    QToolButton *up = arrow(Qt::UpArrow);
    QStringList stepped;
    connect(m_program.trainer()->tempoField, &QLineEdit::textChanged, this, [&](const QString &text) { stepped.append(text); });

    // The release is a precise timer of the same event loop, started before
    // the press: it comes after every repeat due before it and before every
    // one due after it, even on a machine that runs them all late.
    QEventLoop loop;
    QTimer release;
    release.setTimerType(Qt::PreciseTimer);
    release.setSingleShot(true);
    connect(&release, &QTimer::timeout, &loop, [&] {
        QTest::mouseRelease(up, Qt::LeftButton);
        loop.quit();
    });
    // Pressed when a coarse timer would fire early: the short hold shows
    // whether the first repeat waits its whole delay.
    waitForCoarseTimersToRoundDown();
    release.start(holdMilliseconds);
    QTest::mousePress(up, Qt::LeftButton);
    loop.exec();

    QCOMPARE(stepped, texts);
}

void TempoFieldTest::heldArrowNeverRepeatsEarly()
{
    // Qt's own tool button repeats on a coarse timer.
    QToolButton qtArrow;
    qtArrow.setAutoRepeat(true);
    qtArrow.setAutoRepeatDelay(400);
    qtArrow.setAutoRepeatInterval(100);
    qtArrow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtArrow));
    const std::optional<double> qtFirst = earliestFirstRepeat(&qtArrow, &qtArrow, &QAbstractButton::clicked);
    QVERIFY(qtFirst);
    QEXPECT_FAIL("", "Qt 6.4: QAbstractButton's auto-repeat runs on a coarse timer, which may fire 5 % early; SpinEdit repeats on a precise one", Continue);
    QVERIFY2(*qtFirst >= 400, qPrintable(QStringLiteral("Qt's first repeat after %1 ms").arg(*qtFirst)));

    const std::optional<double> first = earliestFirstRepeat(arrow(Qt::UpArrow), m_program.trainer()->tempoField, &QLineEdit::textChanged);
    QVERIFY(first);
    QVERIFY2(*first >= 400, qPrintable(QStringLiteral("first repeat after %1 ms").arg(*first)));
}

void TempoFieldTest::typedCharactersAreFiltered_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("beeps");

    const QString point = QLocale().decimalPoint();
    // clang-format off
    QTest::newRow("digits") << "" << "0123456789" << "0123456789" << 0;
    QTest::newRow("signs") << "" << "+-" << "+-" << 0;
    QTest::newRow("decimal separator") << "1" << point << QString("1" + point) << 0;
    QTest::newRow("Latin letters") << "" << "1e3x" << "13" << 2;
    QTest::newRow("Cyrillic letter") << "" << "2Ж" << "2" << 1;
    QTest::newRow("blank and punctuation") << "" << " 5,$" << (point == u"," ? "5," : "5") << (point == u"," ? 2 : 3);
    QTest::newRow("Enter") << "42" << "\r" << "42" << 1;
    QTest::newRow("Backspace") << "123" << "\b" << "12" << 0;
    QTest::newRow("Ctrl combinations") << "123" << "\a\x0f" << "123" << 0;
    // clang-format on
}

void TempoFieldTest::typedCharactersAreFiltered()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(int, beeps);

    m_program.trainer()->tempoField->setText(text);
    m_program.trainer()->tempoField->setFocus();
    m_bells->takeBells();
    typeText(m_program.trainer()->tempoField, typed);
    QCOMPARE(m_program.trainer()->tempoField->text(), result);
    QCOMPARE(m_bells->takeBells(), beeps);
    // Enter in the field starts nothing.
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Старт"));
}

void TempoFieldTest::pastedTextIsNotFiltered()
{
    QGuiApplication::clipboard()->setText(QStringLiteral(" 1e3 Ж"));
    m_program.trainer()->tempoField->setText(QStringLiteral("5"));
    m_program.trainer()->tempoField->setFocus();
    m_program.trainer()->tempoField->end(false);
    pressControl(m_program.trainer()->tempoField, Qt::Key_V);
    QCOMPARE(m_program.trainer()->tempoField->text(), QStringLiteral("5 1e3 Ж"));
    QCOMPARE(m_program.trainer()->tempoField->value(), 100);
}

void TempoFieldTest::focusOutPullsInOutOfRangeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");

    // clang-format off
    QTest::newRow("below the range") << "50" << "100";
    QTest::newRow("negative") << "-5" << "100";
    QTest::newRow("above the range") << "70000" << "60000";
    QTest::newRow("32-bit maximum") << "2147483647" << "60000";
    QTest::newRow("hexadecimal above the range") << "$FFFF" << "60000";
    QTest::newRow("hexadecimal negative") << "$FFFFFFFF" << "100";
    QTest::newRow("blank before a number below the range") << " 7" << "100";
    QTest::newRow("in range") << "2500" << "2500";
    QTest::newRow("in range after a blank") << " 500" << " 500";
    QTest::newRow("in range with a plus") << "+500" << "+500";
    QTest::newRow("in range in hexadecimal") << "$1F4" << "$1F4";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters") << "abc" << "abc";
    QTest::newRow("decimal separator") << "1.5" << "1.5";
    QTest::newRow("trailing blank") << "50 " << "50 ";
    QTest::newRow("beyond 32 bits") << "99999999999" << "99999999999";
    // clang-format on
}

void TempoFieldTest::focusOutPullsInOutOfRangeNumbers()
{
    QFETCH(QString, text);
    QFETCH(QString, left);

    m_program.trainer()->tempoField->setFocus();
    m_program.trainer()->tempoField->setText(text);
    QTest::keyClick(m_program.trainer()->tempoField, Qt::Key_Tab);
    QVERIFY(m_program.trainer()->phraseField->hasFocus());
    QCOMPARE(m_program.trainer()->tempoField->text(), left);
}

namespace {
enum class FocusAway { Tab, ClickOnAnotherField, AnotherWindowActivated, ContextMenu };
}
Q_DECLARE_METATYPE(FocusAway)

void TempoFieldTest::onlyTheFocusLeavingPullsIn_data()
{
    QTest::addColumn<FocusAway>("away");
    QTest::addColumn<QString>("left");

    QTest::newRow("Tab") << FocusAway::Tab << "100";
    QTest::newRow("click on another field") << FocusAway::ClickOnAnotherField << "100";
    QTest::newRow("another window activated") << FocusAway::AnotherWindowActivated << "100";
    // The context menu is a popup: it borrows the focus and gives it back.
    QTest::newRow("context menu") << FocusAway::ContextMenu << "50";
}

void TempoFieldTest::onlyTheFocusLeavingPullsIn()
{
    QFETCH(FocusAway, away);
    QFETCH(QString, left);
    SpinEdit *field = m_program.trainer()->tempoField;

    retype(field, QStringLiteral("50"));
    switch (away) {
    case FocusAway::Tab:
        QTest::keyClick(field, Qt::Key_Tab);
        break;
    case FocusAway::ClickOnAnotherField:
        QTest::mouseClick(m_program.trainer()->phraseField, Qt::LeftButton);
        QVERIFY(m_program.trainer()->phraseField->hasFocus());
        break;
    case FocusAway::AnotherWindowActivated:
        m_program.help()->show();
        m_program.help()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_program.help()));
        break;
    case FocusAway::ContextMenu: {
        QMenu *menu = openContextMenu(field);
        QVERIFY(menu);
        QCOMPARE(field->text(), left);
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(field->hasFocus());
        break;
    }
    }
    QCOMPARE(field->text(), left);
}

void TempoFieldTest::startReadsTheTempo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("period");

    // clang-format off
    QTest::newRow("below the minimum") << "50" << "100" << 100;
    QTest::newRow("above the maximum") << "70000" << "60000" << 60000;
    QTest::newRow("empty") << "" << "" << 100;
    QTest::newRow("odd") << "101" << "101" << 101;
    // clang-format on
}

void TempoFieldTest::startReadsTheTempo()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, period);

    retype(m_program.trainer()->tempoField, typed);
    QCOMPARE(m_program.trainer()->tempoField->text(), typed);
    // Pressing the button takes the focus from the field first.
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Финиш"));
    QCOMPARE(m_program.trainer()->tempoField->text(), shown);
    QCOMPARE(m_program.trainer()->cycleTimer->interval(), period);
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
}

QTEST_MAIN(TempoFieldTest)
#include "tempo_field_test.moc"
