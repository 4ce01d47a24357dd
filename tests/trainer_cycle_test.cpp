// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// GUI tests of the exercise cycle: what "Старт" and "Финиш" leave behind,
// when the ticks come and how long each phase lasts, stopping at any point of
// the cycle, what another X client sees on the screen during the wait, that a
// tick repaints only the displays and leaves the same picture as a repaint of
// the whole window, the scroll bar of a wide large display, and the error box
// when the system refuses the timer.

#include "tests/support/displaychecks.h"
#include "tests/support/eventloop.h"
#include "tests/support/input.h"
#include "tests/support/messagebox.h"
#include "tests/support/program.h"
#include "tests/support/widgetlog.h"
#include "tests/support/xclient.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"

#include <QScrollArea>
#include <QScrollBar>

#include <future>
#include <thread>
#include <tuple>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// How much later than due a tick or the end of a phase may come. Each one
// waits, once due, until the thread gets a core again, which other work on a
// shared machine can take for tens of milliseconds, and the sanitizer build,
// which runs these tests first, is slower still: so of several, the least
// late shows what the cycle itself adds and must be within `Late`, and any
// single one must be within `LateOnce`, which a faulty cycle (a wrong phase,
// a drifting or restarted period) overshoots at every tempo tested. Nothing
// may come earlier than due, beyond clock rounding.
constexpr double Late = 40;
constexpr double LateOnce = 100;
constexpr double Early = 1;

bool isIdle(const TrainerWindow *trainer)
{
    return trainer->startStopButton->text() == QStringLiteral("Старт") && trainer->phraseField->isEnabled() && trainer->tempoField->isEnabled()
        && !trainer->cycleTimer->isEnabled() && trainer->smallDisplay->isHidden() && trainer->largeDisplay->isHidden();
}

QRect screenRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Runs `action` on a thread of its own, with an X connection of its own, a
// little after the first small phase has been painted, while the window
// thread waits. The action returns what it saw, or a default value if no
// small phase came.
template <class Result>
std::future<Result> duringFirstSmallPhase(const TrainerWindow *trainer, WidgetLog &log, std::function<Result(XClient &)> action)
{
    auto smallPainted = std::make_shared<std::promise<void>>();
    log.onEntry = [smallPainted, small = trainer->smallDisplay, done = false](const WidgetLog::Entry &entry) mutable {
        if (!done && entry.widget == small && entry.type == QEvent::Paint) {
            done = true;
            smallPainted->set_value();
        }
    };
    return std::async(std::launch::async, [begun = smallPainted->get_future(), action = std::move(action)]() mutable {
        XClient client;
        if (!client.isConnected() || begun.wait_for(5s) != std::future_status::ready)
            return Result{};
        std::this_thread::sleep_for(60ms);
        return action(client);
    });
}

} // namespace

class TrainerCycleTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startAndStopSetTheState_data();
    void startAndStopSetTheState();
    void phasesKeepTime_data();
    void phasesKeepTime();
    void stopAtAnyPoint_data();
    void stopAtAnyPoint();
    void smallPhaseIsOnScreenDuringTheWait();
    void finishDuringTheWaitTakesEffectAfterTheTick();
    void tickPaintsOnlyTheDisplays_data();
    void tickPaintsOnlyTheDisplays();
    void tickLeavesThePictureOfAWholeRepaint_data();
    void tickLeavesThePictureOfAWholeRepaint();
    void restartUsesTheCurrentFields();
    void wideLargeDisplayScrollsOnlyWhileShown();
    void refusedTimerShowsTheErrorAndStaysStoppable();

private:
    void press() { QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton); }
    // Presses the button and notes when: the timer started between `before`
    // and `after`, so a tick is due no earlier than a period after `before`
    // and no later than a period after `after`.
    struct Pressed {
        Clock::time_point before;
        Clock::time_point after;
    };
    Pressed pressTimed()
    {
        const Clock::time_point before = Clock::now();
        press();
        return {before, Clock::now()};
    }
    std::vector<Clock::time_point> smallPaints() const { return m_log->times(m_windows.trainer->smallDisplay, QEvent::Paint); }
    // For each small phase painted, when the wait ended: the large display
    // was shown next. (Its repaint, which follows at once, is timed by the
    // benchmark, where a loaded machine does not make a test fail.)
    std::vector<Clock::time_point> phaseEnds() const;
    // Starts the cycle with `phrase` and `tempo` and stops its timer, so
    // that the test runs the ticks itself.
    void startWithoutTimer(const QString &phrase, int tempo);

    std::unique_ptr<Application> m_program;

    WindowSet m_windows{};
    std::unique_ptr<WidgetLog> m_log;
};

