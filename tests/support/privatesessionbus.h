// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A session bus of the test's own: a real bus daemon, which the test can
// kill or freeze as a failing desktop would. It either starts the desktop's
// installed services on demand (the XDG desktop portal and its GTK back-end,
// AT-SPI), as a GNOME session's bus does, or has nothing installed, as on a
// desktop without the portal.
class PrivateSessionBus {
public:
    enum class Services { None, Installed };

    explicit PrivateSessionBus(Services services);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // The address to connect to; empty when the daemon did not start.
    QString address() const { return m_address; }

    // Ends the daemon at once, as a crash would (SIGKILL).
    void kill();
    // Stops the daemon without ending it (SIGSTOP): connections stay open
    // and nothing is answered, until thaw().
    void freeze();
    void thaw();

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    bool m_frozen = false;
};

} // namespace testsupport
