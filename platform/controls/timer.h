// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <functional>

// A periodic timer that fires at whole multiples of its period after it was
// enabled, without drift. A tick that falls due while the window thread is
// busy is delivered once, late; missed ticks are not made up.
class Timer : public QObject {
    Q_OBJECT

public:
    // Asks the system for a timer and returns its id, or 0 if it refuses.
    using Starter = std::function<int(QObject *owner, int milliseconds)>;

    explicit Timer(QObject *parent);

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool isEnabled() const { return m_enabled; }
    // Enabling a timer the system refuses raises "Not enough timers
    // available"; the timer then counts as enabled but never fires.
    void setEnabled(bool enabled);

    void setStarter(Starter starter) { m_starter = std::move(starter); }

signals:
    void fired();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void restart();

    int m_interval = 1000;
    bool m_enabled = false;
    int m_timerId = 0;
    Starter m_starter;
};
