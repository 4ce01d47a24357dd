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
// in turn exposes both to the same drift, so the ratio of their medians
// measured in one run is the figure.

#include "bench/benchoptions.h"
#include "platform/x11desktop.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

// Resident memory of a process, in KiB, from /proc: in all, its private
// (anonymous) part, the part mapped from files (libraries, fonts) and shared
// memory (the window's backing store), and the peak so far.
struct Memory {
    long residentKiB = -1;
    long anonymousKiB = -1;
    long fileKiB = -1;
    long sharedKiB = -1;
    long peakKiB = -1;
};

Memory memoryOf(pid_t pid)
{
    Memory memory;
    const std::pair<const char *, long Memory::*> fields[] = {
        {"VmRSS:", &Memory::residentKiB}, {"RssAnon:", &Memory::anonymousKiB}, {"RssFile:", &Memory::fileKiB},
        {"RssShmem:", &Memory::sharedKiB}, {"VmHWM:", &Memory::peakKiB},
    };
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        for (const auto &[name, field] : fields) {
            if (line.starts_with(name))
                memory.*field = std::atol(line.c_str() + std::char_traits<char>::length(name));
        }
    }
    return memory;
}

double mib(long kib)
{
    return double(kib) / 1024;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Spawns a program and watches its windows over a connection of its own.
class LaunchWatcher {
public:
    struct Launch {
        double firstMapMs = -1;
        double firstFrameMs = -1;
        Memory settled;
        long peakWithCycleKiB = -1;
        int exitStatus = -1;
    };

    LaunchWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server");
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        m_damageEvent = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = X11Desktop::atom(m_connection, "_NET_WM_PID");
        m_protocols = X11Desktop::atom(m_connection, "WM_PROTOCOLS");
        m_deleteWindow = X11Desktop::atom(m_connection, "WM_DELETE_WINDOW");
        m_spaceKey = keycodeOf(' ');
    }

    ~LaunchWatcher() { xcb_disconnect(m_connection); }
    LaunchWatcher(const LaunchWatcher &) = delete;
    LaunchWatcher &operator=(const LaunchWatcher &) = delete;

    // Starts `program`, times its first map and first frame, reads its memory
    // `settleMs` after the first map, and closes its window as the title-bar
    // button does. With `cycleMs` above 0 it first presses Space (the start
    // button has the focus) and reads the peak memory after that long.
    Launch run(const char *program, int settleMs, int cycleMs)
    {
        Launch launch;
        m_candidates.clear();
        xcb_flush(m_connection);
        char *argv[] = {const_cast<char *>(program), nullptr};
        pid_t pid = 0;
        const double start = nowMs();
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
            fail(std::string("cannot start ") + program);
        m_pid = pid;

        const double giveUp = start + 10000;
        while (launch.firstMapMs < 0 || launch.firstFrameMs < 0) {
            xcb_generic_event_t *event = nextEvent(giveUp);
            if (!event) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                fail(std::string(program) + " showed no window within 10 s");
            }
            const double at = nowMs();
            const Seen seen = look(event);
            free(event);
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
            pressSpace();
            idleUntil(nowMs() + cycleMs);
            launch.peakWithCycleKiB = memoryOf(pid).peakKiB;
        }
        launch.exitStatus = close(pid);
        return launch;
    }

