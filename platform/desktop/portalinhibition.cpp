// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/portalinhibition.h"

#include "platform/desktop/portal.h"

#include "platform/desktop/busnameowner.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's flag for inhibiting the session's going idle.
constexpr uint idleFlag = 8;

// A token for the portal to name the next request object by. It must differ
// from every earlier one on the connection, which the whole process shares:
// the portal may keep a closed request's name for a while and then names the
// new request itself, in the answer that comes too late to watch it by.
QString nextRequestToken()
{
    static uint requests = 0;
    return QStringLiteral("mayatnitsa_idle_%1").arg(++requests);
}

} // namespace

PortalInhibition::PortalInhibition(const QDBusConnection &bus, const QString &windowId, const QString &reason)
    // Owned by the application, so that one still waiting for the portal
    // when the program ends goes with it.
    : QObject(QCoreApplication::instance())
    , m_bus(bus)
    , m_portal(new BusNameOwner(bus, portalService, this))
{
    // Qt finds the Response slot's parameter types by their names, known
    // only once the types are registered.
    qRegisterMetaType<QDBusMessage>();
    // The request object is named after our connection and the token, so
    // that its Response signal is watched before the call can bring it.
    const QString token = nextRequestToken();
    const QString sender = m_bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    if (!m_portal->followsChanges() || !watch(QDBusObjectPath(QStringLiteral("%1/request/%2/%3").arg(portalPath, sender, token)))) {
        // Without the signal the inhibition could never be ended; the
        // asker hears the refusal once it is listening.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_released)
                    emit refused();
                end();
            },
            Qt::QueuedConnection);
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << windowId << idleFlag << QVariantMap{{QStringLiteral("reason"), reason}, {QStringLiteral("handle_token"), token}};
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalInhibition::answered);
}

void PortalInhibition::release()
{
    m_released = true;
    if (m_inhibited)
        close();
}

void PortalInhibition::answered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    if (m_over)
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        if (!m_released)
            emit refused();
        end();
        return;
    }
    // Portals older than the request tokens name the object themselves.
    if (reply.value() != m_request) {
        unwatch();
        if (!watch(reply.value())) {
            // The portal holds an inhibition whose end could not be heard:
            // closing the request at once ends it.
            if (!m_released)
                emit refused();
            close();
        }
    }
}

void PortalInhibition::responded(uint response, const QVariantMap &, const QDBusMessage &signal)
{
    m_portal->takeFromOwner(signal, [this, response] { takeResponse(response); });
}

void PortalInhibition::takeResponse(uint response)
{
    if (m_over)
        return;
    if (response != 0) {
        // The back-end could not inhibit, and the request is over.
        if (!m_released)
            emit refused();
        end();
        return;
    }
    m_inhibited = true;
    if (m_released)
        close();
}

bool PortalInhibition::watch(const QDBusObjectPath &request)
{
    m_request = request;
    // No sender is named, so that Qt does not ask the bus for the portal's
    // owner and wait; responded() checks the sender instead.
    if (m_bus.connect(QString(), m_request.path(), requestInterface, QStringLiteral("Response"), this, SLOT(responded(uint, QVariantMap, QDBusMessage))))
        return true;
    qWarning("mayatnitsa: cannot hear the desktop portal's answer on the session bus: %s", qPrintable(m_bus.lastError().message()));
    return false;
}

void PortalInhibition::unwatch()
{
    m_bus.disconnect(QString(), m_request.path(), requestInterface, QStringLiteral("Response"), this, SLOT(responded(uint, QVariantMap, QDBusMessage)));
}

void PortalInhibition::close()
{
    m_bus.send(QDBusMessage::createMethodCall(portalService, m_request.path(), requestInterface, QStringLiteral("Close")));
    end();
}

void PortalInhibition::end()
{
    m_over = true;
    unwatch();
    deleteLater();
}
