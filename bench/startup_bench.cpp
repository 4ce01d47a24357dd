// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Start-up and memory of the program beside the floor of its toolkit: a bare
// Qt Widgets program with one window and one button (bare_window). The two
// are launched in turn on the same X server and watched from a separate X
// connection:
//
// - first map: from the spawn until the window manager has mapped the first
//   window of the process, frame and all, so that it is on the screen;
// - first frame: from the spawn until the first drawing into such a window
//   (DAMAGE extension), the window's first picture;
// - resident memory (VmRSS) two seconds after the first map, once start-up
//   work has settled.
//
// After that reading the program's exercise cycle runs for a few seconds and
// the peak of its resident memory (VmHWM) is read, the large display painted
// included.
//
// Absolute times drift with whatever else the machine does. Launching the two
// in turn exposes both to the same drift, so the figure judged against each
// target is the median of the ratios of the launches made one after the
// other, printed beside the ratio of the medians. Ten launches wander by
// more than a millisecond's change; the default is forty.
//
// The figures go to standard output as JSON lines, the account of each
// launch and the table of medians to standard error.

#include "bench/benchoptions.h"
#include "tests/support/processfigures.h"
#include "tests/support/xclient.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <xcb/damage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using testsupport::memoryOf;
using testsupport::ProcessMemory;
using testsupport::XClient;

namespace {

double mib(long kib)
{
    return double(kib) / 1024;
}

// Spawns a program and watches its windows over a connection of its own.
class LaunchWatcher {
public:
    struct Launch {
        double firstMapMs = -1;
        double firstFrameMs = -1;
        ProcessMemory settled;
        long peakWithCycleKiB = -1;
        int exitStatus = -1;
    };

    LaunchWatcher()
    {
        if (!m_x.isConnected())
            fail("cannot connect to the X server");
        m_x.selectEvents(m_x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }

    // Starts `program`, times its first map and first frame, reads its memory
    // `settleMs` after the first map, and closes its window as the title-bar
    // button does. With `cycleMs` above 0 it first presses Space (the start
    // button has the focus) and reads the peak memory after that long.
    Launch run(const char *program, int settleMs, int cycleMs)
    {
        Launch launch;
        m_candidates.clear();
        char *argv[] = {const_cast<char *>(program), nullptr};
        pid_t pid = 0;
        const double start = nowMs();
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
            fail(std::string("cannot start ") + program);
        m_pid = pid;

        const double giveUp = start + 10000;
        while (launch.firstMapMs < 0 || launch.firstFrameMs < 0) {
            const XClient::Event event = nextEvent(giveUp);
            if (!event) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                fail(std::string(program) + " showed no window within 10 s");
            }
            const double at = nowMs();
            const Seen seen = look(event.get());
            if (seen.mapped != XCB_NONE && launch.firstMapMs < 0) {
                launch.firstMapMs = at - start;
                m_window = seen.mapped;
            }
            if (seen.drawn && launch.firstFrameMs < 0)
                launch.firstFrameMs = at - start;
        }

        idleUntil(start + launch.firstMapMs + settleMs);
        launch.settled = memoryOf(pid);
        if (cycleMs > 0) {
            // The start button has the focus.
            m_x.pressKey(m_window, ' ');
            idleUntil(nowMs() + cycleMs);
            launch.peakWithCycleKiB = memoryOf(pid).peakKiB;
        }
        launch.exitStatus = close(pid);
        return launch;
    }

private:
    struct Seen {
        xcb_window_t mapped = XCB_NONE; // a window of the child became viewable
        bool drawn = false; // the child drew into one of its windows
    };

    // The next event, or null once `deadline` (on the nowMs() clock) passed.
    XClient::Event nextEvent(double deadline)
    {
        for (;;) {
            const double left = deadline - nowMs();
            if (left <= 0)
                return nullptr;
            if (XClient::Event event = m_x.nextEvent(int(std::ceil(left))))
                return event;
            if (!m_x.isConnected())
                fail("lost the connection to the X server");
        }
    }

