// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Times the auto-repeat of the tempo field's arrow: the up arrow is held down
// for a while, again and again, and every step it takes is timed. Prints the
// delay from the press to the first repeat and the interval between repeats,
// at the median and at the extremes, beside their targets: the first repeat
// 400 ms after the press, then one every 100 ms. Qt's auto-repeat runs on a
// coarse timer, which may fire up to 5 % early or late, so the targets allow
// that much. A figure outside its target is printed as MISSED; a run in
// which the arrow never repeats has nothing to measure and fails.
//
// Usage: tempo_arrow_bench [--holds N]   (20 holds by default)
// It needs an X server; run it with bench/run-bench.sh on an idle machine.

#include "app/windowset.h"
#include "bench/benchoptions.h"
#include "platform/application.h"
#include "platform/spinedit.h"
#include "trainer/trainerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FirstRepeat = 400;
constexpr double Interval = 100;
constexpr double Slack = 0.05;
constexpr int HoldMilliseconds = 1000;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Prints one figure, with "met" when every sample lies within the target's
// slack. Without samples there is nothing to judge: it says so and returns
// false.
bool report(const char *what, std::vector<double> samples, double target)
{
    if (samples.empty()) {
        std::printf("  %-28s no data   target %.0f ms\n", what, target);
        return false;
    }
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    const bool met = samples.front() >= target * (1 - Slack) && samples.back() <= target * (1 + Slack);
    std::printf("  %-28s median %6.1f ms, %6.1f to %6.1f ms over %zu   target %.0f ms +-%.0f %%: %s\n", what, median, samples.front(), samples.back(),
                samples.size(), target, Slack * 100, met ? "met" : "MISSED");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication toolkit(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the auto-repeat of the tempo field's arrows."));
    parser.addHelpOption();
    const QCommandLineOption holdsOption(QStringLiteral("holds"), QStringLiteral("How often the arrow is held down."), QStringLiteral("N"), QStringLiteral("20"));
    parser.addOption(holdsOption);
    parser.process(toolkit);
    const int holds = positiveOption(parser, holdsOption);

    Application application;
    const WindowSet windows = createWindowSet(application);
    windows.trainer->show();
    if (!QTest::qWaitForWindowActive(windows.trainer)) {
        std::fprintf(stderr, "tempo_arrow_bench: the trainer window was not shown\n");
        return EXIT_FAILURE;
    }
    QToolButton *up = nullptr;
    for (QToolButton *button : windows.trainer->tempoField->findChildren<QToolButton *>()) {
        if (button->arrowType() == Qt::UpArrow)
            up = button;
    }
    if (!up) {
        std::fprintf(stderr, "tempo_arrow_bench: the tempo field has no up arrow\n");
        return EXIT_FAILURE;
    }

    std::vector<Clock::time_point> steps;
    QObject::connect(windows.trainer->tempoField, &QLineEdit::textChanged, [&steps] { steps.push_back(Clock::now()); });
    std::vector<double> firstRepeats;
    std::vector<double> intervals;
    for (int hold = 0; hold < holds; ++hold) {
        windows.trainer->tempoField->setValue(100);
        steps.clear();
        const Clock::time_point pressed = Clock::now();
        QTest::mousePress(up, Qt::LeftButton);
        QTest::qWait(HoldMilliseconds);
        // Only the repeats of the hold; the release adds a step of its own.
        const std::vector<Clock::time_point> repeats = steps;
        QTest::mouseRelease(up, Qt::LeftButton);
        if (repeats.empty())
            continue;
        firstRepeats.push_back(millisecondsBetween(pressed, repeats.front()));
        for (std::size_t i = 1; i < repeats.size(); ++i)
            intervals.push_back(millisecondsBetween(repeats[i - 1], repeats[i]));
    }

    std::printf("The tempo field's up arrow, held %d times for %d ms:\n", holds, HoldMilliseconds);
    const bool firstMeasured = report("first repeat after the press", firstRepeats, FirstRepeat);
    const bool intervalMeasured = report("interval between repeats", intervals, Interval);
    if (!firstMeasured || !intervalMeasured) {
        std::fprintf(stderr, "tempo_arrow_bench: the held arrow did not repeat\n");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
