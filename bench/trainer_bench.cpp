// Measures the trainer window on a running X server and prints the figures
// beside their targets:
//
// - Start-up: the real program is spawned several times; a separate X
//   connection with the DAMAGE extension sees the first drawing into its
//   window, and /proc gives its peak resident memory after a few cycles.
// - The exercise cycle: this process builds the window set as the program
//   does, presses "Старт" and records when the event loop hands the cycle
//   timer its tick and when the small and the large display get their paint
//   events (through QApplication::notify, so nothing in the program is
//   changed), and a second X connection records when each new picture
//   reaches the screen.
// - Repaints: TrainerWindow::repaintNow() timed with the small and with the large
//   display shown, as a tick leaves the window.
//
// Run it on a desktop without other load, e.g. with bench/run-bench.sh.

#include "app/windowset.h"
#include "bench/benchoptions.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/label.h"
#include "platform/spinedit.h"
#include "platform/timer.h"
#include "platform/x11desktop.h"
#include "trainer/trainerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QTest>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Summary {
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
    return {rank(0.5), rank(0.99), values.back()};
}

const char *verdict(bool met)
{
    return met ? "ok" : "MISSED";
}

void printLine(const char *name, const Summary &s, const char *target, bool met)
{
    std::printf("  %-20s median %7.3f  p99 %7.3f  max %7.3f ms   target %s: %s\n", name, s.median, s.p99, s.max, target, verdict(met));
}

// Peak and current resident memory of a process, in KiB, from /proc.
struct Memory {
    long peakKiB = -1;
    long currentKiB = -1;
};

Memory memoryOf(pid_t pid)
{
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            memory.peakKiB = std::atol(line.c_str() + 6);
        else if (line.starts_with("VmRSS:"))
            memory.currentKiB = std::atol(line.c_str() + 6);
    }
    return memory;
}

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "trainer_bench: %s\n", message);
    std::exit(EXIT_FAILURE);
}

// Opens a connection of our own to the X server and returns it with the code
// of the DAMAGE extension's notify event.
std::pair<xcb_connection_t *, uint8_t> connectWithDamage()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X server");
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    return {connection, uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY)};
}

// Records, on a thread of its own, when the X server draws into one window:
// the moments at which a new picture reached the screen.
class ScreenWatcher {
public:
    explicit ScreenWatcher(xcb_window_t window)
    {
        std::tie(m_connection, m_damageEvent) = connectWithDamage();
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_connection);
        m_thread = std::thread([this] { watch(); });
    }

    ~ScreenWatcher()
    {
        m_stop = true;
        m_thread.join();
        xcb_disconnect(m_connection);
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
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!m_stop) {
            if (poll(&fd, 1, 20) <= 0)
                continue;
            const double at = nowMs();
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == m_damageEvent) {
                    const std::lock_guard lock(m_mutex);
                    m_drawings.push_back(at);
                }
                free(event);
            }
        }
    }

    xcb_connection_t *m_connection;
    uint8_t m_damageEvent;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<double> m_drawings;
};

// Spawns the real program and watches it from a separate X connection. The
// first frame is the first DAMAGE event on a top-level window whose
// _NET_WM_PID is the child's: the program's windows have no background of
// their own, so the first drawing into them is the program's first picture.
class LaunchProbe {
public:
    struct Result {
        double firstFrameMs = -1;
        xcb_rectangle_t firstArea{};
        int framesWhileRunning = 0;
        Memory memory;
        int exitStatus = -1;
    };

    LaunchProbe()
    {
        std::tie(m_connection, m_damageEvent) = connectWithDamage();
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_spaceKey = keycodeOf(' ');
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
        m_pidAtom = atom("_NET_WM_PID");
    }

    ~LaunchProbe() { xcb_disconnect(m_connection); }

    // Starts the program, waits for its first frame, presses "Старт" with
    // the Space key (the button has the focus at start), lets the cycle run
    // for `runMs`, reads the memory figures and closes the window.
    Result run(const char *program, int runMs)
    {
        Result result;
        xcb_flush(m_connection);
        char *argv[] = {const_cast<char *>(program), nullptr};
        pid_t pid = 0;
        const double start = nowMs();
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
            fail("cannot start the program");

        xcb_window_t window = XCB_NONE;
        while (window == XCB_NONE) {
            const auto damaged = nextDamage(pid, start + 10000);
            if (!damaged) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                fail("the program showed no window within 10 s");
            }
            window = damaged->drawable;
            result.firstFrameMs = damaged->at - start;
            result.firstArea = damaged->area;
        }

        pressKey(window, m_spaceKey);
        // Repaints close together belong to one frame.
        double lastDamage = 0;
        const double runUntil = nowMs() + runMs;
        while (const auto damaged = nextDamage(pid, runUntil)) {
            if (damaged->at - lastDamage > 5)
                ++result.framesWhileRunning;
            lastDamage = damaged->at;
        }
        result.memory = memoryOf(pid);
        result.exitStatus = close(pid, window);
        return result;
    }

