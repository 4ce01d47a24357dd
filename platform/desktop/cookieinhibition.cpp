// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/cookieinhibition.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

CookieInhibition::CookieInhibition(const QDBusConnection &bus)
    : QObject(QCoreApplication::instance())
    , m_bus(bus)
{
}

void CookieInhibition::release()
{
    m_released = true;
    if (m_cookie)
        handBack();
}

void CookieInhibition::ask(const QDBusMessage &inhibit, const QDBusMessage &uninhibit)
{
    m_uninhibit = uninhibit;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &CookieInhibition::answered);
}

void CookieInhibition::answered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // A refusal, or a service that is not there, leaves nothing to hold.
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        deleteLater();
        return;
    }
    m_cookie = reply.value();
    if (m_released)
        handBack();
}

void CookieInhibition::handBack()
{
    QDBusMessage uninhibit = m_uninhibit;
    uninhibit << *std::exchange(m_cookie, std::nullopt);
    m_bus.send(uninhibit);
    deleteLater();
}
