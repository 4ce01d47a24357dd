// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// Time as the tests measure it, and the event loop run as the program runs
// it until a condition holds.

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace testsupport {

using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the event loop, as the program does, until `done` holds or the time is
// up, and says whether `done` came to hold. Timing is measured in this loop
// rather than in QTest::qWait, which sleeps up to 10 ms between its rounds and
// so delivers timers late.
inline bool runEventLoopUntil(const std::function<bool()> &done, int timeoutMilliseconds)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace testsupport
