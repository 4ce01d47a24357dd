// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/sessionmanagerinhibition.h"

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
    : CookieInhibition(bus)
    , m_window(window)
    , m_reason(reason)
{
    QDBusMessage question = QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("GetNameOwner"));
    question << sessionManagerService;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionManagerInhibition::ownerRead);
}

void SessionManagerInhibition::ownerRead(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // An error says that nobody owns the name, or that the bus is gone.
    const QDBusPendingReply<QString> reply = *call;
    if (reply.isError() || isReleased()) {
        deleteLater();
        return;
    }
    const QString owner = reply.value();
    // The application id is what the session manager shows as the inhibitor
    // and requires: it refuses an inhibition without one.
    QDBusMessage inhibit = QDBusMessage::createMethodCall(owner, sessionManagerPath, sessionManagerService, QStringLiteral("Inhibit"));
    inhibit << QGuiApplication::desktopFileName() << m_window << m_reason << idleFlag;
    ask(inhibit, QDBusMessage::createMethodCall(owner, sessionManagerPath, sessionManagerService, QStringLiteral("Uninhibit")));
}
