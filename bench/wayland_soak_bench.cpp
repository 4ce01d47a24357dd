// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// A soak of the trainer window on Wayland, where each repaint of a tick makes
// a round trip to the compositor before the window thread goes on. The
// exercise cycle runs at a tempo of 100 ms while the about and help windows
// are shown and hidden again and again, every other round by their "ОК"
// buttons and by closing them. It prints, at the start, after a warm-up and
// at the end, what the process holds:
//
// - resident memory (VmRSS),
// - the heap in use (what malloc has handed out and not had back), which
//   shows a leak of a few bytes a tick that resident memory would hide,
// - open file descriptors.
//
// The heap fills for about a minute as caches warm up (a few dozen bytes a
// tick over the first half minute, a few bytes a tick after a minute);
// the round trip leaking its event queue adds over a hundred bytes a tick.
// From the end of the warm-up to the end of the run, resident memory may
// grow by at most 1 MiB, the heap in use by at most 48 bytes a tick, and the
// descriptors not at all. The program exits with status 1 if a figure misses
// its target or the cycle or the windows did not work.
//
// Usage: wayland_soak_bench [--seconds N] [--warm-up N]
//   (a minute by default, half of it, at most a minute, warm-up)
// It needs a Wayland compositor; tests/wayland_session.sh gives it a private
// one.

#include "app/windowset.h"
#include "bench/benchoptions.h"
#include "bench/processfigures.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/spinedit.h"
#include "platform/timer.h"
#include "trainer/trainerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Tempo = 100;
// A round shows the about window, then the help window, hides the about
// window, then the help window, one step at a time.
constexpr int StepMilliseconds = 1500;
constexpr int StepsPerRound = 4;
constexpr int RoundMilliseconds = StepMilliseconds * StepsPerRound;
constexpr long AllowedResidentGrowthKiB = 1024;
constexpr long AllowedHeapGrowthPerTick = 48;

struct Snapshot {
    long ticks = 0;
    long residentKiB = 0;
    long heapBytes = 0;
    long descriptors = 0;
};

// Drives the window set: starts the cycle, clicks through the rounds, takes
// a snapshot at the end of the warm-up and of the last round, with both
// windows hidden, then stops the cycle and ends the program.
class Soak : public QObject {
public:
    Soak(const WindowSet &windows, int rounds, int warmUpRounds)
        : m_windows(windows)
        , m_rounds(rounds)
        , m_warmUpRounds(warmUpRounds)
    {
        connect(m_windows.trainer->cycleTimer, &Timer::fired, this, [this] { ++m_ticks; });
        connect(&m_stepTimer, &QTimer::timeout, this, &Soak::step);
    }

    void start()
    {
        m_snapshots.push_back(snapshot());
        m_windows.trainer->tempoField->setValue(Tempo);
        m_windows.trainer->startStopButton->click();
        m_clock.start();
        m_stepTimer.start(StepMilliseconds);
    }

    const std::vector<Snapshot> &snapshots() const { return m_snapshots; }
    double elapsedSeconds() const { return double(m_elapsedMilliseconds) / 1000; }
    int windowFaults() const { return m_windowFaults; }

private:
    Snapshot snapshot() const { return {m_ticks, residentKiB(), heapInUseBytes(), openDescriptors()}; }

    void step()
    {
        if (m_step > 0 && m_step % StepsPerRound == 0) {
            const int finished = m_step / StepsPerRound;
            if (finished == m_warmUpRounds || finished == m_rounds)
                m_snapshots.push_back(snapshot());
            if (finished == m_rounds) {
                m_stepTimer.stop();
                m_elapsedMilliseconds = m_clock.elapsed();
                m_windows.trainer->startStopButton->click();
                m_windows.trainer->exitButton->click();
                return;
            }
        }
        const bool byClose = (m_step / StepsPerRound) % 2 == 1;
        switch (m_step % StepsPerRound) {
        case 0:
            m_windows.trainer->aboutButton->click();
            expectVisible(m_windows.about, true);
            break;
        case 1:
            m_windows.trainer->helpButton->click();
            expectVisible(m_windows.help, true);
            break;
        case 2:
            hide(m_windows.about, m_windows.about->okButton, byClose);
            break;
        case 3:
            hide(m_windows.help, m_windows.help->okButton, byClose);
            break;
        }
        ++m_step;
    }

    void hide(Form *window, Button *ok, bool byClose)
    {
        if (byClose)
            window->close();
        else
            ok->click();
        expectVisible(window, false);
    }

    void expectVisible(const Form *window, bool visible)
    {
        if (window->isVisible() != visible)
            ++m_windowFaults;
    }

