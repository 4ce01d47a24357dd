// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/portalpreference.h"

#include "platform/desktop/portal.h"

#include "platform/desktop/busnameowner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMap>

#include <algorithm>

namespace {

const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The portal's answer to ReadAll: the settings of each group, by key.
using SettingGroups = QMap<QString, QVariantMap>;

QString settingName(const QString &group, const QString &key)
{
    return group + u'\n' + key;
}

} // namespace

PortalPreference::PortalPreference(const QStringList &groups, SettingReading reading, QObject *parent)
    : QObject(parent)
    , m_reading(reading)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Qt finds the slot's parameter types by their names, and knows a
    // name only once its type is registered. Without this the subscription
    // fails unless something else has registered them first, such as Qt
    // reading a message that carries a variant (the accessibility bridge's
    // status, an answer from the portal), which is a matter of timing.
    qRegisterMetaType<QDBusVariant>();
    qRegisterMetaType<QDBusMessage>();
    // Changes are heard from any sender and kept from the portal's owner
    // only: naming the portal's service here would make Qt ask the bus for
    // its owner and wait for the answer.
    m_portal = new BusNameOwner(bus, portalService, this);
    if (!bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QString, QString, QDBusVariant, QDBusMessage))))
        qWarning("mayatnitsa: cannot follow the desktop's settings on the session bus: %s", qPrintable(bus.lastError().message()));

    qDBusRegisterMetaType<SettingGroups>();
    QDBusMessage readAll = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("ReadAll"));
    readAll << groups;
    auto *call = new QDBusPendingCallWatcher(bus.asyncCall(readAll), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &PortalPreference::settingsRead);
}

void PortalPreference::settingsRead(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // A desktop without a portal, or a portal without settings, answers
    // with an error: nothing is asked for then.
    const QDBusPendingReply<SettingGroups> reply = *call;
    if (reply.isError())
        return;
    const SettingGroups groups = reply.value();
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        for (auto setting = group->cbegin(); setting != group->cend(); ++setting) {
            // Qt may deliver this answer after a change the portal sent
            // later; a change already heard is at least as new as the answer.
            if (!m_asks.contains(settingName(group.key(), setting.key())))
                takeSetting(group.key(), setting.key(), setting.value());
        }
    }
}

void PortalPreference::settingChanged(const QString &group, const QString &key, const QDBusVariant &value, const QDBusMessage &signal)
{
    m_portal->takeFromOwner(signal, [this, group, key, setting = value.variant()] { takeSetting(group, key, setting); });
}

void PortalPreference::takeSetting(const QString &group, const QString &key, const QVariant &value)
{
    const std::optional<bool> asks = m_reading(group, key, value);
    if (!asks)
        return;
    m_asks.insert(settingName(group, key), *asks);
    // Any one of the desktop's settings asking for the wish is enough.
    const bool asked = std::any_of(m_asks.cbegin(), m_asks.cend(), [](bool settingAsks) { return settingAsks; });
    if (asked == m_asked)
        return;
    m_asked = asked;
    emit askedChanged(asked);
}
