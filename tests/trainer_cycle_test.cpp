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
#include "tests/support/programundertest.h"
#include "tests/support/widgetlog.h"
#include "tests/support/xclient.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"

#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <limits>
#include <semaphore>
#include <thread>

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

// The tempo of the tests that act from another X client during a small
// phase. That client waits for a core like any other thread, so the phase,
// half the tempo, must leave it room to see the phase begin and act inside
// it on a machine whose cores are all busy.
constexpr int RoomyTempo = 3000;

bool isIdle(const TrainerWindow *trainer)
{
    return trainer->startStopButton->text() == QStringLiteral("Старт") && trainer->phraseField->isEnabled() && trainer->tempoField->isEnabled()
        && !trainer->cycleTimer->isEnabled() && trainer->smallDisplay->isHidden() && trainer->largeDisplay->isHidden();
}

QRect screenRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Acts from outside the program during the first small phase of the cycle.
// The window thread is blocked for the whole of that phase, so the action
// runs on a thread of its own, with an X connection of its own, as a user or
// another program would act. As the small display's paint begins, the window
// thread leaves a mark on the X server, a property of the root window,
// before anything of the paint reaches it; the acting thread waits for the
// server to report the mark and then drawing that covers the part of the
// display in view, and acts at once, inside the phase.
class DuringFirstSmallPhase {
public:
    DuringFirstSmallPhase(WidgetLog &log, const QWidget *smallDisplay, std::function<void(XClient &)> action)
        : m_log(log)
    {
        const QWidget *trainer = smallDisplay->window();
        const auto window = xcb_window_t(trainer->winId());
        // The part of the display that the scroll area and the window leave
        // in view.
        QRect place(smallDisplay->mapTo(trainer, QPoint(0, 0)), smallDisplay->size());
        for (const QWidget *around = smallDisplay->parentWidget(); around != trainer; around = around->parentWidget())
            place &= QRect(around->mapTo(trainer, QPoint(0, 0)), around->size());
        place &= trainer->rect();
        m_thread = std::thread([this, window, place, action = std::move(action)] {
            XClient client;
            const bool watching = client.isConnected() && client.watchDrawing(window, XClient::DrawingReports::Every);
            if (watching) {
                client.selectEvents(client.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
                client.sync();
            }
            m_watching.release();
            const Clock::time_point end = Clock::now() + 5s + std::chrono::milliseconds(RoomyTempo);
            if (!watching || !waitForMark(client, end) || !waitForDrawing(client, place, end))
                return;
            action(client);
            m_acted = true;
        });
        m_watching.acquire();
        m_log.onEntry = [this, smallDisplay, marked = false](const WidgetLog::Entry &entry) mutable {
            if (!marked && entry.widget == smallDisplay && entry.type == QEvent::Paint) {
                marked = true;
                m_marker.setText(m_marker.root(), markName, "the small display is being painted");
            }
        };
    }

    ~DuringFirstSmallPhase()
    {
        m_log.onEntry = nullptr;
        waitUntilDone();
        m_marker.setText(m_marker.root(), markName, {});
    }

    // Waits for the thread to end, and says whether it acted: it did not if
    // it could not connect or no small phase came within 5 s and a period.
    bool waitUntilDone()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_acted;
    }

private:
    static constexpr const char *markName = "_TEST_SMALL_PHASE_MARK";

    static int millisecondsUntil(Clock::time_point end) { return std::max(0, int(millisecondsBetween(Clock::now(), end))); }

