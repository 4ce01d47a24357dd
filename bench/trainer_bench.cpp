// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Measures the trainer window's exercise cycle on a running X server and
// prints the figures beside their targets (start-up is startup_bench's):
//
// - The cycle: this process builds the window set as the program does,
//   presses "Старт" and records when the event loop hands the cycle timer
//   its tick and when the small and the large display get their paint
//   events (through QApplication::notify, so nothing in the program is
//   changed), and a second X connection records when each new picture
//   reaches the screen.
//   Each tempo runs twice: on an idle machine, and with every core kept busy
//   by stress-ng, which the benchmark starts for that run and stops after it.
//   Each tick's paint events, on whatever widget, are counted (the two
//   displays and what lies under them, about five, are all a tick has to
//   paint), and so are the replies the window thread waits for from the X
//   server during a tick: its round trips.
// - Repaints: TrainerWindow::repaintNow() timed with the small and with the large
//   display shown, as a tick leaves the window.
// - The tempo field's arrow: the up arrow held down for a second, again and
//   again, and every step it takes timed when the second X connection sees
//   it drawn: the first repeat is due 400 ms after the press, then one
//   every 100 ms, and none may come early.
//
// A figure without a single sample prints "no data" and fails the run. The
// figures go to standard output as JSON lines, each run's named by its tempo
// and load, and the account of them to standard error. Run it on a desktop
// without other load, e.g. with bench/run-bench.sh.

#include "app/programsettings.h"
#include "app/windowset.h"
#include "bench/benchoptions.h"
#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"
#include "platform/forms/application.h"
#include "tests/support/processfigures.h"
#include "tests/support/xclient.h"
#include "trainer/trainerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

using testsupport::XClient;

namespace {

// Whether the window thread's waits for X replies are being counted, and
// how many it has waited for since.
std::atomic<bool> g_countingRoundTrips = false;
std::atomic<int> g_roundTrips = 0;
pthread_t g_windowThread;

} // namespace

// Every reply a client waits for passes through libxcb's xcb_wait_for_reply
// (Qt's platform plugin and libxcb's own reply functions call it by name),
// and every checked request through xcb_request_check. This executable
// defines both and exports them, so they are found before libxcb's: each
// counts a round trip made on the window thread during a tick and passes the
// call on to libxcb.
extern "C" void *xcb_wait_for_reply(xcb_connection_t *c, unsigned int request, xcb_generic_error_t **e)
{
    static const auto next = reinterpret_cast<void *(*)(xcb_connection_t *, unsigned int, xcb_generic_error_t **)>(dlsym(RTLD_NEXT, "xcb_wait_for_reply"));
    if (g_countingRoundTrips && pthread_equal(pthread_self(), g_windowThread))
        ++g_roundTrips;
    return next(c, request, e);
}

extern "C" xcb_generic_error_t *xcb_request_check(xcb_connection_t *c, xcb_void_cookie_t cookie)
{
    static const auto next = reinterpret_cast<xcb_generic_error_t *(*)(xcb_connection_t *, xcb_void_cookie_t)>(dlsym(RTLD_NEXT, "xcb_request_check"));
    if (g_countingRoundTrips && pthread_equal(pthread_self(), g_windowThread))
        ++g_roundTrips;
    return next(c, cookie);
}

