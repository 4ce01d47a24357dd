// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class QDBusMessage;
class QDBusPendingCallWatcher;

// Which connection owns a well-known name on the bus, learned without ever
// waiting for the bus: the owner is asked for with an asynchronous
// GetNameOwner call, and its changes come as the bus's NameOwnerChanged
// signal. A signal subscription that names a service would have Qt ask the
// bus for the service's owner and wait for the answer, freezing the window
// while the bus hangs and aborting in libdbus once it has died, so the
// program subscribes to a service's signals with no sender named and keeps
// only the messages that come from the owner.
//
// Qt may deliver a signal ahead of the answer to a call made before it, so a
// message that arrives before the owner is known waits for that answer.
// While nobody owns the name, no message is taken.
class BusNameOwner : public QObject {
    Q_OBJECT

public:
    BusNameOwner(const QDBusConnection &bus, const QString &name, QObject *parent);

    // Runs `take` if the message came from the name's owner: at once when
    // the owner is known, otherwise once it is, in the order the messages
    // came. The owner's parent, whose handler `take` runs, outlives it.
    void takeFromOwner(const QDBusMessage &message, const std::function<void()> &take);

    // Whether the owner's changes are followed; false when the bus refused
    // the subscription (the connection is closed).
    bool followsChanges() const { return m_followsChanges; }

private slots:
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    void ownerRead(QDBusPendingCallWatcher *call);
    void learnOwner(const QString &owner);
    bool isOwner(const QString &sender) const;

    QString m_name;
    // The owner's unique connection name, empty while the name has none.
    QString m_owner;
    bool m_ownerKnown = false;
    bool m_followsChanges = false;
    // The messages that came before the owner was known: their senders and
    // what to do with each.
    QList<std::pair<QString, std::function<void()>>> m_waiting;
};