void TrainerCycleTest::init()
{
    m_program = createProgram(m_windows);
    QVERIFY(showTrainer(m_windows.trainer));
    m_log = std::make_unique<WidgetLog>();
    m_log->watch(m_windows.trainer->smallDisplay);
    m_log->watch(m_windows.trainer->largeDisplay);
}

void TrainerCycleTest::cleanup()
{
    m_program.reset();
    m_log.reset();
}

std::vector<Clock::time_point> TrainerCycleTest::phaseEnds() const
{
    std::vector<Clock::time_point> ends;
    const std::vector<Clock::time_point> large = m_log->times(m_windows.trainer->largeDisplay, QEvent::Show);
    for (const Clock::time_point start : smallPaints()) {
        const auto end = std::upper_bound(large.begin(), large.end(), start);
        if (end != large.end())
            ends.push_back(*end);
    }
    return ends;
}

void TrainerCycleTest::startWithoutTimer(const QString &phrase, int tempo)
{
    retype(m_windows.trainer->phraseField, phrase);
    retype(m_windows.trainer->tempoField, QString::number(tempo));
    press();
    m_windows.trainer->cycleTimer->setEnabled(false);
}

void TrainerCycleTest::startAndStopSetTheState_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("running");

    QTest::newRow("start") << 1 << "Финиш" << true;
    QTest::newRow("stop") << 2 << "Старт" << false;
    QTest::newRow("start again") << 3 << "Финиш" << true;
}

void TrainerCycleTest::startAndStopSetTheState()
{
    QFETCH(int, presses);
    QFETCH(QString, caption);
    QFETCH(bool, running);

    retype(m_windows.trainer->phraseField, QStringLiteral("Привет"));
    retype(m_windows.trainer->tempoField, QStringLiteral("700"));
    for (int i = 0; i < presses; ++i)
        press();

    QCOMPARE(m_windows.trainer->startStopButton->text(), caption);
    QCOMPARE(m_windows.trainer->phraseField->isEnabled(), !running);
    QCOMPARE(m_windows.trainer->tempoField->isEnabled(), !running);
    QCOMPARE(m_windows.trainer->cycleTimer->isEnabled(), running);
    QCOMPARE(m_windows.trainer->cycleTimer->interval(), 700);
    QVERIFY(m_windows.trainer->smallDisplay->isHidden());
    QVERIFY(m_windows.trainer->largeDisplay->isHidden());
    // The start copies the phrase into both displays, but shows neither.
    QCOMPARE(m_windows.trainer->smallDisplay->text(), QStringLiteral("Привет"));
    QCOMPARE(m_windows.trainer->largeDisplay->text(), QStringLiteral("Привет"));
    QVERIFY(m_log->entries().empty());
}

void TrainerCycleTest::phasesKeepTime_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("ticks");

    QTest::newRow("odd tempo 101") << 101 << 8;
    QTest::newRow("tempo 400") << 400 << 4;
    QTest::newRow("initial tempo 1000") << 1000 << 2;
}

void TrainerCycleTest::phasesKeepTime()
{
    QFETCH(int, tempo);
    QFETCH(int, ticks);

    retype(m_windows.trainer->tempoField, QString::number(tempo));
    const Pressed started = pressTimed();
    QVERIFY(runEventLoopUntil([&] { return int(phaseEnds().size()) >= ticks; }, tempo * (ticks + 2) + 2000));
    press();
    QVERIFY(isIdle(m_windows.trainer));

    // Nothing shows before the first tick, which shows the small display.
    const WidgetLog::Entry &first = m_log->entries().front();
    QCOMPARE(first.widget, m_windows.trainer->smallDisplay);
    QCOMPARE(first.type, QEvent::Show);

    const std::vector<Clock::time_point> starts = smallPaints();
    const std::vector<Clock::time_point> ends = phaseEnds();
    const double smallPhase = tempo / 2; // T div 2: 101 gives 50.
    // Each tick's lateness measured from the earliest moment it can be due
    // and from the latest; a small phase is timed by one clock throughout.
    std::vector<double> ticksLateFromEarliest;
    std::vector<double> ticksLateFromLatest;
    std::vector<double> phasesLate;
    for (int k = 0; k < ticks; ++k) {
        // Ticks fall at whole periods after the start, without drift.
        ticksLateFromEarliest.push_back(millisecondsBetween(started.before, starts[k]) - (k + 1) * tempo);
        ticksLateFromLatest.push_back(millisecondsBetween(started.after, starts[k]) - (k + 1) * tempo);
        phasesLate.push_back(millisecondsBetween(starts[k], ends[k]) - smallPhase);
    }
    for (const auto &[what, fromEarliest, fromLatest] :
         {std::tuple{"tick", ticksLateFromEarliest, ticksLateFromLatest}, std::tuple{"small phase", phasesLate, phasesLate}}) {
        const double earliest = *std::min_element(fromEarliest.begin(), fromEarliest.end());
        const auto [best, worst] = std::minmax_element(fromLatest.begin(), fromLatest.end());
        qInfo("tempo %d: %s late by %.2f ms at best, %.2f ms at worst", tempo, what, *best, *worst);
        QVERIFY2(earliest >= -Early, qPrintable(QStringLiteral("a %1 came %2 ms early").arg(what).arg(-earliest)));
        QVERIFY2(*best <= Late && *worst <= LateOnce, qPrintable(QStringLiteral("%1 late by %2 ms at best, %3 ms at worst").arg(what).arg(*best).arg(*worst)));
    }
}