namespace {

struct Summary {
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Nearest-rank percentiles; with fewer than 100 samples p99 is the maximum.
Summary summarize(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const auto rank = [&](double fraction) { return values[std::size_t(std::ceil(fraction * double(values.size()))) - 1]; };
    return {values.size(), rank(0.5), rank(0.99), values.back()};
}

// Set once any figure has no samples at all: the run then fails.
bool g_missingData = false;

// One line of figures with its verdict. A summary without samples meets no
// target: it prints "no data" and fails the run.
void printLine(const char *name, const Summary &s, const char *target, bool met)
{
    if (s.count == 0) {
        g_missingData = true;
        std::fprintf(stderr, "  %-20s no data   target %s: MISSED\n", name, target);
        return;
    }
    std::fprintf(stderr, "  %-20s median %7.3f  p99 %7.3f  max %7.3f ms   target %s: %s\n", name, s.median, s.p99, s.max, target, verdict(met));
}

// Reports a summary's median and p99 as figures `id`_median and `id`_p99;
// a summary without samples reports nothing.
void reportSummary(const std::string &id, const Summary &s, Target medianTarget, Target p99Target, const std::string &figureCase = {})
{
    if (s.count == 0)
        return;
    reportFigure(id + "_median", s.median, "ms", medianTarget, figureCase);
    reportFigure(id + "_p99", s.p99, "ms", p99Target, figureCase);
}

// A bounded load on every core: stress-ng, started for one run and stopped
// after it. Its own time-out ends it even if this process does not.
class CpuLoad {
public:
    explicit CpuLoad(int seconds)
    {
        const std::string workers = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
        const std::string timeout = std::to_string(seconds) + "s";
        const char *argv[] = {"stress-ng", "--cpu", workers.c_str(), "--timeout", timeout.c_str(), "--quiet", nullptr};
        // In a process group of its own, so that stopping it stops its
        // workers, and without its report of being stopped early.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int error = posix_spawnp(&m_pid, "stress-ng", &files, &attributes, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        if (error != 0)
            fail("cannot start stress-ng for the run under load: install the Debian package stress-ng");
        description = "stress-ng --cpu " + workers;
        // Gives its workers time to start before anything is measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    ~CpuLoad()
    {
        kill(-m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;

    std::string description;

private:
    pid_t m_pid = 0;
};

// Records, on a thread of its own, when the X server draws into one window:
// the moments at which a new picture reached the screen.
class ScreenWatcher {
public:
    explicit ScreenWatcher(xcb_window_t window)
    {
        if (!m_x.isConnected())
            fail("cannot connect to the X server");
        if (!m_x.watchDrawing(window, XClient::DrawingReports::Every))
            fail("the X server has no DAMAGE extension");
        // From here on only the thread uses the connection.
        m_thread = std::thread([this] { watch(); });
    }

    ~ScreenWatcher()
    {
        m_stop = true;
        m_thread.join();
    }

    // The drawings seen since the last call, in order.
    std::vector<double> takeDrawings()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_drawings, {});
    }

private:
    void watch()
    {
        while (!m_stop) {
            const XClient::Event event = m_x.nextEvent(20);
            if (event && m_x.isDrawing(event.get())) {
                const double at = nowMs();
                const std::lock_guard lock(m_mutex);
                m_drawings.push_back(at);
            }
        }
    }

    XClient m_x;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<double> m_drawings;
};

// The application object of this process. Every event passes through
// notify(), so it can time the trainer's ticks and the displays' paint
// events without touching the program.
class CycleRecorder : public QApplication {
public:
    struct Tick {
        double start = 0;
        double end = 0;
        double smallPaint = -1;
        double largePaint = -1;
        int paints = 0;
        int roundTrips = 0;
    };

    using QApplication::QApplication;

