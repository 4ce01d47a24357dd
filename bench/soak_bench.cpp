// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// A soak of the trainer window: the exercise cycle runs at a tempo of 100 ms
// for a given time while the about and help windows are shown and closed
// again and again, as a user would do it: rounds alternate between their "ОК"
// buttons and the title-bar close button. In Qt 6 both ways end in closing
// the window's QWindow, which destroys its X window, and the next showing
// creates a new one; the soak counts how many showings did, so that it is
// known what was exercised. It prints what the process holds at the start,
// after a warm-up and at the end:
//
// - resident memory (VmRSS in /proc/self/status),
// - open file descriptors (the entries of /proc/self/fd),
// - the X resources of the program's X client (windows, pixmaps, graphics
//   contexts, ...), counted by the X server through its X-Resource extension.
//
// The warm-up lets every window be shown once and every cache fill. From its
// end to the end of the run, resident memory may grow by at most 1 MiB and
// descriptors and X resources not at all. The program exits with status 1 if
// any figure misses its target or the cycle or the windows did not work.
//
// Usage: soak_bench [--seconds N] [--warm-up N]   (10 minutes by default)
// It needs an X server; bench/run-bench.sh and tests/with-desktop.sh give it
// a private one.

#include "app/windowset.h"
#include "bench/benchoptions.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/spinedit.h"
#include "platform/timer.h"
#include "platform/desktop.h"
#include "platform/x11desktop.h"
#include "trainer/trainerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Tempo = 100;
// The about and help windows change every step: a round shows the about
// window, then the help window, hides the about window, then the help window.
constexpr int StepMilliseconds = 1500;
constexpr int StepsPerRound = 4;
constexpr int RoundMilliseconds = StepMilliseconds * StepsPerRound;
constexpr long AllowedMemoryGrowthKiB = 1024;

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "soak_bench: %s\n", message);
    std::exit(EXIT_FAILURE);
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

long openDescriptors()
{
    long count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    // The listing includes the descriptor that reads it.
    return count - 1;
}

// Asks the X server, over a connection of its own, what the program's X
// client holds. The connection is opened once, before the first count, so it
// adds the same descriptor to every count of descriptors.
class XResources {
public:
    XResources()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server");
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_res_id);
        if (!extension || !extension->present)
            fail("the X server has no X-Resource extension");
        free(xcb_res_query_version_reply(m_connection, xcb_res_query_version(m_connection, 1, 2), nullptr));
    }
    ~XResources() { xcb_disconnect(m_connection); }
    XResources(const XResources &) = delete;
    XResources &operator=(const XResources &) = delete;

    // What the window manager sends when the title-bar close button of
    // `window` is pressed.
    void requestClose(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = X11Desktop::atom(m_connection, "WM_PROTOCOLS");
        event.data.data32[0] = X11Desktop::atom(m_connection, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    // The count of each kind of resource held by the client that created
    // `window`, by the kind's name, and the bytes its pixmaps take.
    std::map<std::string, long> countOwnerOf(xcb_window_t window)
    {
        std::map<std::string, long> counts;
        xcb_res_query_client_resources_reply_t *resources =
            xcb_res_query_client_resources_reply(m_connection, xcb_res_query_client_resources(m_connection, window), nullptr);
        if (!resources)
            fail("the X server did not count the program's resources");
        for (auto it = xcb_res_query_client_resources_types_iterator(resources); it.rem; xcb_res_type_next(&it))
            counts["X " + atomName(it.data->resource_type)] = long(it.data->count);
        free(resources);
        xcb_res_query_client_pixmap_bytes_reply_t *pixmaps =
            xcb_res_query_client_pixmap_bytes_reply(m_connection, xcb_res_query_client_pixmap_bytes(m_connection, window), nullptr);
        if (!pixmaps)
            fail("the X server did not count the program's pixmap bytes");
        counts["X pixmap bytes"] = long((uint64_t(pixmaps->bytes_overflow) << 32) | pixmaps->bytes);
        free(pixmaps);
        return counts;
    }

private:
    std::string atomName(xcb_atom_t atom)
    {
        std::string name = "atom " + std::to_string(atom);
        if (xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr)) {
            name.assign(xcb_get_atom_name_name(reply), size_t(xcb_get_atom_name_name_length(reply)));
            free(reply);
        }
        return name;
    }

    xcb_connection_t *m_connection;
};

// What the process holds at one moment, by figure.
struct Snapshot {
    std::string when;
    std::map<std::string, long> figures;
};