private:
    struct Seen {
        xcb_window_t mapped = XCB_NONE; // a window of the child became viewable
        bool drawn = false;             // the child drew into one of its windows
    };

    // The next event, or null once `deadline` (on the nowMs() clock) passed.
    xcb_generic_event_t *nextEvent(double deadline)
    {
        for (;;) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
                return event;
            if (xcb_connection_has_error(m_connection))
                fail("lost the connection to the X server");
            const double left = deadline - nowMs();
            if (left <= 0)
                return nullptr;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, int(std::ceil(left)));
        }
    }

    // Handles events without timing them until `deadline`.
    void idleUntil(double deadline)
    {
        while (xcb_generic_event_t *event = nextEvent(deadline)) {
            look(event);
            free(event);
        }
    }

    Seen look(xcb_generic_event_t *event)
    {
        Seen seen;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == m_root && !created->override_redirect) {
                // Watched from its creation on, long before its client can
                // map it or draw into it. A window id may come back for a
                // new window, so what was known of the id is forgotten.
                m_pids.erase(created->window);
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(m_connection, created->window, XCB_CW_EVENT_MASK, &mask);
                xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(m_connection);
                m_candidates.push_back(created->window);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            // The window manager maps the client inside its frame and then
            // the frame; the client is on the screen once both are mapped.
            for (const xcb_window_t window : m_candidates) {
                if (pidOf(window) == m_pid && isViewable(window)) {
                    seen.mapped = window;
                    break;
                }
            }
        } else if (type == m_damageEvent) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            seen.drawn = pidOf(damage->drawable) == m_pid;
        }
        // Errors (a window gone before it could be watched) and other events
        // do not concern the measurement.
        return seen;
    }

    pid_t pidOf(xcb_window_t window)
    {
        if (const auto known = m_pids.find(window); known != m_pids.end() && known->second != 0)
            return known->second;
        pid_t pid = 0;
        if (xcb_get_property_reply_t *reply =
                xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr)) {
            if (xcb_get_property_value_length(reply) == 4)
                pid = pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(reply)));
            free(reply);
        }
        m_pids[window] = pid;
        return pid;
    }

    bool isViewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return viewable;
    }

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

    void pressSpace()
    {
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = m_spaceKey;
            event.time = XCB_CURRENT_TIME;
            event.root = m_root;
            event.event = m_window;
            event.same_screen = 1;
            xcb_send_event(m_connection, 0, m_window, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&event));
        }
        xcb_flush(m_connection);
    }

    // Asks the window to close as its title-bar button does, and returns the
    // exit status (-1 if the process had to be killed).
    int close(pid_t pid)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_window;
        event.type = m_protocols;
        event.data.data32[0] = m_deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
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

    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
    xcb_keycode_t m_spaceKey = 0;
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
    std::printf("  %-12s %2d: first map %6.1f ms, first frame %6.1f ms, resident %5.1f MiB (anonymous %4.1f, files %4.1f, shared %4.1f)", subject.name,
                number, l.firstMapMs, l.firstFrameMs, mib(l.settled.residentKiB), mib(l.settled.anonymousKiB), mib(l.settled.fileKiB),
                mib(l.settled.sharedKiB));
    if (l.peakWithCycleKiB >= 0)
        std::printf(", peak with the cycle %4.1f MiB", mib(l.peakWithCycleKiB));
    std::printf(", exit status %d\n", l.exitStatus);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Launches the program and a bare Qt window in turn and compares their start-up time and memory."));
    parser.addHelpOption();
    const QCommandLineOption launchesOption(QStringLiteral("launches"), QStringLiteral("Measured launches of each (default 10)."), QStringLiteral("n"),
                                            QStringLiteral("10"));
    const QCommandLineOption settleOption(QStringLiteral("settle"), QStringLiteral("Milliseconds from the first map to the memory reading (default 2000)."),
                                          QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption cycleOption(QStringLiteral("cycle"), QStringLiteral("Milliseconds the program's cycle runs before its peak memory is read "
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
    std::printf("Start-up beside a bare Qt window: %d launches of each in turn, after one unmeasured launch of each\n", launches);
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
        const char *unit;
        double (*of)(const LaunchWatcher::Launch &);
        double allowedRatio; // 0: no target
    };
    const Figure figures[] = {
        {"first map", "ms", [](const LaunchWatcher::Launch &l) { return l.firstMapMs; }, 1.05},
        {"first frame", "ms", [](const LaunchWatcher::Launch &l) { return l.firstFrameMs; }, 0},
        {"resident", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.residentKiB); }, 1.05},
        {"  anonymous", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.anonymousKiB); }, 0},
        {"  files", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.fileKiB); }, 0},
        {"  shared", "MiB", [](const LaunchWatcher::Launch &l) { return mib(l.settled.sharedKiB); }, 0},
    };
    // Beside the ratio of the medians, the median of the ratios of the
    // launches made one after the other, which a slow drift of the machine's
    // speed during the run does not move.
    std::printf("Medians          %12s %12s   ratio   paired\n", program.name, floor.name);
    for (const Figure &figure : figures) {
        const std::vector<double> ours = program.figures(figure.of);
        const std::vector<double> bare = floor.figures(figure.of);
        std::vector<double> pairs;
        for (std::size_t i = 0; i < ours.size(); ++i)
            pairs.push_back(ours[i] / bare[i]);
        const double ratio = median(ours) / median(bare);
        std::printf("  %-14s %8.1f %-3s %8.1f %-3s  %6.3f  %6.3f", figure.name, median(ours), figure.unit, median(bare), figure.unit, ratio, median(pairs));
        if (figure.allowedRatio > 0)
            std::printf("   target <= %.2f: %s", figure.allowedRatio, ratio <= figure.allowedRatio ? "ok" : "MISSED");
        std::printf("\n");
    }
    long peakKiB = 0;
    bool allExited = true;
    for (const Subject *subject : {&program, &floor}) {
        for (const LaunchWatcher::Launch &launch : subject->launches) {
            peakKiB = std::max(peakKiB, launch.peakWithCycleKiB);
            allExited = allExited && launch.exitStatus == 0;
        }
    }
    std::printf("  %-14s %8.1f MiB (largest VmHWM of the program after %d ms of the cycle)   target <= 35 MiB: %s\n", "peak resident", mib(peakKiB), cycleMs,
                peakKiB <= 35 * 1024 ? "ok" : "MISSED");
    if (!allExited) {
        std::printf("  a program did not exit with status 0 when its window was closed\n");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