private:
    struct Damage {
        xcb_window_t drawable;
        xcb_rectangle_t area;
        double at;
    };

    xcb_atom_t atom(const char *name) { return X11Desktop::atom(m_connection, name); }

    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *reply =
            xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
        if (!reply)
            fail("cannot read the keyboard mapping");
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i) {
            if (keysyms[i * reply->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
        }
        free(reply);
        if (!found)
            fail("the keyboard has no Space key");
        return found;
    }

    pid_t pidOf(xcb_window_t window)
    {
        if (const auto known = m_pids.find(window); known != m_pids.end())
            return known->second;
        pid_t pid = 0;
        if (xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr)) {
            if (xcb_get_property_value_length(reply) == 4)
                pid = pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(reply)));
            free(reply);
        }
        // The property is set before the window is mapped, so once the
        // window is drawn into, a missing one means another client's window.
        m_pids[window] = pid;
        return pid;
    }

    // Returns the next drawing into a window of `pid`, or nothing once
    // `deadline` (on the nowMs() clock) has passed. Every new top-level
    // window gets a damage object as soon as it is created, long before any
    // client can draw into it.
    std::optional<Damage> nextDamage(pid_t pid, double deadline)
    {
        for (;;) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                const double left = deadline - nowMs();
                if (left <= 0)
                    return std::nullopt;
                pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
                poll(&fd, 1, int(std::ceil(left)));
                continue;
            }
            const double at = nowMs();
            std::optional<Damage> result;
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                // A window id can come back for a new window.
                m_pids.erase(created->window);
                if (created->parent == m_root && !created->override_redirect)
                    xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(m_connection);
            } else if (type == m_damageEvent) {
                const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (pidOf(damage->drawable) == pid)
                    result = Damage{damage->drawable, damage->area, at};
            }
            // Errors (a damage object on an input-only window) and other
            // events do not concern the measurement.
            free(event);
            if (result)
                return result;
        }
    }

    void pressKey(xcb_window_t window, xcb_keycode_t key)
    {
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = key;
            event.time = XCB_CURRENT_TIME;
            event.root = m_root;
            event.event = window;
            event.child = XCB_NONE;
            event.same_screen = 1;
            xcb_send_event(m_connection, 0, window, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&event));
        }
        xcb_flush(m_connection);
    }

    // Asks the window to close as the title-bar button does, and returns the
    // program's exit status (or -1 if it had to be killed).
    int close(pid_t pid, xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
    xcb_keycode_t m_spaceKey = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    std::map<xcb_window_t, pid_t> m_pids;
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
            const bool handled = QApplication::notify(receiver, event);
            m_inTick = false;
            m_ticks.back().end = nowMs();
            if (m_ticks.size() == m_wanted)
                m_loop->quit();
            return handled;
        }
        if (m_inTick && event->type() == QEvent::Paint) {
            Tick &tick = m_ticks.back();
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

void benchStartUp(int launches, int runMs)
{
    std::printf("Start-up of %s, %d launches, each running the cycle for %d ms\n", MAYATNITSA_EXECUTABLE, launches, runMs);
    LaunchProbe probe;
    std::vector<double> firstFrames;
    long peakKiB = 0;
    for (int i = 0; i < launches; ++i) {
        const LaunchProbe::Result r = probe.run(MAYATNITSA_EXECUTABLE, runMs);
        std::printf("  launch %d: first frame %7.1f ms (%dx%d drawn), %d frames while running, VmHWM %ld KiB, VmRSS %ld KiB, exit status %d\n", i + 1,
                    r.firstFrameMs, r.firstArea.width, r.firstArea.height, r.framesWhileRunning, r.memory.peakKiB, r.memory.currentKiB, r.exitStatus);
        firstFrames.push_back(r.firstFrameMs);
        peakKiB = std::max(peakKiB, r.memory.peakKiB);
    }
    const Summary s = summarize(firstFrames);
    printLine("first frame", s, "median <= 100 ms", s.median <= 100);
    std::printf("  %-20s %.1f MiB (largest VmHWM of the program)   target <= 35 MiB: %s\n", "peak RSS", double(peakKiB) / 1024, verdict(peakKiB <= 35 * 1024));
}

void benchCycle(TrainerWindow *trainer, CycleRecorder &recorder, ScreenWatcher &screen, int tempo, int periods)
{
    QEventLoop loop;
    trainer->tempoField->setValue(tempo);
    double started = 0;
    const QMetaObject::Connection startedAt = QObject::connect(trainer->startStopButton, &Button::clicked, [&started] { started = nowMs(); });
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    QObject::disconnect(startedAt);
    screen.takeDrawings();
    const std::vector<CycleRecorder::Tick> ticks = recorder.record(trainer->cycleTimer, trainer->smallDisplay, trainer->largeDisplay, std::size_t(periods) + 1, loop);
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    QTest::qWait(50); // lets the watcher see the last tick's drawing
    const std::vector<double> drawings = screen.takeDrawings();

    // The small phase on the screen runs from the first drawing of a tick
    // (the small display) to the first one at least T div 2 later (the large
    // display). Between the paint events of the small and the large display
    // it is shorter by the cost of painting and sending the large picture.
    const double half = tempo / 2;
    std::vector<double> periodError, screenError, paintError, overhead;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        if (k > 0)
            periodError.push_back(std::abs(ticks[k].start - ticks[k - 1].start - tempo));
        const auto small = std::lower_bound(drawings.begin(), drawings.end(), ticks[k].start);
        if (small != drawings.end()) {
            const auto large = std::lower_bound(small, drawings.end(), *small + half);
            if (large != drawings.end() && *large < ticks[k].end + half)
                screenError.push_back(std::abs(*large - *small - half));
        }
        if (ticks[k].smallPaint >= 0 && ticks[k].largePaint >= 0)
            paintError.push_back(std::abs(ticks[k].largePaint - ticks[k].smallPaint - half));
        overhead.push_back(ticks[k].end - ticks[k].start - half);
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

    std::printf("Tempo %d ms, %d periods\n", tempo, periods);
    std::printf("  %-20s %9.3f ms (%+.3f ms from the tempo)\n", "first-tick delay", ticks.front().start - started, offGrid(0));
    const Summary period = summarize(periodError);
    printLine("period error", period, "median <= 1, p99 <= 2", period.median <= 1 && period.p99 <= 2);
    const Summary phase = summarize(screenError);
    printLine("small-phase error", phase, "median <= 1, p99 <= 2", phase.median <= 1 && phase.p99 <= 2);
    if (screenError.size() != ticks.size())
        std::printf("  (both displays reached the screen in only %zu of %zu ticks)\n", screenError.size(), ticks.size());
    const Summary paintPhase = summarize(paintError);
    std::printf("  %-20s median %7.3f  p99 %7.3f  max %7.3f ms   (from the paint of the small display to that of the large one)\n", "  paint to paint",
                paintPhase.median, paintPhase.p99, paintPhase.max);
    std::printf("  %-20s fitted %+.3f ms at the first tick, %+.3f ms at the last, drift %+.3f ms   target |drift| <= 1 ms: %s\n", "off the grid", firstPhase,
                lastPhase, drift, verdict(std::abs(drift) <= 1));
    const Summary tickCost = summarize(overhead);
    std::printf("  %-20s median %7.3f  p99 %7.3f  max %7.3f ms   (tick length minus T div 2: the swaps and both repaints)\n", "tick overhead", tickCost.median,
                tickCost.p99, tickCost.max);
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
    std::printf("Synchronous repaint of the trainer window (repaintNow()), %d of each\n", count);
    const Summary s = summarize(small);
    printLine("small display shown", s, "median <= 3, p99 <= 8", s.median <= 3 && s.p99 <= 8);
    const Summary l = summarize(large);
    printLine("large display shown", l, "median <= 3, p99 <= 8", l.median <= 3 && l.p99 <= 8);
}

} // namespace