void TrainerCycleTest::stopAtAnyPoint_data()
{
    QTest::addColumn<bool>("afterFirstTick");

    QTest::newRow("before the first tick") << false;
    QTest::newRow("during the large phase") << true;
}

void TrainerCycleTest::stopAtAnyPoint()
{
    QFETCH(bool, afterFirstTick);
    const int tempo = 400;

    retype(m_windows.trainer->tempoField, QString::number(tempo));
    press();
    if (afterFirstTick) {
        QTRY_VERIFY_WITH_TIMEOUT(!phaseEnds().empty(), 3000);
        QTest::qWait(tempo / 4);
        QVERIFY(m_windows.trainer->largeDisplay->isVisible());
    } else {
        QTest::qWait(tempo / 4);
    }
    const size_t seenBeforeStop = m_log->entries().size();
    press();
    QVERIFY(isIdle(m_windows.trainer));

    // No tick comes after the stop.
    QTest::qWait(tempo * 2);
    const auto &entries = m_log->entries();
    QVERIFY(std::none_of(entries.begin() + qsizetype(seenBeforeStop), entries.end(), [](const WidgetLog::Entry &entry) { return entry.type == QEvent::Show; }));
    QCOMPARE(seenBeforeStop == 0, !afterFirstTick);
}

void TrainerCycleTest::smallPhaseIsOnScreenDuringTheWait()
{
    retype(m_windows.trainer->tempoField, QStringLiteral("600"));
    press();
    const QRect small = screenRect(m_windows.trainer->smallDisplay);
    const QRect large = screenRect(m_windows.trainer->largeDisplay);
    const QRect area = small | large;

    struct Capture {
        QImage image;
        Clock::time_point when;
    };
    std::future<Capture> capture = duringFirstSmallPhase<Capture>(m_windows.trainer, *m_log, [area](XClient &client) {
        QImage image = client.grab(area);
        return Capture{image, Clock::now()};
    });
    QTRY_VERIFY_WITH_TIMEOUT(!phaseEnds().empty(), 3000);
    const Capture seen = capture.get();
    press();

    QVERIFY2(!seen.image.isNull(), "the other X client could not capture the screen");
    // The picture was taken while the window thread waited.
    QVERIFY(seen.when < phaseEnds().front());
    const QRect smallInImage = small.translated(-area.topLeft());
    const int smallGreen = countPixels(seen.image, smallInImage, isDisplayGreen);
    QVERIFY2(smallGreen > small.width() * small.height() / 2, qPrintable(QStringLiteral("%1 green pixels of the small display on the screen").arg(smallGreen)));
    QVERIFY(countPixels(seen.image, smallInImage, isDisplayRed) > 0);
    const int greenOutsideSmall = countPixels(seen.image, seen.image.rect(), isDisplayGreen) - smallGreen;
    QCOMPARE(greenOutsideSmall, 0);
}