    // Handles events without timing them until `deadline`.
    void idleUntil(double deadline)
    {
        while (const XClient::Event event = nextEvent(deadline))
            look(event.get());
    }

    Seen look(xcb_generic_event_t *event)
    {
        Seen seen;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == m_x.root() && !created->override_redirect) {
                // Watched from its creation on, long before its client can
                // map it or draw into it. A window id may come back for a
                // new window, so what was known of the id is forgotten.
                m_pids.erase(created->window);
                m_x.selectEvents(created->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                if (!m_x.watchDrawing(created->window, XClient::DrawingReports::FirstOnly))
                    fail("the X server has no DAMAGE extension");
                m_candidates.push_back(created->window);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            // The window manager maps the client inside its frame and then
            // the frame; the client is on the screen once both are mapped.
            for (const xcb_window_t window : m_candidates) {
                if (pidOf(window) == m_pid && m_x.isViewable(window)) {
                    seen.mapped = window;
                    break;
                }
            }
        } else if (m_x.isDrawing(event)) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            seen.drawn = pidOf(damage->drawable) == m_pid;
        }
        // Errors (a window gone before it could be watched) and other events
        // do not concern the measurement.
        return seen;
    }

    // The process of a window, as the window says; asked once per window.
    pid_t pidOf(xcb_window_t window)
    {
        if (const auto known = m_pids.find(window); known != m_pids.end() && known->second != 0)
            return known->second;
        return m_pids[window] = m_x.processOf(window);
    }

    // Asks the window to close as its title-bar button does, and returns the
    // exit status (-1 if the process had to be killed).
    int close(pid_t pid)
    {
        m_x.closeWindow(m_window);
        const double giveUp = nowMs() + 5000;
        while (nowMs() < giveUp) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            idleUntil(nowMs() + 10);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    XClient m_x;
    pid_t m_pid = 0;
    xcb_window_t m_window = XCB_NONE;
    std::vector<xcb_window_t> m_candidates;
    std::map<xcb_window_t, pid_t> m_pids;
};

struct Subject {
    const char *name;
    const char *path;
    int cycleMs;
    std::vector<LaunchWatcher::Launch> launches;