    // Records `count` ticks of `timer`, then leaves the event loop.
    std::vector<Tick> record(QObject *timer, QObject *small, QObject *large, std::size_t count, QEventLoop &loop)
    {
        m_timer = timer;
        m_small = small;
        m_large = large;
        m_wanted = count;
        m_loop = &loop;
        m_ticks.clear();
        m_ticks.reserve(count);
        loop.exec();
        m_timer = nullptr;
        return std::move(m_ticks);
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_timer)
            return QApplication::notify(receiver, event);
        if (receiver == m_timer && event->type() == QEvent::Timer && m_ticks.size() < m_wanted) {
            m_ticks.push_back({nowMs()});
            m_inTick = true;
            g_roundTrips = 0;
            g_countingRoundTrips = true;
            const bool handled = QApplication::notify(receiver, event);
            g_countingRoundTrips = false;
            m_inTick = false;
            m_ticks.back().end = nowMs();
            m_ticks.back().roundTrips = g_roundTrips;
            if (m_ticks.size() == m_wanted)
                m_loop->quit();
            return handled;
        }
        if (m_inTick && event->type() == QEvent::Paint) {
            Tick &tick = m_ticks.back();
            ++tick.paints;
            if (receiver == m_small && tick.smallPaint < 0)
                tick.smallPaint = nowMs();
            else if (receiver == m_large && tick.smallPaint >= 0 && tick.largePaint < 0)
                tick.largePaint = nowMs();
        }
        return QApplication::notify(receiver, event);
    }

private:
    QObject *m_timer = nullptr;
    QObject *m_small = nullptr;
    QObject *m_large = nullptr;
    std::size_t m_wanted = 0;
    QEventLoop *m_loop = nullptr;
    std::vector<Tick> m_ticks;
    bool m_inTick = false;
};

// The figures of one run of the cycle at one tempo.
struct CycleFigures {
    int tempo = 0;
    std::string load;
    Summary period;
    Summary phase;
    Summary overhead;
};

CycleFigures benchCycle(TrainerWindow *trainer, CycleRecorder &recorder, ScreenWatcher &screen, int tempo, int periods, const std::string &load)
{
    QEventLoop loop;
    trainer->tempoField->setValue(tempo);
    double started = 0;
    const QMetaObject::Connection startedAt = QObject::connect(trainer->startStopButton, &Button::clicked, [&started] { started = nowMs(); });
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    QObject::disconnect(startedAt);
    screen.takeDrawings();
    const std::vector<CycleRecorder::Tick> ticks
        = recorder.record(trainer->cycleTimer, trainer->smallDisplay, trainer->largeDisplay, std::size_t(periods) + 1, loop);
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    QTest::qWait(50); // lets the watcher see the last tick's drawing
    const std::vector<double> drawings = screen.takeDrawings();

    // The small phase on the screen runs from the first drawing after the
    // small display's paint event to the first drawing after the large
    // display's, whatever their distance: a large
    // picture that comes too early counts as much as one that comes late.
    // Between the two paint events the phase is shorter by the cost of
    // painting and sending the large picture.
    const double half = tempo / 2;
    std::vector<double> periodError, screenError, paintError, overhead, paints, roundTrips;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const CycleRecorder::Tick &tick = ticks[k];
        if (k > 0)
            periodError.push_back(std::abs(tick.start - ticks[k - 1].start - tempo));
        if (tick.smallPaint >= 0 && tick.largePaint >= 0) {
            paintError.push_back(std::abs(tick.largePaint - tick.smallPaint - half));
            const auto small = std::lower_bound(drawings.begin(), drawings.end(), tick.smallPaint);
            const auto large = std::lower_bound(drawings.begin(), drawings.end(), tick.largePaint);
            if (small != large && large != drawings.end())
                screenError.push_back(std::abs(*large - *small - half));
        }
        overhead.push_back(tick.end - tick.start - half);
        paints.push_back(tick.paints);
        roundTrips.push_back(tick.roundTrips);
    }
    // The timer should fire on the grid start + k * T. A straight line fitted
    // to how far each tick lies from it, read at the first and the last
    // tick, shows any drift over the run without the jitter of single ticks.
    const auto offGrid = [&](std::size_t k) { return ticks[k].start - (started + double(k + 1) * tempo); };
    const double n = double(ticks.size());
    double sumK = 0, sumOff = 0, sumKK = 0, sumKOff = 0;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        sumK += double(k);
        sumOff += offGrid(k);
        sumKK += double(k) * double(k);
        sumKOff += double(k) * offGrid(k);
    }
    const double denominator = n * sumKK - sumK * sumK;
    const double slope = denominator > 0 ? (n * sumKOff - sumK * sumOff) / denominator : 0;
    const double firstPhase = (sumOff - slope * sumK) / n;
    const double lastPhase = firstPhase + slope * (n - 1);
    const double drift = lastPhase - firstPhase;

