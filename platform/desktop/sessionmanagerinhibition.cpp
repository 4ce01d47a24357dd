// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/sessionmanagerinhibition.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace {

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
const QString sessionManagerService = QStringLiteral("org.gnome.SessionManager");
const QString sessionManagerPath = QStringLiteral("/org/gnome/SessionManager");

// The session manager's flag for inhibiting the session's going idle.
constexpr uint idleFlag = 8;

} // namespace

SessionManagerInhibition::SessionManagerInhibition(const QDBusConnection &bus, uint window, const QString &reason)
    // Owned by the application, so that one still waiting for the session
    // manager when the program ends goes with it.
    : QObject(QCoreApplication::instance())
    , m_bus(bus)
    , m_window(window)
    , m_reason(reason)
{
    QDBusMessage question = QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("GetNameOwner"));
    question << sessionManagerService;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionManagerInhibition::ownerRead);
}

void SessionManagerInhibition::release()
{
    m_released = true;
    if (m_cookie)
        handBack();
}

void SessionManagerInhibition::ownerRead(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // An error says that nobody owns the name, or that the bus is gone.
    const QDBusPendingReply<QString> reply = *call;
    if (reply.isError() || m_released) {
        deleteLater();
        return;
    }
    m_owner = reply.value();
    // The application id is what the session manager shows as the inhibitor
    // and requires: it refuses an inhibition without one.
    QDBusMessage inhibit = QDBusMessage::createMethodCall(m_owner, sessionManagerPath, sessionManagerService, QStringLiteral("Inhibit"));
    inhibit << QGuiApplication::desktopFileName() << m_window << m_reason << idleFlag;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionManagerInhibition::answered);
}

void SessionManagerInhibition::answered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        deleteLater();
        return;
    }
    m_cookie = reply.value();
    if (m_released)
        handBack();
}

void SessionManagerInhibition::handBack()
{
    QDBusMessage uninhibit = QDBusMessage::createMethodCall(m_owner, sessionManagerPath, sessionManagerService, QStringLiteral("Uninhibit"));
    uninhibit << *m_cookie;
    m_bus.send(uninhibit);
    m_cookie.reset();
    deleteLater();
}