void TrainerCycleTest::finishDuringTheWaitTakesEffectAfterTheTick()
{
    retype(m_windows.trainer->tempoField, QStringLiteral("600"));
    press();
    QCOMPARE(QApplication::focusWidget(), m_windows.trainer->startStopButton);
    const auto window = xcb_window_t(m_windows.trainer->winId());

    std::future<Clock::time_point> finish = duringFirstSmallPhase<Clock::time_point>(m_windows.trainer, *m_log, [window](XClient &client) {
        constexpr uint32_t SpaceKeysym = 0x20;
        client.pressKey(window, SpaceKeysym);
        return Clock::now();
    });
    QTRY_VERIFY_WITH_TIMEOUT(isIdle(m_windows.trainer), 3000);
    const Clock::time_point pressed = finish.get();

    // The key reached the server during the small phase, but the stop came
    // only after the tick had shown the large display.
    QVERIFY(pressed != Clock::time_point{});
    QCOMPARE(phaseEnds().size(), size_t(1));
    QVERIFY(pressed < phaseEnds().front());
    std::vector<std::pair<QObject *, QEvent::Type>> afterSmallPaint;
    const auto &entries = m_log->entries();
    for (auto entry = std::find_if(entries.begin(), entries.end(), [](const WidgetLog::Entry &e) { return e.type == QEvent::Paint; }); entry != entries.end(); ++entry) {
        if (entry->type != QEvent::Paint)
            afterSmallPaint.emplace_back(entry->widget, entry->type);
    }
    const std::vector<std::pair<QObject *, QEvent::Type>> expected = {
        {m_windows.trainer->smallDisplay, QEvent::Hide}, {m_windows.trainer->largeDisplay, QEvent::Show}, {m_windows.trainer->largeDisplay, QEvent::Hide}};
    QVERIFY(afterSmallPaint == expected);
}

void TrainerCycleTest::tickPaintsOnlyTheDisplays_data()
{
    QTest::addColumn<QString>("phrase");

    QTest::newRow("initial phrase") << QStringLiteral("Ура спорту!");
    QTest::newRow("short phrase") << QStringLiteral("Ой");
    QTest::newRow("empty phrase") << QString();
}

void TrainerCycleTest::tickPaintsOnlyTheDisplays()
{
    QFETCH(QString, phrase);
    TrainerWindow *trainer = m_windows.trainer;
    startWithoutTimer(phrase, 100);
    const QWidget *viewport = trainer->findChild<QScrollArea *>()->viewport();
    WidgetLog everyWidget;
    everyWidget.watch(trainer);
    for (QWidget *widget : trainer->findChildren<QWidget *>())
        everyWidget.watch(widget);
    // Whatever was left to paint from before the ticks is painted now.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    const size_t before = everyWidget.entries().size();

    for (int tick = 0; tick < 3; ++tick)
        emit trainer->cycleTimer->fired();

    // Only the displays, and the client area and the scroll area's view of
    // it where a display left them uncovered; no control, caption or bar.
    QStringList others;
    for (auto entry = everyWidget.entries().begin() + qsizetype(before); entry != everyWidget.entries().end(); ++entry) {
        const QObject *widget = entry->widget;
        if (entry->type == QEvent::Paint && widget != trainer->smallDisplay && widget != trainer->largeDisplay && widget != trainer->clientArea()
            && widget != viewport)
            others << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("a tick painted %1").arg(others.join(QStringLiteral(", ")))));
    QCOMPARE(everyWidget.times(trainer->smallDisplay, QEvent::Paint).size(), size_t(3));
    QCOMPARE(everyWidget.times(trainer->largeDisplay, QEvent::Paint).size(), size_t(3));
}

void TrainerCycleTest::tickLeavesThePictureOfAWholeRepaint_data()
{
    QTest::addColumn<QString>("phrase");

    QTest::newRow("short phrase") << QStringLiteral("Ой");
    QTest::newRow("initial phrase") << QStringLiteral("Ура спорту!");
    QTest::newRow("wide phrase with a scroll bar") << QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ");
}

void TrainerCycleTest::tickLeavesThePictureOfAWholeRepaint()
{
    QFETCH(QString, phrase);
    TrainerWindow *trainer = m_windows.trainer;
    startWithoutTimer(phrase, 600);
    const QRect window = screenRect(trainer);
    XClient client;
    QVERIFY(client.isConnected());

    // What the screen shows in each phase of a tick, as the tick paints it.
    std::future<QImage> smallPhase = duringFirstSmallPhase<QImage>(trainer, *m_log, [window](XClient &other) { return other.grab(window); });
    emit trainer->cycleTimer->fired();
    const QImage smallByTick = smallPhase.get();
    const QImage largeByTick = client.grab(window);
    QVERIFY2(!smallByTick.isNull() && !largeByTick.isNull(), "the other X client could not capture the screen");

    // The same phases with the whole window painted afresh.
    trainer->repaintNow();
    const QImage largeWhole = client.grab(window);
    trainer->largeDisplay->hide();
    trainer->smallDisplay->show();
    trainer->repaintNow();
    const QImage smallWhole = client.grab(window);

    QCOMPARE(smallByTick, smallWhole);
    QCOMPARE(largeByTick, largeWhole);
    // The phases differ, so the pictures were taken in the phases meant.
    QVERIFY(smallWhole != largeWhole);
}