    CycleFigures figures{tempo, load, summarize(periodError), summarize(screenError), {}};
    std::fprintf(stderr, "Tempo %d ms, %d periods, %s\n", tempo, periods, load.c_str());
    std::fprintf(stderr, "  %-20s %9.3f ms (%+.3f ms from the tempo)\n", "first-tick delay", ticks.front().start - started, offGrid(0));
    printLine("period error", figures.period, "median <= 1, p99 <= 2", figures.period.median <= 1 && figures.period.p99 <= 2);
    // A tick whose pictures did not both reach the screen is a fault of its own.
    const bool everyTickSeen = screenError.size() == ticks.size();
    printLine("small-phase error", figures.phase, "median <= 0.5, p99 <= 2, every tick",
              figures.phase.median <= 0.5 && figures.phase.p99 <= 2 && everyTickSeen);
    if (!everyTickSeen)
        std::fprintf(stderr, "  (both displays reached the screen in only %zu of %zu ticks)\n", screenError.size(), ticks.size());
    const Summary paintPhase = summarize(paintError);
    std::fprintf(stderr, "  %-20s median %7.3f  p99 %7.3f  max %7.3f ms   (from the paint of the small display to that of the large one)\n", "  paint to paint",
                 paintPhase.median, paintPhase.p99, paintPhase.max);
    std::fprintf(stderr, "  %-20s fitted %+.3f ms at the first tick, %+.3f ms at the last, drift %+.3f ms   target |drift| <= 1 ms: %s\n", "off the grid",
                 firstPhase, lastPhase, drift, verdict(std::abs(drift) <= 1));
    figures.overhead = summarize(overhead);
    printLine("tick overhead", figures.overhead, "median <= 1, p99 <= 2 (tick length minus T div 2: the swaps and both repaints)",
              figures.overhead.median <= 1 && figures.overhead.p99 <= 2);
    const Summary paintCount = summarize(paints);
    std::fprintf(stderr, "  %-20s median %5.0f  max %5.0f   target 5: %s\n", "paint events a tick", paintCount.median, paintCount.max,
                 verdict(paintCount.max <= 5));
    const Summary roundTripCount = summarize(roundTrips);
    std::fprintf(stderr, "  %-20s median %5.0f  max %5.0f   (the window thread's waits for X replies)\n", "X round trips a tick", roundTripCount.median,
                 roundTripCount.max);

    const std::string figureCase = "tempo " + std::to_string(tempo) + " ms, " + load;
    reportFigure("first_tick_delay", ticks.front().start - started, "ms", reference("when the cycle's figures start"), figureCase);
    reportSummary("period_error", figures.period, atMost(1), atMost(2), figureCase);
    reportSummary("small_phase_error", figures.phase, atMost(0.5), atMost(2), figureCase);
    reportFigure("ticks_not_seen_on_screen", double(ticks.size() - screenError.size()), "ticks", atMost(0), figureCase);
    reportSummary("paint_to_paint_error", paintPhase, reference("small phase error, without the screen"), reference("small phase error, without the screen"),
                  figureCase);
    reportFigure("grid_drift_magnitude", std::abs(drift), "ms", atMost(1), figureCase);
    reportSummary("tick_overhead", figures.overhead, atMost(1), atMost(2), figureCase);
    reportFigure("paint_events_per_tick_median", paintCount.median, "events", reference("the max has the target"), figureCase);
    reportFigure("paint_events_per_tick_max", paintCount.max, "events", atMost(5), figureCase);
    reportFigure("x_round_trips_per_tick_median", roundTripCount.median, "replies", reference("waits inside the tick overhead"), figureCase);
    reportFigure("x_round_trips_per_tick_max", roundTripCount.max, "replies", reference("waits inside the tick overhead"), figureCase);
    return figures;
}

// The idle and the loaded figures of each tempo side by side.
void printComparison(const std::vector<CycleFigures> &runs)
{
    std::fprintf(stderr, "Idle and under load, median / p99 in ms (targets: median <= 1 (small phase 0.5), p99 <= 2)\n");
    const auto cell = [](const Summary &s, double medianTarget) {
        char text[48];
        if (s.count == 0)
            std::snprintf(text, sizeof text, "no data");
        else
            std::snprintf(text, sizeof text, "%6.3f / %6.3f %s", s.median, s.p99, verdict(s.median <= medianTarget && s.p99 <= 2));
        return std::string(text);
    };
    for (const CycleFigures &run : runs) {
        std::fprintf(stderr, "  %5d ms  %-34s period %-24s small phase %-24s tick overhead %s\n", run.tempo, run.load.c_str(), cell(run.period, 1).c_str(),
                     cell(run.phase, 0.5).c_str(), cell(run.overhead, 1).c_str());
    }
}

