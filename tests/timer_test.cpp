// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The cycle timer when the window thread is blocked past its ticks, as a long
// handler blocks it: the tick that came due meanwhile is delivered once, late,
// as soon as the thread is free, and the ticks missed are not made up.

#include "platform/controls/timer.h"
#include "platform/core/sleep.h"
#include "tests/support/eventloop.h"

#include <QTest>

#include <chrono>
#include <vector>

using testsupport::Clock;
using testsupport::millisecondsBetween;

class TimerTest : public QObject {
    Q_OBJECT

private slots:
    void tickDueWhileBlockedComesOnceLate();
};

void TimerTest::tickDueWhileBlockedComesOnceLate()
{
    constexpr int Period = 1000;
    QObject owner;
    Timer timer(&owner);
    std::vector<Clock::time_point> fired;
    connect(&timer, &Timer::fired, this, [&fired] { fired.push_back(Clock::now()); });
    timer.setInterval(Period);
    timer.setEnabled(true);

    // Blocked for two and a half periods: two ticks come due meanwhile, and
    // the next whole period is half a period away when the block ends.
    sleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(Period * 5 / 2));
    const Clock::time_point freed = Clock::now();
    QVERIFY(testsupport::runEventLoopUntil([&fired] { return fired.size() >= 2; }, 4 * Period));
    timer.setEnabled(false);

    const double firstAfter = millisecondsBetween(freed, fired[0]);
    const double gap = millisecondsBetween(fired[0], fired[1]);
    qInfo("first tick %.1f ms after the block, the next %.1f ms after it", firstAfter, gap);
    // The overdue tick comes at once, not at the next whole period; a stall
    // of the thread can make it later, but not half a period later.
    QVERIFY2(firstAfter < Period / 4, qPrintable(QStringLiteral("the overdue tick came %1 ms after the block").arg(firstAfter)));
    // The missed ticks do not follow in a burst; stalls only widen the gap.
    QVERIFY2(gap >= Period / 2, qPrintable(QStringLiteral("a second tick came %1 ms after the first").arg(gap)));
}

QTEST_MAIN(TimerTest)
#include "timer_test.moc"
