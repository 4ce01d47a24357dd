// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/sessionmanagerinhibition.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace {

const QString sessionManagerPath = QStringLiteral("/org/gnome/SessionManager");

// The session manager's flag for inhibiting the session's going idle.
constexpr uint idleFlag = 8;

} // namespace

const QString SessionManagerInhibition::service = QStringLiteral("org.gnome.SessionManager");

SessionManagerInhibition::SessionManagerInhibition(const QDBusConnection &bus, const QString &owner, uint window, const QString &reason)
    // Owned by the application, so that one still waiting for the session
    // manager when the program ends goes with it.
    : QObject(QCoreApplication::instance())
    , m_bus(bus)
    , m_owner(owner)
{
    // The application id is what the session manager shows as the inhibitor
    // and requires: it refuses an inhibition without one.
    QDBusMessage inhibit = QDBusMessage::createMethodCall(m_owner, sessionManagerPath, service, QStringLiteral("Inhibit"));
    inhibit << QGuiApplication::desktopFileName() << window << reason << idleFlag;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionManagerInhibition::answered);
}

void SessionManagerInhibition::release()
{
    m_released = true;
    if (m_cookie)
        handBack();
}

void SessionManagerInhibition::answered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        if (!m_released)
            emit refused();
        deleteLater();
        return;
    }
    m_cookie = reply.value();
    if (m_released)
        handBack();
}

void SessionManagerInhibition::handBack()
{
    QDBusMessage uninhibit = QDBusMessage::createMethodCall(m_owner, sessionManagerPath, service, QStringLiteral("Uninhibit"));
    uninhibit << *m_cookie;
    m_bus.send(uninhibit);
    m_cookie.reset();
    deleteLater();
}