void benchRepaints(TrainerWindow *trainer, int count)
{
    std::vector<double> small, large;
    for (int i = 0; i < count; ++i) {
        trainer->largeDisplay->hide();
        trainer->smallDisplay->show();
        double start = nowMs();
        trainer->repaintNow();
        small.push_back(nowMs() - start);
        trainer->smallDisplay->hide();
        trainer->largeDisplay->show();
        start = nowMs();
        trainer->repaintNow();
        large.push_back(nowMs() - start);
    }
    trainer->smallDisplay->hide();
    trainer->largeDisplay->hide();
    std::fprintf(stderr, "Synchronous repaint of the trainer window (repaintNow()), %d of each\n", count);
    const Summary s = summarize(small);
    printLine("small display shown", s, "median <= 3, p99 <= 8", s.median <= 3 && s.p99 <= 8);
    const Summary l = summarize(large);
    printLine("large display shown", l, "median <= 3, p99 <= 8", l.median <= 3 && l.p99 <= 8);
    reportSummary("repaint_small_display_shown", s, atMost(3), atMost(8));
    reportSummary("repaint_large_display_shown", l, atMost(3), atMost(8));
}

// Holds the tempo field's up arrow down `holds` times for a second each and
// times each step as the screen shows it: from the press to the first drawing
// into the window after the step. A run in which the arrow never repeats has
// nothing to measure and fails.
void benchTempoArrow(TrainerWindow *trainer, ScreenWatcher &screen, int holds)
{
    constexpr double FirstRepeat = 400;
    constexpr double Interval = 100;
    constexpr double MedianLateness = 2;
    constexpr int HoldMilliseconds = 1000;
    QToolButton *up = nullptr;
    for (QToolButton *button : trainer->tempoField->findChildren<QToolButton *>()) {
        if (button->arrowType() == Qt::UpArrow)
            up = button;
    }
    if (!up)
        fail("the tempo field has no up arrow");

    std::vector<double> steps;
    const QMetaObject::Connection stepped = QObject::connect(trainer->tempoField, &QLineEdit::textChanged, [&steps] { steps.push_back(nowMs()); });
    std::vector<double> firstRepeats;
    std::vector<double> intervals;
    std::vector<double> lateness;
    std::vector<double> stepLateness;
    for (int hold = 0; hold < holds; ++hold) {
        trainer->tempoField->setValue(100);
        QTest::qWait(50 + hold * 7 % 50); // the old value's drawing, and a press at another phase each time
        screen.takeDrawings();
        steps.clear();
        // The hold is timed by a precise timer in the event loop, as the
        // program runs it; QTest::qWait would deliver the repeats late.
        QEventLoop loop;
        QTimer release;
        release.setTimerType(Qt::PreciseTimer);
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, &loop, &QEventLoop::quit);
        const double pressed = nowMs();
        QTest::mousePress(up, Qt::LeftButton);
        release.start(HoldMilliseconds);
        loop.exec();
        // Only the repeats of the hold; the release adds a step of its own.
        const std::vector<double> repeats = steps;
        QTest::mouseRelease(up, Qt::LeftButton);
        QTest::qWait(50); // lets the watcher see the last step's drawing
        const std::vector<double> drawings = screen.takeDrawings();
        std::vector<double> shown;
        for (const double step : repeats) {
            const auto drawn = std::lower_bound(drawings.begin(), drawings.end(), step);
            if (drawn != drawings.end())
                shown.push_back(*drawn);
        }
        for (std::size_t i = 0; i < repeats.size(); ++i)
            stepLateness.push_back(repeats[i] - pressed - FirstRepeat - double(i) * Interval);
        if (shown.empty())
            continue;
        firstRepeats.push_back(shown.front() - pressed);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            lateness.push_back(shown[i] - pressed - FirstRepeat - double(i) * Interval);
            if (i > 0)
                intervals.push_back(shown[i] - shown[i - 1]);
        }
    }
    QObject::disconnect(stepped);

    std::fprintf(stderr, "The tempo field's up arrow, held %d times for %d ms, each step timed when the screen shows it\n", holds, HoldMilliseconds);
    const auto range = [](const char *what, const std::string &id, std::vector<double> samples, const char *target, bool met, const Target &medianTarget,
                          const Target &minTarget) {
        if (samples.empty()) {
            g_missingData = true;
            std::fprintf(stderr, "  %-20s no data   target %s: MISSED\n", what, target);
            return;
        }
        std::sort(samples.begin(), samples.end());
        reportFigure(id + "_median", samples[samples.size() / 2], "ms", medianTarget);
        reportFigure(id + "_min", samples.front(), "ms", minTarget);
        reportFigure(id + "_max", samples.back(), "ms", reference("the spread of the steps"));
        std::fprintf(stderr, "  %-20s median %6.1f ms, %6.1f to %6.1f ms over %zu   target %s: %s\n", what, samples[samples.size() / 2], samples.front(),
                     samples.back(), samples.size(), target, verdict(met));
    };
    const Summary late = summarize(lateness);
    const bool neverEarly = !lateness.empty() && *std::min_element(lateness.begin(), lateness.end()) >= 0;
    const bool onTime = neverEarly && late.median <= MedianLateness;
    range("first repeat", "first_repeat", firstRepeats, "400 ms, never early", onTime, reference("the min has the target"), atLeast(FirstRepeat));
    range("repeat interval", "repeat_interval", intervals, "100 ms", onTime, reference("lateness on screen has the target"),
          reference("lateness on screen has the target"));
    range("lateness on screen", "lateness_on_screen", lateness, "every repeat at or after its time, median <= 2 ms", onTime, atMost(MedianLateness),
          atLeast(0));
    // What of the lateness is the timer's, apart from drawing the new text.
    range("lateness of the step", "lateness_of_the_step", stepLateness, "(the field's timer)", true, reference("the field's timer alone"),
          reference("the field's timer alone"));
}

} // namespace

