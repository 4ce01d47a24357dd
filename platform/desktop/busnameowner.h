// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;
class QDBusPendingCallWatcher;

// Which connection owns a well-known name on the bus, learned without ever
// waiting for the bus: the owner is asked for with an asynchronous
// GetNameOwner call, and its changes come as the bus's NameOwnerChanged
// signal. A signal subscription that names a service would have Qt ask the
// bus for the service's owner and wait for the answer, freezing the window
// while the bus hangs and aborting in libdbus once it has died, so the
// program subscribes to a service's signals with no sender named and keeps
// only the messages that sentByOwner() accepts. Until the owner is known,
// and while nobody owns the name, no message is accepted.
class BusNameOwner : public QObject {
    Q_OBJECT

public:
    BusNameOwner(const QDBusConnection &bus, const QString &name, QObject *parent);

    // Whether the message came from the name's current owner.
    bool sentByOwner(const QDBusMessage &message) const;

    // Whether the owner's changes are followed; false when the bus refused
    // the subscription (the connection is closed).
    bool followsChanges() const { return m_followsChanges; }

private slots:
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    void ownerRead(QDBusPendingCallWatcher *call);

    QString m_name;
    // The owner's unique connection name, empty while the name has none.
    QString m_owner;
    bool m_followsChanges = false;
};