    static bool waitForMark(XClient &client, Clock::time_point end)
    {
        const xcb_atom_t mark = client.atom(markName);
        while (const XClient::Event event = client.nextEvent(millisecondsUntil(end))) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->atom == mark)
                return true;
        }
        return false;
    }

    // Waits for the server to report drawing that covers all of `place`,
    // in the window's coordinates.
    static bool waitForDrawing(XClient &client, const QRect &place, Clock::time_point end)
    {
        QRegion left(place);
        while (const XClient::Event event = client.nextEvent(millisecondsUntil(end))) {
            if (client.isDrawing(event.get()))
                left -= XClient::drawnArea(event.get());
            if (left.isEmpty())
                return true;
        }
        return false;
    }

    WidgetLog &m_log;
    XClient m_marker; // used on the window thread only
    std::binary_semaphore m_watching{0};
    bool m_acted = false; // read only once the thread has ended
    std::thread m_thread;
};

// When something was due: no earlier than `earliest` and no later than
// `latest`, which are one moment where the test knows it exactly.
struct Due {
    Clock::time_point earliest;
    Clock::time_point latest;

    static Due at(Clock::time_point moment) { return {moment, moment}; }
};

struct Arrival {
    Due due;
    Clock::time_point came;
};

// Checks a run of arrivals against the bounds above: none came earlier than
// it can have been due beyond clock rounding, the least late came within
// `Late` of the latest moment it can have been due, and every one within
// `LateOnce`.
void verifyOnTime(const char *what, int tempo, const std::vector<Arrival> &arrivals)
{
    QVERIFY(!arrivals.empty());
    double earliest = std::numeric_limits<double>::infinity();
    std::vector<double> late;
    for (const Arrival &arrival : arrivals) {
        earliest = std::min(earliest, millisecondsBetween(arrival.due.earliest, arrival.came));
        late.push_back(millisecondsBetween(arrival.due.latest, arrival.came));
    }
    const auto [best, worst] = std::minmax_element(late.begin(), late.end());
    qInfo("tempo %d: %s late by %.2f ms at best, %.2f ms at worst", tempo, what, *best, *worst);
    QVERIFY2(earliest >= -Early, qPrintable(QStringLiteral("a %1 came %2 ms early").arg(what).arg(-earliest)));
    QVERIFY2(*best <= Late && *worst <= LateOnce, qPrintable(QStringLiteral("%1 late by %2 ms at best, %3 ms at worst").arg(what).arg(*best).arg(*worst)));
}

// Runs the event loop until a timer of period `tempo`, started now, has
// fired `periods` times. A cycle's timer that ran on would have ticked by
// then: timers are delivered in the order they fall due.
bool waitPeriods(int tempo, int periods)
{
    QTimer witness;
    witness.setTimerType(Qt::PreciseTimer);
    int fired = 0;
    QObject::connect(&witness, &QTimer::timeout, [&fired] { ++fired; });
    witness.start(tempo);
    return runEventLoopUntil([&fired, periods] { return fired >= periods; }, tempo * periods + 5000);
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
    void press() { QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton); }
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
    std::vector<Clock::time_point> smallPaints() const { return m_log->times(m_program.trainer()->smallDisplay, QEvent::Paint); }
    // A small phase that has ended, as the log saw it: the wait began when
    // the small display was painted and ended when the large display was
    // shown next. (The large display's repaint, which follows at once, is
    // timed by the benchmark, where a loaded machine does not make a test
    // fail.)
    struct SmallPhase {
        Clock::time_point painted;
        Clock::time_point ended;
    };
    std::vector<SmallPhase> endedSmallPhases() const;
    // Starts the cycle with `phrase` and `tempo` and stops its timer, so
    // that the test runs the ticks itself.
    void startWithoutTimer(const QString &phrase, int tempo);

    ProgramUnderTest m_program;
    std::unique_ptr<WidgetLog> m_log;
};

void TrainerCycleTest::init()
{
    QVERIFY(m_program.start());
    m_log = std::make_unique<WidgetLog>();
    m_log->watch(m_program.trainer()->smallDisplay);
    m_log->watch(m_program.trainer()->largeDisplay);
}

void TrainerCycleTest::cleanup()
{
    m_program.end();
    m_log.reset();
}

