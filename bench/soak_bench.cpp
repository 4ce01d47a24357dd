// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// A soak of the trainer window, on X11 or on Wayland, whichever the session
// gives: the exercise cycle runs at a tempo of 100 ms for a given time while
// the about and help windows are shown and closed again and again, as a user
// would do it: rounds alternate between their "ОК" buttons and closing them
// as the window system's close button does (on X11 the window manager's
// WM_DELETE_WINDOW message, sent over an X connection of our own; on
// Wayland the compositor's close request, which Qt hands to the window as
// close()). In Qt 6 both ways end in closing the window's QWindow, which
// destroys its native window, and the next showing creates a new one; the
// soak counts how many showings did, so that it is known what was
// exercised. It prints what the process holds at the start, after a warm-up
// and at the end:
//
// - resident memory (VmRSS in /proc/self/status),
// - the heap in use (what malloc has handed out and not had back), which
//   shows a leak of a few bytes a tick that resident memory would hide; on
//   Wayland every repaint of a tick makes a round trip to the compositor,
//   and a round trip that leaks its event queue adds over a hundred bytes a
//   tick,
// - open file descriptors (the entries of /proc/self/fd),
// - on X11, the X resources of the program's X client (windows, pixmaps,
//   graphics contexts, ...), counted by the X server through its X-Resource
//   extension.
//
// The warm-up lets every window be shown once and every cache fill; the heap
// fills for about a minute (a few dozen bytes a tick over the first half
// minute, a few bytes a tick after a minute). From the end of the warm-up to
// the end of the run, resident memory may grow by at most 1 MiB, on Wayland
// the heap in use by at most 48 bytes a tick, and descriptors and X
// resources not at all. On X11 a round trip allocates nothing, and the heap
// is printed without a target: the X server's count watches what a tick
// could leak there. The program exits with status 1 if any figure misses its target or
// the cycle or the windows did not work.
//
// The figures go to standard output as JSON lines, the account of them to
// standard error.
//
// Usage: soak_bench [--seconds N] [--warm-up N]   (10 minutes by default)
// It needs a display: tests/with-desktop.sh gives it a private X server,
// tests/wayland_session.sh a private Wayland compositor, and
// bench/run-bench.sh runs it on both.

#include "app/programsettings.h"
#include "app/windowset.h"
#include "bench/benchoptions.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/controls/button.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/application.h"
#include "tests/support/processfigures.h"
#include "tests/support/xclient.h"
#include "trainer/trainerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using testsupport::XClient;

namespace {

constexpr int Tempo = 100;
// The about and help windows change every step: a round shows the about
// window, then the help window, hides the about window, then the help window.
constexpr int StepMilliseconds = 1500;
constexpr int StepsPerRound = 4;
constexpr int RoundMilliseconds = StepMilliseconds * StepsPerRound;
constexpr long AllowedResidentGrowthKiB = 1024;
constexpr long AllowedHeapGrowthPerTick = 48;

const std::string ResidentMemory = "resident memory (KiB)";
const std::string HeapInUse = "heap in use (bytes)";
const std::string OpenDescriptors = "open descriptors";

// What the process holds at one moment, by figure, and the ticks so far.
struct Snapshot {
    std::string when;
    long ticks = 0;
    std::map<std::string, long> figures;
};

// Drives the window set: starts the cycle, then every step clicks the next
// button of the round, and at the end of each round takes a snapshot when
// one is due. It stops the cycle and presses "Выход" after the last round.
// `xServer` is the X connection of the soak on X11, null on Wayland.
class Soak : public QObject {
public:
    Soak(const WindowSet &windows, XClient *xServer, int rounds, int warmUpRounds)
        : m_windows(windows)
        , m_xServer(xServer)
        , m_rounds(rounds)
        , m_warmUpRounds(warmUpRounds)
    {
        connect(m_windows.trainer->cycleTimer, &Timer::fired, this, [this] { ++m_ticks; });
        connect(&m_stepTimer, &QTimer::timeout, this, &Soak::step);
    }