void TrainerCycleTest::restartUsesTheCurrentFields()
{
    retype(m_windows.trainer->phraseField, QStringLiteral("Раз"));
    retype(m_windows.trainer->tempoField, QStringLiteral("700"));
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!phaseEnds().empty(), 3000);
    press();

    retype(m_windows.trainer->phraseField, QStringLiteral("Два"));
    retype(m_windows.trainer->tempoField, QStringLiteral("200"));
    const size_t ticksBefore = smallPaints().size();
    const Pressed restarted = pressTimed();
    QCOMPARE(m_windows.trainer->smallDisplay->text(), QStringLiteral("Два"));
    QCOMPARE(m_windows.trainer->largeDisplay->text(), QStringLiteral("Два"));
    QCOMPARE(m_windows.trainer->cycleTimer->interval(), 200);
    QVERIFY(runEventLoopUntil([&] { return smallPaints().size() > ticksBefore; }, 3000));
    const double sinceEarliest = millisecondsBetween(restarted.before, smallPaints()[ticksBefore]);
    const double sinceLatest = millisecondsBetween(restarted.after, smallPaints()[ticksBefore]);
    press();
    // One period of the new tempo, not of the old one (700 ms).
    QVERIFY2(sinceEarliest >= 200 - Early && sinceLatest <= 200 + LateOnce,
             qPrintable(QStringLiteral("first tick %1 to %2 ms after the restart").arg(sinceLatest).arg(sinceEarliest)));
}

void TrainerCycleTest::wideLargeDisplayScrollsOnlyWhileShown()
{
    const QScrollBar *bar = m_windows.trainer->findChild<QScrollArea *>()->horizontalScrollBar();
    retype(m_windows.trainer->phraseField, QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ"));
    retype(m_windows.trainer->tempoField, QStringLiteral("300"));
    press();
    // Hidden controls do not count, however wide.
    QVERIFY(!bar->isVisible());

    // The bar is noted as each display reaches the screen: the repaint of
    // the tick must already show it or not.
    std::vector<bool> barWithSmall;
    std::vector<bool> barWithLarge;
    m_log->onEntry = [&](const WidgetLog::Entry &entry) {
        if (entry.type == QEvent::Paint)
            (entry.widget == m_windows.trainer->smallDisplay ? barWithSmall : barWithLarge).push_back(bar->isVisible());
    };
    QTRY_VERIFY_WITH_TIMEOUT(phaseEnds().size() >= 2, 3000);
    // The large display is neither wrapped nor shrunk.
    QVERIFY(m_windows.trainer->largeDisplay->width() > m_windows.trainer->findChild<QScrollArea *>()->viewport()->width());
    press();
    m_log->onEntry = nullptr;
    QTRY_VERIFY(!bar->isVisible());

    QVERIFY(std::none_of(barWithSmall.begin(), barWithSmall.end(), [](bool shown) { return shown; }));
    QVERIFY(std::all_of(barWithLarge.begin(), barWithLarge.end(), [](bool shown) { return shown; }));
}

void TrainerCycleTest::refusedTimerShowsTheErrorAndStaysStoppable()
{
    retype(m_windows.trainer->tempoField, QStringLiteral("200"));
    m_windows.trainer->cycleTimer->setStarter([](QObject *, int) { return 0; });
    MessageBoxSeen box;
    answerNextMessageBox(&box);
    press();

    QVERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("Not enough timers available."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.buttonCount, 1);
    // The application's title: the file name of the program running, here
    // this test, with only its first letter in capitals.
    QCOMPARE(box.title, QStringLiteral("Trainer_cycle_test"));
    QVERIFY(box.applicationModal);

    // The start stopped where the timer failed: Running, without ticks.
    QCOMPARE(m_windows.trainer->startStopButton->text(), QStringLiteral("Финиш"));
    QVERIFY(!m_windows.trainer->phraseField->isEnabled());
    QVERIFY(!m_windows.trainer->tempoField->isEnabled());
    QTest::qWait(500);
    QVERIFY(m_log->entries().empty());

    press();
    QVERIFY(isIdle(m_windows.trainer));
}

QTEST_MAIN(TrainerCycleTest)
#include "trainer_cycle_test.moc"
