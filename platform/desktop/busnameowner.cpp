// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/busnameowner.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

// The bus itself. Qt never asks the bus who owns this name, as the bus
// always does, so a subscription that names it does not wait.
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");

} // namespace

BusNameOwner::BusNameOwner(const QDBusConnection &bus, const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
    QDBusConnection connection = bus;
    // The subscription goes out before the question, so that every change
    // after the answer is heard: the bus handles both in turn. It names the
    // bus itself as the sender, whose owner Qt never asks for, so it does not
    // wait on a hung bus.
    m_followsChanges = connection.connect(busService, busPath, busService, QStringLiteral("NameOwnerChanged"), {name}, QString(), this,
                                          SLOT(nameOwnerChanged(QString, QString, QString)));
    if (!m_followsChanges) {
        qWarning("mayatnitsa: cannot follow who owns %s on the session bus: %s", qPrintable(name), qPrintable(connection.lastError().message()));
        return;
    }
    QDBusMessage question = QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("GetNameOwner"));
    question << name;
    auto *call = new QDBusPendingCallWatcher(connection.asyncCall(question), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &BusNameOwner::ownerRead);
}

void BusNameOwner::takeFromOwner(const QDBusMessage &message, const std::function<void()> &take)
{
    if (!m_ownerKnown)
        m_waiting.append({message.service(), take});
    else if (isOwner(message.service()))
        take();
}

bool BusNameOwner::isOwner(const QString &sender) const
{
    return !m_owner.isEmpty() && sender == m_owner;
}

void BusNameOwner::ownerRead(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // A change heard before the answer is at least as new as the answer.
    if (m_ownerKnown)
        return;
    // An error says that nobody owns the name, or that the bus is gone.
    const QDBusPendingReply<QString> reply = *call;
    learnOwner(reply.isError() ? QString() : reply.value());
}

void BusNameOwner::nameOwnerChanged(const QString &name, const QString &, const QString &newOwner)
{
    if (name == m_name)
        learnOwner(newOwner);
}

void BusNameOwner::learnOwner(const QString &owner)
{
    m_owner = owner;
    m_ownerKnown = true;
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[sender, take] : waiting) {
        if (isOwner(sender))
            take();
    }
}