    void start()
    {
        takeSnapshot("start");
        m_windows.trainer->tempoField->setValue(Tempo);
        QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
        if (m_windows.trainer->startStopButton->text() != QStringLiteral("Финиш"))
            fail("the cycle did not start");
        m_clock.start();
        m_stepTimer.start(StepMilliseconds);
    }

    const std::vector<Snapshot> &snapshots() const { return m_snapshots; }
    long ticks() const { return m_ticks; }
    double elapsedSeconds() const { return double(m_elapsedMilliseconds) / 1000; }
    int windowFaults() const { return m_windowFaults; }
    int showings() const { return m_showings; }
    int newNativeWindows() const { return m_newNativeWindows; }

private:
    void step()
    {
        // A round ends one step after its last window was hidden, which gives
        // the event loop time to finish what hiding it started. Snapshots are
        // taken then, with both windows hidden, so that a native window or a
        // picture that was not freed shows up as growth.
        if (m_step > 0 && m_step % StepsPerRound == 0) {
            const int finished = m_step / StepsPerRound;
            if (finished == m_warmUpRounds || finished == m_rounds)
                takeSnapshot("after " + std::to_string(m_clock.elapsed() / 1000) + " s");
            if (finished == m_rounds) {
                finish();
                return;
            }
        }
        // Every other round closes the windows as the window system's close
        // button does instead of with their "ОК" buttons.
        const bool byCloseButton = (m_step / StepsPerRound) % 2 == 1;
        switch (m_step % StepsPerRound) {
        case 0:
            QTest::mouseClick(m_windows.trainer->aboutButton, Qt::LeftButton);
            expectVisible(m_windows.about, true);
            break;
        case 1:
            QTest::mouseClick(m_windows.trainer->helpButton, Qt::LeftButton);
            expectVisible(m_windows.help, true);
            break;
        case 2:
            hide(m_windows.about, m_windows.about->okButton, byCloseButton);
            break;
        case 3:
            hide(m_windows.help, m_windows.help->okButton, byCloseButton);
            break;
        }
        ++m_step;
    }

    void hide(Form *window, Button *ok, bool byCloseButton)
    {
        if (!byCloseButton) {
            QTest::mouseClick(ok, Qt::LeftButton);
            expectVisible(window, false);
        } else if (m_xServer) {
            m_xServer->closeWindow(xcb_window_t(window->winId()));
            // The message arrives through the event loop like any other.
            if (!QTest::qWaitFor([window] { return !window->isVisible(); }, 1000))
                ++m_windowFaults;
        } else {
            window->close();
            expectVisible(window, false);
        }
    }

    void expectVisible(Form *window, bool visible)
    {
        if (window->isVisible() != visible) {
            ++m_windowFaults;
            return;
        }
        if (!visible)
            return;
        ++m_showings;
        const WId id = window->winId();
        if (std::exchange(m_lastNativeWindow[window], id) != id)
            ++m_newNativeWindows;
    }

    void takeSnapshot(const std::string &when)
    {
        Snapshot snapshot{when, m_ticks, {}};
        if (m_xServer) {
            // Every request the program has made must have reached the server
            // before its resources are counted over the other connection.
            Desktop::current().sync(m_windows.trainer, {});
            const auto resources = m_xServer->resourcesOfClientOf(xcb_window_t(m_windows.trainer->winId()));
            if (resources.empty())
                fail("the X server did not count the program's resources: it lacks the X-Resource extension");
            for (const auto &[kind, count] : resources)
                snapshot.figures["X " + kind] = count;
        }
        snapshot.figures[ResidentMemory] = testsupport::ownMemory().residentKiB;
        snapshot.figures[HeapInUse] = testsupport::heapInUseBytes();
        snapshot.figures[OpenDescriptors] = testsupport::openDescriptors();
        long xTotal = 0;
        for (const auto &[name, count] : snapshot.figures) {
            if (name.starts_with("X ") && name != "X pixmap bytes")
                xTotal += count;
        }
        std::fprintf(stderr, "  %-12s resident %ld KiB, heap %ld bytes, %ld descriptors", when.c_str(), snapshot.figures[ResidentMemory],
                     snapshot.figures[HeapInUse], snapshot.figures[OpenDescriptors]);
        if (m_xServer)
            std::fprintf(stderr, ", %ld X resources", xTotal);
        std::fprintf(stderr, "\n");
        m_snapshots.push_back(std::move(snapshot));
    }

