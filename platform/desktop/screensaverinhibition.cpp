// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/screensaverinhibition.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

ScreenSaverInhibition::ScreenSaverInhibition(const QDBusConnection &bus, const QString &application, const QString &reason)
    // Owned by the application, so that one still waiting for its cookie
    // when the program ends goes with it.
    : QObject(QCoreApplication::instance())
    , m_bus(bus)
{
    QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
    call << application << reason;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &ScreenSaverInhibition::answered);
}

void ScreenSaverInhibition::release()
{
    m_released = true;
    if (m_cookie)
        handBack();
}

void ScreenSaverInhibition::answered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // Without a screen saver service the session has no idle rules of its
    // own to hold back.
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        deleteLater();
        return;
    }
    m_cookie = reply.value();
    if (m_released)
        handBack();
}

void ScreenSaverInhibition::handBack()
{
    QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    m_bus.send(call);
    deleteLater();
}