std::vector<TrainerCycleTest::SmallPhase> TrainerCycleTest::endedSmallPhases() const
{
    std::vector<SmallPhase> phases;
    const std::vector<Clock::time_point> largeShown = m_log->times(m_program.trainer()->largeDisplay, QEvent::Show);
    for (const Clock::time_point painted : smallPaints()) {
        const auto end = std::upper_bound(largeShown.begin(), largeShown.end(), painted);
        if (end != largeShown.end())
            phases.push_back({painted, *end});
    }
    return phases;
}

void TrainerCycleTest::startWithoutTimer(const QString &phrase, int tempo)
{
    retype(m_program.trainer()->phraseField, phrase);
    retype(m_program.trainer()->tempoField, QString::number(tempo));
    press();
    m_program.trainer()->cycleTimer->setEnabled(false);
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

    retype(m_program.trainer()->phraseField, QStringLiteral("Привет"));
    retype(m_program.trainer()->tempoField, QStringLiteral("700"));
    for (int i = 0; i < presses; ++i)
        press();

    QCOMPARE(m_program.trainer()->startStopButton->text(), caption);
    QCOMPARE(m_program.trainer()->phraseField->isEnabled(), !running);
    QCOMPARE(m_program.trainer()->tempoField->isEnabled(), !running);
    QCOMPARE(m_program.trainer()->cycleTimer->isEnabled(), running);
    QCOMPARE(m_program.trainer()->cycleTimer->interval(), 700);
    QVERIFY(m_program.trainer()->smallDisplay->isHidden());
    QVERIFY(m_program.trainer()->largeDisplay->isHidden());
    // The start copies the phrase into both displays, but shows neither.
    QCOMPARE(m_program.trainer()->smallDisplay->text(), QStringLiteral("Привет"));
    QCOMPARE(m_program.trainer()->largeDisplay->text(), QStringLiteral("Привет"));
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

    retype(m_program.trainer()->tempoField, QString::number(tempo));
    const Pressed started = pressTimed();
    QVERIFY(runEventLoopUntil([&] { return int(endedSmallPhases().size()) >= ticks; }, tempo * (ticks + 2) + 2000));
    press();
    QVERIFY(isIdle(m_program.trainer()));

    // Nothing shows before the first tick, which shows the small display.
    const WidgetLog::Entry &first = m_log->entries().front();
    QCOMPARE(first.widget, m_program.trainer()->smallDisplay);
    QCOMPARE(first.type, QEvent::Show);

    const std::vector<SmallPhase> phases = endedSmallPhases();
    const std::chrono::milliseconds period(tempo);
    const std::chrono::milliseconds smallPhase(tempo / 2); // T div 2: 101 gives 50.
    std::vector<Arrival> tickArrivals;
    std::vector<Arrival> phaseEndArrivals;
    for (int k = 0; k < ticks; ++k) {
        // Ticks fall at whole periods after the timer started, without
        // drift; it started while the button was being pressed.
        tickArrivals.push_back({{started.before + (k + 1) * period, started.after + (k + 1) * period}, phases[k].painted});
        // A small phase is timed by one clock throughout.
        phaseEndArrivals.push_back({Due::at(phases[k].painted + smallPhase), phases[k].ended});
    }
    verifyOnTime("tick", tempo, tickArrivals);
    if (QTest::currentTestFailed())
        return;
    verifyOnTime("small phase", tempo, phaseEndArrivals);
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
    TrainerWindow *trainer = m_program.trainer();

    retype(trainer->tempoField, QString::number(tempo));
    WidgetLog button;
    button.watch(trainer->startStopButton);
    press();
    if (afterFirstTick) {
        // The large phase is on the screen.
        QTRY_VERIFY_WITH_TIMEOUT(!m_log->times(trainer->largeDisplay, QEvent::Paint).empty(), 3000);
        QVERIFY(trainer->largeDisplay->isVisible());
    } else {
        // The start is on the screen: the button shows its new caption.
        QTRY_VERIFY_WITH_TIMEOUT(!button.times(trainer->startStopButton, QEvent::Paint).empty(), 3000);
    }
    const size_t seenBeforeStop = m_log->entries().size();
    press();
    QVERIFY(isIdle(trainer));

    // No tick comes after the stop.
    QVERIFY(waitPeriods(tempo, 2));
    const auto &entries = m_log->entries();
    QVERIFY(std::none_of(entries.begin() + qsizetype(seenBeforeStop), entries.end(), [](const WidgetLog::Entry &entry) { return entry.type == QEvent::Show; }));
    QCOMPARE(seenBeforeStop == 0, !afterFirstTick);
}