    const WindowSet m_windows;
    const int m_rounds;
    const int m_warmUpRounds;
    QTimer m_stepTimer;
    QElapsedTimer m_clock;
    qint64 m_elapsedMilliseconds = 0;
    int m_step = 0;
    long m_ticks = 0;
    int m_windowFaults = 0;
    std::vector<Snapshot> m_snapshots;
};

bool report(const char *what, long start, long warm, long end, long allowed)
{
    const bool met = end - warm <= allowed;
    std::printf("  %-22s %10ld %10ld %10ld %+10ld   growth <= %ld: %s\n", what, start, warm, end, end - warm, allowed, met ? "PASS" : "FAIL");
    return met;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qtApplication(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the trainer's cycle at tempo 100 on Wayland while showing and hiding the other windows, and checks "
                                                    "that memory and descriptors stop growing after the warm-up."));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Length of the run (default 60)."), QStringLiteral("n"), QStringLiteral("60"));
    const QCommandLineOption warmUpOption(QStringLiteral("warm-up"), QStringLiteral("Seconds before the growth is measured (default half the run, at most 60)."),
                                          QStringLiteral("n"));
    parser.addOptions({secondsOption, warmUpOption});
    parser.process(qtApplication);
    const int seconds = positiveOption(parser, secondsOption);
    const int warmUpSeconds = parser.isSet(warmUpOption) ? positiveOption(parser, warmUpOption) : std::clamp(seconds / 2, 1, 60);
    const int rounds = std::max(2, (seconds * 1000 + RoundMilliseconds / 2) / RoundMilliseconds);
    const int warmUpRounds = std::clamp((warmUpSeconds * 1000 + RoundMilliseconds - 1) / RoundMilliseconds, 1, rounds - 1);
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        std::fprintf(stderr, "wayland_soak_bench: runs on Wayland only, not on %s\n", qPrintable(QGuiApplication::platformName()));
        return EXIT_FAILURE;
    }

    Application application;
    const WindowSet windows = createWindowSet(application);
    windows.trainer->show();
    if (!QTest::qWaitForWindowExposed(windows.trainer)) {
        std::fprintf(stderr, "wayland_soak_bench: the trainer window was not shown\n");
        return EXIT_FAILURE;
    }
    std::printf("Wayland soak: the cycle at tempo %d ms for %d s; the about and help windows shown and hidden every %.1f s\n", Tempo,
                rounds * RoundMilliseconds / 1000, StepMilliseconds / 1000.0);
    std::fflush(stdout);
    Soak soak(windows, rounds, warmUpRounds);
    soak.start();
    application.run();

    const std::vector<Snapshot> &snapshots = soak.snapshots();
    if (snapshots.size() != 3) {
        std::fprintf(stderr, "wayland_soak_bench: the soak ended early\n");
        return EXIT_FAILURE;
    }
    const Snapshot &start = snapshots[0];
    const Snapshot &warm = snapshots[1];
    const Snapshot &end = snapshots[2];
    const long ticksMeasured = end.ticks - warm.ticks;
    std::printf("  %-22s %10s %10s %10s %10s   target\n", "figure", "start", "warm", "end", "growth");
    bool passed = report("resident memory (KiB)", start.residentKiB, warm.residentKiB, end.residentKiB, AllowedResidentGrowthKiB);
    passed = report("heap in use (bytes)", start.heapBytes, warm.heapBytes, end.heapBytes, AllowedHeapGrowthPerTick * ticksMeasured) && passed;
    passed = report("open descriptors", start.descriptors, warm.descriptors, end.descriptors, 0) && passed;
    std::printf("  %-22s %.1f bytes a tick over %ld ticks\n", "heap growth", ticksMeasured > 0 ? double(end.heapBytes - warm.heapBytes) / double(ticksMeasured) : 0.0,
                ticksMeasured);
    // Ticks come late while the machine is busy, but a cycle that stalled
    // would keep nothing in use and pass the figures above for nothing.
    const long expectedTicks = long(soak.elapsedSeconds() * 1000 / Tempo);
    const bool cycleRan = end.ticks >= expectedTicks / 2;
    std::printf("  %-22s %ld in %.1f s (%ld due)   target at least half: %s\n", "ticks", end.ticks, soak.elapsedSeconds(), expectedTicks, cycleRan ? "PASS" : "FAIL");
    std::printf("  %-22s %d   target 0: %s\n", "window not shown/hidden", soak.windowFaults(), soak.windowFaults() == 0 ? "PASS" : "FAIL");
    passed = passed && cycleRan && soak.windowFaults() == 0;
    std::printf("Wayland soak %s\n", passed ? "PASS" : "FAIL");
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