int main(int argc, char *argv[])
{
    CycleRecorder recorder(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the trainer window's cycle, idle and under load, its repaints and its tempo arrow's auto-repeat."));
    parser.addHelpOption();
    const QCommandLineOption periodsOption(QStringLiteral("periods"), QStringLiteral("Periods per tempo (default 50, 20 at 5000 ms)."), QStringLiteral("n"));
    const QCommandLineOption tempiOption(QStringLiteral("tempi"), QStringLiteral("Comma-separated tempi in ms."), QStringLiteral("list"),
                                         QStringLiteral("101,1000,5000"));
    const QCommandLineOption idleOnlyOption(QStringLiteral("idle-only"), QStringLiteral("Skip the runs under load."));
    const QCommandLineOption repaintsOption(QStringLiteral("repaints"), QStringLiteral("Repaints of each kind."), QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption holdsOption(QStringLiteral("holds"), QStringLiteral("How often the tempo arrow is held down (default 20)."), QStringLiteral("n"),
                                         QStringLiteral("20"));
    parser.addOptions({periodsOption, tempiOption, idleOnlyOption, repaintsOption, holdsOption});
    parser.process(recorder);

    std::vector<std::pair<int, int>> plan; // tempo, periods
    for (const QString &item : parser.value(tempiOption).split(QLatin1Char(','))) {
        const int tempo = item.toInt();
        if (tempo < 100 || tempo > 60000)
            fail("tempo " + item.toStdString() + " is outside 100 ... 60000");
        plan.emplace_back(tempo, parser.isSet(periodsOption) ? positiveOption(parser, periodsOption) : tempo >= 5000 ? 20 : 50);
    }

    g_windowThread = pthread_self();
    Application application;
    applyProgramSettings();
    TrainerWindow *const trainer = createWindowSet(application).trainer;
    trainer->show();
    if (!QTest::qWaitForWindowExposed(trainer))
        fail("the trainer window was not shown");
    ScreenWatcher screen(xcb_window_t(trainer->winId()));
    std::vector<CycleFigures> runs;
    for (const auto &[tempo, periods] : plan) {
        runs.push_back(benchCycle(trainer, recorder, screen, tempo, periods, "idle"));
        if (parser.isSet(idleOnlyOption))
            continue;
        // The load lasts the run with some margin and then ends by itself.
        const CpuLoad load(tempo * (periods + 2) / 1000 + 10);
        runs.push_back(benchCycle(trainer, recorder, screen, tempo, periods, "under load (" + load.description + ")"));
    }
    printComparison(runs);
    benchRepaints(trainer, positiveOption(parser, repaintsOption));
    benchTempoArrow(trainer, screen, positiveOption(parser, holdsOption));
    const double peakMiB = double(testsupport::ownMemory().peakKiB) / 1024;
    std::fprintf(stderr, "This process (window set and records): VmHWM %.1f MiB\n", peakMiB);
    reportFigure("bench_process_peak_resident", peakMiB, "MiB", reference("the benchmark's own memory"));
    return g_missingData ? EXIT_FAILURE : EXIT_SUCCESS;
}