int main(int argc, char *argv[])
{
    CycleRecorder recorder(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the trainer window's cycle, repaints and start-up."));
    parser.addHelpOption();
    const QCommandLineOption periodsOption(QStringLiteral("periods"), QStringLiteral("Periods per tempo (default 50, 20 at 5000 ms)."), QStringLiteral("n"));
    const QCommandLineOption tempiOption(QStringLiteral("tempi"), QStringLiteral("Comma-separated tempi in ms."), QStringLiteral("list"),
                                         QStringLiteral("101,1000,5000"));
    const QCommandLineOption launchesOption(QStringLiteral("launches"), QStringLiteral("Start-ups of the program."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption repaintsOption(QStringLiteral("repaints"), QStringLiteral("Repaints of each kind."), QStringLiteral("n"), QStringLiteral("200"));
    parser.addOptions({periodsOption, tempiOption, launchesOption, repaintsOption});
    parser.process(recorder);

    // The program is measured first, while this process has no window that
    // could cover it.
    benchStartUp(positiveOption(parser, launchesOption), 3700);

    Application application;
    TrainerWindow *const trainer = createWindowSet(application).trainer;
    trainer->show();
    if (!QTest::qWaitForWindowExposed(trainer)) {
        std::fprintf(stderr, "trainer_bench: the trainer window was not shown\n");
        return EXIT_FAILURE;
    }
    ScreenWatcher screen(xcb_window_t(trainer->winId()));
    for (const QString &item : parser.value(tempiOption).split(QLatin1Char(','))) {
        const int tempo = item.toInt();
        if (tempo < 100 || tempo > 60000) {
            std::fprintf(stderr, "trainer_bench: tempo %s is outside 100 ... 60000\n", qPrintable(item));
            return EXIT_FAILURE;
        }
        const int periods = parser.isSet(periodsOption) ? positiveOption(parser, periodsOption) : tempo >= 5000 ? 20 : 50;
        benchCycle(trainer, recorder, screen, tempo, periods);
        std::fflush(stdout);
    }
    benchRepaints(trainer, positiveOption(parser, repaintsOption));
    std::printf("This process (window set and records): VmHWM %.1f MiB\n", double(memoryOf(getpid()).peakKiB) / 1024);
    return EXIT_SUCCESS;
}