    void finish()
    {
        m_stepTimer.stop();
        m_elapsedMilliseconds = m_clock.elapsed();
        QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
        QTest::mouseClick(m_windows.trainer->exitButton, Qt::LeftButton);
    }

    const WindowSet m_windows;
    XClient *const m_xServer;
    const int m_rounds;
    const int m_warmUpRounds;
    QTimer m_stepTimer;
    QElapsedTimer m_clock;
    qint64 m_elapsedMilliseconds = 0;
    int m_step = 0;
    long m_ticks = 0;
    int m_windowFaults = 0;
    int m_showings = 0;
    int m_newNativeWindows = 0;
    std::map<Form *, WId> m_lastNativeWindow;
    std::vector<Snapshot> m_snapshots;
};

// A figure's name as a word of the figures' JSON: "open descriptors" as
// open_descriptors_growth, "resident memory (KiB)" as resident_memory_growth.
std::string growthId(const std::string &name)
{
    std::string id;
    for (const char c : name.substr(0, name.find(" ("))) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            id += char(std::tolower(static_cast<unsigned char>(c)));
        else if (!id.empty() && id.back() != '_')
            id += '_';
    }
    return id + "_growth";
}

// The unit of a figure, from its name.
const char *unitOf(const std::string &name)
{
    if (name == ResidentMemory)
        return "KiB";
    if (name == HeapInUse || name == "X pixmap bytes")
        return "bytes";
    return "count";
}

