// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/privatesessionbus.h"

#include <QFile>
#include <QProcessEnvironment>

#include <csignal>

namespace testsupport {

PrivateSessionBus::PrivateSessionBus(Services services)
{
    QStringList arguments{QStringLiteral("--nofork"), QStringLiteral("--print-address"), QStringLiteral("--address=unix:dir=") + m_dir.path()};
    if (services == Services::Installed) {
        // Debian's session configuration, with its service folders. The
        // services it starts inherit the daemon's environment: the portal
        // picks its GTK back-end for a GNOME desktop.
        arguments.append(QStringLiteral("--session"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        m_daemon.setProcessEnvironment(environment);
    } else {
        const QString config = m_dir.filePath(QStringLiteral("bare.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir="
                   + m_dir.path().toUtf8()
                   + "</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                     "</busconfig>\n");
        file.close();
        arguments.append(QStringLiteral("--config-file=") + config);
    }
    m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
    if (m_daemon.waitForReadyRead(10000))
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateSessionBus::~PrivateSessionBus()
{
    thaw();
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

void PrivateSessionBus::kill()
{
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void PrivateSessionBus::freeze()
{
    ::kill(pid_t(m_daemon.processId()), SIGSTOP);
    m_frozen = true;
}

void PrivateSessionBus::thaw()
{
    if (m_frozen && m_daemon.state() == QProcess::Running)
        ::kill(pid_t(m_daemon.processId()), SIGCONT);
    m_frozen = false;
}

} // namespace testsupport