void TrainerCycleTest::smallPhaseIsOnScreenDuringTheWait()
{
    retype(m_program.trainer()->tempoField, QString::number(RoomyTempo));
    press();
    const QRect small = screenRect(m_program.trainer()->smallDisplay);
    const QRect large = screenRect(m_program.trainer()->largeDisplay);
    const QRect area = small | large;

    QImage seen;
    Clock::time_point seenAt;
    DuringFirstSmallPhase look(*m_log, m_program.trainer()->smallDisplay, [&](XClient &client) {
        seen = client.grab(area);
        seenAt = Clock::now();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!endedSmallPhases().empty(), 3 * RoomyTempo);
    look.waitUntilDone();
    press();

    QVERIFY2(!seen.isNull(), "the other X client could not capture the screen");
    // The picture was taken while the window thread waited.
    QVERIFY(seenAt < endedSmallPhases().front().ended);
    const QRect smallInImage = small.translated(-area.topLeft());
    const int smallGreen = countPixels(seen, smallInImage, isDisplayGreen);
    QVERIFY2(smallGreen > small.width() * small.height() / 2, qPrintable(QStringLiteral("%1 green pixels of the small display on the screen").arg(smallGreen)));
    QVERIFY(countPixels(seen, smallInImage, isDisplayRed) > 0);
    const int greenOutsideSmall = countPixels(seen, seen.rect(), isDisplayGreen) - smallGreen;
    QCOMPARE(greenOutsideSmall, 0);
}

void TrainerCycleTest::finishDuringTheWaitTakesEffectAfterTheTick()
{
    retype(m_program.trainer()->tempoField, QString::number(RoomyTempo));
    press();
    QCOMPARE(QApplication::focusWidget(), m_program.trainer()->startStopButton);
    const auto window = xcb_window_t(m_program.trainer()->winId());

    Clock::time_point pressed;
    DuringFirstSmallPhase finish(*m_log, m_program.trainer()->smallDisplay, [&](XClient &client) {
        constexpr uint32_t SpaceKeysym = 0x20;
        client.pressKey(window, SpaceKeysym);
        pressed = Clock::now();
    });
    QTRY_VERIFY_WITH_TIMEOUT(isIdle(m_program.trainer()), 3 * RoomyTempo);

    // The key reached the server during the small phase, but the stop came
    // only after the tick had shown the large display.
    QVERIFY2(finish.waitUntilDone(), "no key was pressed during a small phase");
    QCOMPARE(endedSmallPhases().size(), size_t(1));
    QVERIFY(pressed < endedSmallPhases().front().ended);
    std::vector<std::pair<QObject *, QEvent::Type>> afterSmallPaint;
    const auto &entries = m_log->entries();
    for (auto entry = std::find_if(entries.begin(), entries.end(), [](const WidgetLog::Entry &e) { return e.type == QEvent::Paint; }); entry != entries.end();
         ++entry) {
        if (entry->type != QEvent::Paint)
            afterSmallPaint.emplace_back(entry->widget, entry->type);
    }
    const std::vector<std::pair<QObject *, QEvent::Type>> expected = {{m_program.trainer()->smallDisplay, QEvent::Hide},
                                                                      {m_program.trainer()->largeDisplay, QEvent::Show},
                                                                      {m_program.trainer()->largeDisplay, QEvent::Hide}};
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
    TrainerWindow *trainer = m_program.trainer();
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
    TrainerWindow *trainer = m_program.trainer();
    startWithoutTimer(phrase, RoomyTempo);
    const QRect window = screenRect(trainer);
    XClient client;
    QVERIFY(client.isConnected());

    // What the screen shows in each phase of a tick, as the tick paints it.
    QImage smallByTick;
    Clock::time_point smallTakenAt;
    DuringFirstSmallPhase look(*m_log, trainer->smallDisplay, [&](XClient &other) {
        smallByTick = other.grab(window);
        smallTakenAt = Clock::now();
    });
    emit trainer->cycleTimer->fired();
    QVERIFY2(look.waitUntilDone(), "no small phase was seen on the screen");
    QCOMPARE(endedSmallPhases().size(), size_t(1));
    QVERIFY2(smallTakenAt < endedSmallPhases().front().ended, "the small phase's picture was taken after the phase");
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
    retype(m_program.trainer()->phraseField, QStringLiteral("Раз"));
    retype(m_program.trainer()->tempoField, QStringLiteral("700"));
    press();
    QTRY_VERIFY_WITH_TIMEOUT(!endedSmallPhases().empty(), 3000);
    press();

    retype(m_program.trainer()->phraseField, QStringLiteral("Два"));
    retype(m_program.trainer()->tempoField, QStringLiteral("200"));
    const size_t ticksBefore = smallPaints().size();
    const Pressed restarted = pressTimed();
    QCOMPARE(m_program.trainer()->smallDisplay->text(), QStringLiteral("Два"));
    QCOMPARE(m_program.trainer()->largeDisplay->text(), QStringLiteral("Два"));
    QCOMPARE(m_program.trainer()->cycleTimer->interval(), 200);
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
    const QScrollBar *bar = m_program.trainer()->findChild<QScrollArea *>()->horizontalScrollBar();
    retype(m_program.trainer()->phraseField, QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ"));
    retype(m_program.trainer()->tempoField, QStringLiteral("300"));
    press();
    // Hidden controls do not count, however wide.
    QVERIFY(!bar->isVisible());

    // The bar is noted as each display reaches the screen: the repaint of
    // the tick must already show it or not.
    std::vector<bool> barWithSmall;
    std::vector<bool> barWithLarge;
    m_log->onEntry = [&](const WidgetLog::Entry &entry) {
        if (entry.type == QEvent::Paint)
            (entry.widget == m_program.trainer()->smallDisplay ? barWithSmall : barWithLarge).push_back(bar->isVisible());
    };
    QTRY_VERIFY_WITH_TIMEOUT(endedSmallPhases().size() >= 2, 3000);
    // The large display is neither wrapped nor shrunk.
    QVERIFY(m_program.trainer()->largeDisplay->width() > m_program.trainer()->findChild<QScrollArea *>()->viewport()->width());
    press();
    m_log->onEntry = nullptr;
    QTRY_VERIFY(!bar->isVisible());

    QVERIFY(std::none_of(barWithSmall.begin(), barWithSmall.end(), [](bool shown) { return shown; }));
    QVERIFY(std::all_of(barWithLarge.begin(), barWithLarge.end(), [](bool shown) { return shown; }));
}

void TrainerCycleTest::refusedTimerShowsTheErrorAndStaysStoppable()
{
    retype(m_program.trainer()->tempoField, QStringLiteral("200"));
    m_program.trainer()->cycleTimer->setStarter([](QObject *, int) { return 0; });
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
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Финиш"));
    QVERIFY(!m_program.trainer()->phraseField->isEnabled());
    QVERIFY(!m_program.trainer()->tempoField->isEnabled());
    QVERIFY(waitPeriods(200, 3));
    QVERIFY(m_log->entries().empty());

    press();
    QVERIFY(isIdle(m_program.trainer()));
}

QTEST_MAIN(TrainerCycleTest)
#include "trainer_cycle_test.moc"
