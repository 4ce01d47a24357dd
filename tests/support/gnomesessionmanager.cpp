// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/gnomesessionmanager.h"

#include "tests/support/eventloop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace testsupport {

namespace {

    const QString service = QStringLiteral("org.gnome.SessionManager");
    const QString sessionName = QStringLiteral("mayatnitsa-test");

    // Calls a method of the session manager's object at `path` and waits for the
    // answer. A plain message, unlike QDBusInterface, needs no introspection.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message);
    }

    void stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }

} // namespace

GnomeSessionManager::GnomeSessionManager()
{
    // The session's definition, found through XDG_DATA_DIRS: nothing to
    // start, nothing required.
    const QString sessions = m_dir.filePath(QStringLiteral("data/gnome-session/sessions"));
    const QString autostart = m_dir.filePath(QStringLiteral("autostart"));
    const QString home = m_dir.filePath(QStringLiteral("home"));
    if (!QDir().mkpath(sessions) || !QDir().mkpath(autostart) || !QDir().mkpath(home))
        return;
    QFile session(sessions + u'/' + sessionName + QStringLiteral(".session"));
    if (!session.open(QIODevice::WriteOnly))
        return;
    session.write("[GNOME Session]\nName=Mayatnitsa test\nRequiredComponents=\n");
    session.close();

    m_systemBus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_systemBus.waitForReadyRead(10000))
        return;
    const QString systemBusAddress = QString::fromUtf8(m_systemBus.readLine().trimmed());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBusAddress);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_dir.filePath(QStringLiteral("data")) + QStringLiteral(":/usr/share"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/libexec/gnome-session-binary"),
                    {QStringLiteral("--builtin"), QStringLiteral("--session=") + sessionName, QStringLiteral("--disable-acceleration-check"),
                     QStringLiteral("-a"), autostart});
    if (!m_process.waitForStarted())
        return;
    const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    m_running = runEventLoopUntil([&] { return bus->isServiceRegistered(service); }, 10000);
}

GnomeSessionManager::~GnomeSessionManager()
{
    stop(m_process);
    stop(m_systemBus);
}

bool GnomeSessionManager::idleInhibited() const
{
    const QDBusReply<bool> reply = call(QStringLiteral("/org/gnome/SessionManager"), service, QStringLiteral("IsInhibited"), {8u});
    return reply.isValid() && reply.value();
}

QList<GnomeSessionManager::Inhibitor> GnomeSessionManager::inhibitors() const
{
    const QDBusReply<QList<QDBusObjectPath>> paths = call(QStringLiteral("/org/gnome/SessionManager"), service, QStringLiteral("GetInhibitors"));
    QList<Inhibitor> inhibitors;
    const QString interface = QStringLiteral("org.gnome.SessionManager.Inhibitor");
    for (const QDBusObjectPath &path : paths.value()) {
        inhibitors.append({QDBusReply<QString>(call(path.path(), interface, QStringLiteral("GetAppId"))).value(),
                           QDBusReply<QString>(call(path.path(), interface, QStringLiteral("GetReason"))).value(),
                           QDBusReply<uint>(call(path.path(), interface, QStringLiteral("GetFlags"))).value(),
                           QDBusReply<uint>(call(path.path(), interface, QStringLiteral("GetToplevelXid"))).value()});
    }
    return inhibitors;
}

} // namespace testsupport