// Prints each figure at the three snapshots with its growth since the end of
// the warm-up and its verdict, and reports the growth in the session
// `session`; returns whether all met their targets.
bool report(const std::vector<Snapshot> &snapshots, bool heapHasTarget, const std::string &session)
{
    const Snapshot &start = snapshots.at(0);
    const Snapshot &warm = snapshots.at(1);
    const Snapshot &end = snapshots.at(2);
    const long ticksMeasured = end.ticks - warm.ticks;
    std::vector<std::string> names;
    for (const Snapshot &snapshot : snapshots) {
        for (const auto &[name, value] : snapshot.figures) {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    const auto valueAt = [](const Snapshot &snapshot, const std::string &name) {
        const auto found = snapshot.figures.find(name);
        return found == snapshot.figures.end() ? 0L : found->second;
    };
    std::fprintf(stderr, "  %-22s %12s %12s %12s %10s   target\n", "figure", start.when.c_str(), warm.when.c_str(), end.when.c_str(), "growth");
    bool allMet = true;
    for (const std::string &name : names) {
        const long growth = valueAt(end, name) - valueAt(warm, name);
        if (name == HeapInUse && !heapHasTarget) {
            std::fprintf(stderr, "  %-22s %12ld %12ld %12ld %+10ld   no target on X11\n", name.c_str(), valueAt(start, name), valueAt(warm, name),
                         valueAt(end, name), growth);
            reportFigure(growthId(name), double(growth), unitOf(name), reference("held on Wayland only"), session);
            continue;
        }
        const long allowed = name == ResidentMemory ? AllowedResidentGrowthKiB : name == HeapInUse ? AllowedHeapGrowthPerTick * ticksMeasured : 0;
        const bool met = growth <= allowed;
        allMet = allMet && met;
        reportFigure(growthId(name), double(growth), unitOf(name), atMost(double(allowed)), session);
        std::fprintf(stderr, "  %-22s %12ld %12ld %12ld %+10ld   growth <= %ld: %s\n", name.c_str(), valueAt(start, name), valueAt(warm, name),
                     valueAt(end, name), growth, allowed, met ? "PASS" : "FAIL");
    }
    std::fprintf(stderr, "  %-22s %.1f bytes a tick over %ld ticks\n", "heap growth",
                 ticksMeasured > 0 ? double(valueAt(end, HeapInUse) - valueAt(warm, HeapInUse)) / double(ticksMeasured) : 0.0, ticksMeasured);
    return allMet;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qtApplication(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the trainer's cycle at tempo 100 while showing and hiding the other windows, and checks that "
                                                    "memory, descriptors and X resources stop growing after the warm-up."));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Length of the run (default 600)."), QStringLiteral("n"),
                                           QStringLiteral("600"));
    const QCommandLineOption warmUpOption(QStringLiteral("warm-up"),
                                          QStringLiteral("Seconds before the growth is measured (default half the run, at most 60)."), QStringLiteral("n"));
    parser.addOptions({secondsOption, warmUpOption});
    parser.process(qtApplication);
    const int seconds = positiveOption(parser, secondsOption);
    const int warmUpSeconds = parser.isSet(warmUpOption) ? positiveOption(parser, warmUpOption) : std::clamp(seconds / 2, 1, 60);
    // Snapshots are taken at the ends of rounds, when both windows are hidden.
    const int rounds = std::max(2, (seconds * 1000 + RoundMilliseconds / 2) / RoundMilliseconds);
    const int warmUpRounds = std::clamp((warmUpSeconds * 1000 + RoundMilliseconds - 1) / RoundMilliseconds, 1, rounds - 1);

    // On X11 a connection of the soak's own, opened before the first count,
    // so that it adds the same descriptor to every count of descriptors.
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!onX11 && QGuiApplication::platformName() != QLatin1String("wayland"))
        fail("runs on X11 or Wayland only");
    std::unique_ptr<XClient> xServer;
    if (onX11) {
        xServer = std::make_unique<XClient>();
        if (!xServer->isConnected())
            fail("cannot connect to the X server");
    }
    Application application;
    applyProgramSettings();
    const WindowSet windows = createWindowSet(application);
    windows.trainer->show();
    if (!QTest::qWaitForWindowExposed(windows.trainer))
        fail("the trainer window was not shown");

    std::fprintf(stderr, "Soak on %s: the cycle at tempo %d ms for %d s; the about and help windows shown and closed every %.1f s\n", onX11 ? "X11" : "Wayland",
                 Tempo, rounds * RoundMilliseconds / 1000, StepMilliseconds / 1000.0);
    Soak soak(windows, xServer.get(), rounds, warmUpRounds);
    soak.start();
    application.run();

    if (soak.snapshots().size() != 3)
        fail("the soak ended early");
    const std::string session = onX11 ? "X11" : "Wayland";
    const bool figuresMet = report(soak.snapshots(), !onX11, session);
    const long expectedTicks = long(soak.elapsedSeconds() * 1000 / Tempo);
    // Ticks come late while the machine is busy, but a cycle that stalled
    // would keep nothing in use and pass the figures above for nothing.
    const bool cycleRan = soak.ticks() >= expectedTicks / 2;
    std::fprintf(stderr, "  %-22s %ld in %.1f s (%ld due)   target at least half: %s\n", "ticks", soak.ticks(), soak.elapsedSeconds(), expectedTicks,
                 cycleRan ? "PASS" : "FAIL");
    std::fprintf(stderr, "  %-22s %d   target 0: %s\n", "window not shown/hidden", soak.windowFaults(), soak.windowFaults() == 0 ? "PASS" : "FAIL");
    std::fprintf(stderr, "  %-22s %d of %d showings\n", "new native window", soak.newNativeWindows(), soak.showings());
    reportFigure("ticks", double(soak.ticks()), "ticks", atLeast(double(expectedTicks / 2)), session);
    reportFigure("window_faults", soak.windowFaults(), "count", atMost(0), session);
    reportFigure("new_native_windows", soak.newNativeWindows(), "count", reference("shows that the closes destroyed the windows"), session);
    const bool passed = figuresMet && cycleRan && soak.windowFaults() == 0;
    std::fprintf(stderr, "Soak %s\n", passed ? "PASS" : "FAIL");
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