// Drives the window set: starts the cycle, then every step clicks the next
// button of the round, and at the end of each round takes a snapshot when
// one is due. It stops the cycle and presses "Выход" after the last round.
class Soak : public QObject {
public:
    Soak(const WindowSet &windows, XResources &xResources, int rounds, int warmUpRounds)
        : m_windows(windows)
        , m_xResources(xResources)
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
    int newXWindows() const { return m_newXWindows; }

private:
    void step()
    {
        // A round ends one step after its last window was hidden, which gives
        // the event loop time to finish what hiding it started. Snapshots are
        // taken then, with both windows hidden, so that an X window or a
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
        // Every other round closes the windows as their title-bar close
        // button does instead of with their "ОК" buttons.
        const bool byTitleBar = (m_step / StepsPerRound) % 2 == 1;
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
            hide(m_windows.about, m_windows.about->okButton, byTitleBar);
            break;
        case 3:
            hide(m_windows.help, m_windows.help->okButton, byTitleBar);
            break;
        }
        ++m_step;
    }

    void hide(Form *window, Button *ok, bool byTitleBar)
    {
        if (byTitleBar) {
            m_xResources.requestClose(xcb_window_t(window->winId()));
            // The message arrives through the event loop like any other.
            if (!QTest::qWaitFor([window] { return !window->isVisible(); }, 1000))
                ++m_windowFaults;
            return;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        expectVisible(window, false);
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
        if (std::exchange(m_lastXWindow[window], id) != id)
            ++m_newXWindows;
    }

    void takeSnapshot(const std::string &when)
    {
        // Every request the program has made must have reached the server
        // before its resources are counted over the other connection.
        Desktop::current().sync();
        Snapshot snapshot{when, m_xResources.countOwnerOf(xcb_window_t(m_windows.trainer->winId()))};
        snapshot.figures["resident memory (KiB)"] = residentKiB();
        snapshot.figures["open descriptors"] = openDescriptors();
        long xTotal = 0;
        for (const auto &[name, count] : snapshot.figures) {
            if (name.starts_with("X ") && name != "X pixmap bytes")
                xTotal += count;
        }
        std::printf("  %-12s resident %ld KiB, %ld descriptors, %ld X resources\n", when.c_str(), snapshot.figures["resident memory (KiB)"],
                    snapshot.figures["open descriptors"], xTotal);
        m_snapshots.push_back(std::move(snapshot));
        std::fflush(stdout);
    }

    void finish()
    {
        m_stepTimer.stop();
        m_elapsedMilliseconds = m_clock.elapsed();
        QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
        QTest::mouseClick(m_windows.trainer->exitButton, Qt::LeftButton);
    }

    const WindowSet m_windows;
    XResources &m_xResources;
    const int m_rounds;
    const int m_warmUpRounds;
    QTimer m_stepTimer;
    QElapsedTimer m_clock;
    qint64 m_elapsedMilliseconds = 0;
    int m_step = 0;
    long m_ticks = 0;
    int m_windowFaults = 0;
    int m_showings = 0;
    int m_newXWindows = 0;
    std::map<Form *, WId> m_lastXWindow;
    std::vector<Snapshot> m_snapshots;
};

// Prints each figure at the three snapshots with its growth since the end of
// the warm-up and its verdict; returns whether all met their targets.
bool report(const std::vector<Snapshot> &snapshots)
{
    const Snapshot &start = snapshots.at(0);
    const Snapshot &warm = snapshots.at(1);
    const Snapshot &end = snapshots.at(2);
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
    std::printf("  %-22s %12s %12s %12s %10s   target\n", "figure", start.when.c_str(), warm.when.c_str(), end.when.c_str(), "growth");
    bool allMet = true;
    for (const std::string &name : names) {
        const long growth = valueAt(end, name) - valueAt(warm, name);
        const bool memory = name.starts_with("resident memory");
        const long allowed = memory ? AllowedMemoryGrowthKiB : 0;
        const bool met = growth <= allowed;
        allMet = allMet && met;
        std::printf("  %-22s %12ld %12ld %12ld %+10ld   growth <= %ld: %s\n", name.c_str(), valueAt(start, name), valueAt(warm, name), valueAt(end, name),
                    growth, allowed, met ? "PASS" : "FAIL");
    }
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
    const QCommandLineOption warmUpOption(QStringLiteral("warm-up"), QStringLiteral("Seconds before the growth is measured (default 60, at most a "
                                                                                    "sixth of the run)."),
                                          QStringLiteral("n"));
    parser.addOptions({secondsOption, warmUpOption});
    parser.process(qtApplication);
    const int seconds = positiveOption(parser, secondsOption);
    const int warmUpSeconds = parser.isSet(warmUpOption) ? positiveOption(parser, warmUpOption) : std::min(60, seconds / 6);
    // Snapshots are taken at the ends of rounds, when both windows are hidden.
    const int rounds = std::max(2, (seconds * 1000 + RoundMilliseconds / 2) / RoundMilliseconds);
    const int warmUpRounds = std::clamp((warmUpSeconds * 1000 + RoundMilliseconds - 1) / RoundMilliseconds, 1, rounds - 1);

    XResources xResources;
    Application application;
    const WindowSet windows = createWindowSet(application);
    windows.trainer->show();
    if (!QTest::qWaitForWindowExposed(windows.trainer))
        fail("the trainer window was not shown");

    std::printf("Soak: the cycle at tempo %d ms for %d s; the about and help windows shown and closed every %.1f s\n", Tempo,
                rounds * RoundMilliseconds / 1000, StepMilliseconds / 1000.0);
    std::fflush(stdout);
    Soak soak(windows, xResources, rounds, warmUpRounds);
    soak.start();
    application.run();

    const bool figuresMet = report(soak.snapshots());
    const long expectedTicks = long(soak.elapsedSeconds() * 1000 / Tempo);
    // Ticks come late while the machine is busy, but a cycle that stalled
    // would keep nothing in use and pass the figures above for nothing.
    const bool cycleRan = soak.ticks() >= expectedTicks / 2;
    std::printf("  %-22s %ld in %.1f s (%ld due)   target at least half: %s\n", "ticks", soak.ticks(), soak.elapsedSeconds(), expectedTicks,
                cycleRan ? "PASS" : "FAIL");
    std::printf("  %-22s %d   target 0: %s\n", "window not shown/hidden", soak.windowFaults(), soak.windowFaults() == 0 ? "PASS" : "FAIL");
    std::printf("  %-22s %d of %d showings\n", "new X window", soak.newXWindows(), soak.showings());
    const bool passed = figuresMet && cycleRan && soak.windowFaults() == 0;
    std::printf("Soak %s\n", passed ? "PASS" : "FAIL");
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