    std::vector<double> figures(double (*of)(const LaunchWatcher::Launch &)) const
    {
        std::vector<double> values;
        for (const LaunchWatcher::Launch &launch : launches)
            values.push_back(of(launch));
        return values;
    }
};

void printLaunch(const Subject &subject, int number, const LaunchWatcher::Launch &l)
{
    std::fprintf(stderr, "  %-12s %2d: first map %6.1f ms, first frame %6.1f ms, resident %5.1f MiB (anonymous %4.1f, files %4.1f, shared %4.1f)", subject.name,
                 number, l.firstMapMs, l.firstFrameMs, mib(l.settled.residentKiB), mib(l.settled.anonymousKiB), mib(l.settled.fileKiB),
                 mib(l.settled.sharedKiB));
    if (l.peakWithCycleKiB >= 0)
        std::fprintf(stderr, ", peak with the cycle %4.1f MiB", mib(l.peakWithCycleKiB));
    std::fprintf(stderr, ", exit status %d\n", l.exitStatus);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Launches the program and a bare Qt window in turn and compares their start-up time and memory."));
    parser.addHelpOption();
    const QCommandLineOption launchesOption(QStringLiteral("launches"), QStringLiteral("Measured launches of each (default 40)."), QStringLiteral("n"),
                                            QStringLiteral("40"));
    const QCommandLineOption settleOption(QStringLiteral("settle"), QStringLiteral("Milliseconds from the first map to the memory reading (default 2000)."),
                                          QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption cycleOption(QStringLiteral("cycle"),
                                         QStringLiteral("Milliseconds the program's cycle runs before its peak memory is read "
                                                        "(default 3700)."),
                                         QStringLiteral("ms"), QStringLiteral("3700"));
    parser.addOptions({launchesOption, settleOption, cycleOption});
    parser.process(application);
    const int launches = positiveOption(parser, launchesOption);
    const int settleMs = positiveOption(parser, settleOption);
    const int cycleMs = positiveOption(parser, cycleOption);

    Subject program{"mayatnitsa", MAYATNITSA_EXECUTABLE, cycleMs, {}};
    Subject floor{"bare_window", BARE_WINDOW_EXECUTABLE, 0, {}};
    LaunchWatcher watcher;
    std::fprintf(stderr, "Start-up beside a bare Qt window: %d launches of each in turn, after one unmeasured launch of each\n", launches);
    // The first launches fill the page cache and the font cache for both.
    for (Subject *subject : {&program, &floor})
        watcher.run(subject->path, settleMs, 0);
    for (int i = 1; i <= launches; ++i) {
        for (Subject *subject : {&program, &floor}) {
            subject->launches.push_back(watcher.run(subject->path, settleMs, subject->cycleMs));
            printLaunch(*subject, i, subject->launches.back());
        }
    }

    struct Figure {
        const char *name;
        const char *id;
        const char *unit;
        double (*of)(const LaunchWatcher::Launch &);
        double allowedRatio; // 0: no target
    };
    const Figure figures[] = {
        {"first map", "first_map", "ms", [](const LaunchWatcher::Launch &l) { return l.firstMapMs; }, 1.05},
        {"first frame", "first_frame", "ms", [](const LaunchWatcher::Launch &l) { return l.firstFrameMs; }, 1.05},
        {"resident", "resident", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.residentKiB); }, 1.06},
        {"  anonymous", "resident_anonymous", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.anonymousKiB); }, 0},
        {"  files", "resident_files", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.fileKiB); }, 0},
        {"  shared", "resident_shared", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.sharedKiB); }, 0},
    };
    // Beside the ratio of the medians, the median of the ratios of the
    // launches made one after the other, which a slow drift of the machine's
    // speed during the run does not move.
    std::fprintf(stderr, "Medians          %12s %12s   ratio   paired\n", program.name, floor.name);
    for (const Figure &figure : figures) {
        const std::vector<double> ours = program.figures(figure.of);
        const std::vector<double> bare = floor.figures(figure.of);
        std::vector<double> pairs;
        for (std::size_t i = 0; i < ours.size(); ++i)
            pairs.push_back(ours[i] / bare[i]);
        const double ratio = median(ours) / median(bare);
        const double paired = median(pairs);
        std::fprintf(stderr, "  %-14s %8.1f %-3s %8.1f %-3s  %6.3f  %6.3f", figure.name, median(ours), figure.unit, median(bare), figure.unit, ratio, paired);
        if (figure.allowedRatio > 0)
            std::fprintf(stderr, "   target paired <= %.2f: %s", figure.allowedRatio, verdict(paired <= figure.allowedRatio));
        std::fprintf(stderr, "\n");
        const std::string id = figure.id;
        reportFigure(id + "_median", median(ours), figure.unit, reference("one side of the paired ratio"), program.name);
        reportFigure(id + "_median", median(bare), figure.unit, reference("one side of the paired ratio"), floor.name);
        reportFigure(id + "_ratio_of_medians", ratio, "ratio", reference("beside the paired ratio, which drift moves less"));
        reportFigure(id + "_paired_ratio", paired, "ratio",
                     figure.allowedRatio > 0 ? atMost(figure.allowedRatio) : reference("a part of resident, which has the target"));
    }
    long peakKiB = 0;
    bool allExited = true;
    for (const Subject *subject : {&program, &floor}) {
        for (const LaunchWatcher::Launch &launch : subject->launches) {
            peakKiB = std::max(peakKiB, launch.peakWithCycleKiB);
            allExited = allExited && launch.exitStatus == 0;
        }
    }
    std::fprintf(stderr, "  %-14s %8.1f MiB (largest VmHWM of the program after %d ms of the cycle)   target <= 35 MiB: %s\n", "peak resident", mib(peakKiB),
                 cycleMs, peakKiB <= 35 * 1024 ? "ok" : "MISSED");
    reportFigure("peak_resident_with_cycle", mib(peakKiB), "MiB", atMost(35));
    if (!allExited) {
        std::fprintf(stderr, "  a program did not exit with status 0 when its window was closed\n");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
