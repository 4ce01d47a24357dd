// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/timer.h"

#include "platform/core/platformerror.h"

#include <QTimerEvent>

Timer::Timer(QObject *parent)
    : QObject(parent)
    , m_starter([](QObject *owner, int milliseconds) { return owner->startTimer(milliseconds, Qt::PreciseTimer); })
{
}

void Timer::setInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void Timer::restart()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    if (!m_enabled || m_interval <= 0)
        return;
    m_timerId = m_starter(this, m_interval);
    if (m_timerId == 0)
        throw PlatformError("Not enough timers available");
}

void Timer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        emit fired();
}
