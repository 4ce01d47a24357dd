// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// GNOME's session manager (gnome-session-binary, from Debian's
// gnome-session-bin), the service GNOME applications ask to keep the screen
// awake, on the test's session bus as a GNOME session runs it, with a
// session of no components. It looks for logind on the system bus and ends
// without a system bus at all, so a second bus daemon of its own stands for
// that bus, as on a machine without logind. The test reads what it holds
// through its own D-Bus interface.
class GnomeSessionManager {
public:
    struct Inhibitor {
        QString applicationId;
        QString reason;
        uint flags = 0;
        uint window = 0;
    };

    // Starts it and waits until it owns its name on the session bus.
    GnomeSessionManager();
    ~GnomeSessionManager();
    GnomeSessionManager(const GnomeSessionManager &) = delete;
    GnomeSessionManager &operator=(const GnomeSessionManager &) = delete;

    // Whether it started and owns its name.
    bool isRunning() const { return m_running; }
    // IsInhibited(8): whether the session's going idle is inhibited.
    bool idleInhibited() const;
    // GetInhibitors, each read through its own object.
    QList<Inhibitor> inhibitors() const;

private:
    QTemporaryDir m_dir;
    QProcess m_systemBus;
    QProcess m_process;
    bool m_running = false;
};

} // namespace testsupport
