// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

class BusNameOwner;
class QDBusMessage;
class QDBusPendingCallWatcher;

// One idle inhibition asked of the XDG desktop portal, from the Inhibit call
// until the desktop has let go of it. The portal answers twice: first with
// the request object that stands for the inhibition, then, once its desktop
// back-end has inhibited, with the request's Response signal. Closing the
// request before that signal could reach the back-end ahead of its own
// inhibition and leave that in force, so a release that comes early is
// carried out when the signal arrives. The object lives on for that after
// its asker has gone, and deletes itself once the inhibition is over.
// Nothing here waits for the bus: the call is asynchronous, and the Response
// signal is subscribed to without naming the portal and taken only from the
// portal's current owner, which a BusNameOwner learns. A bus that has died or
// hangs is a desktop without a portal.
class PortalInhibition : public QObject {
    Q_OBJECT

public:
    PortalInhibition(const QDBusConnection &bus, const QString &windowId, const QString &reason);

    // Ends the inhibition now, or as soon as the portal has made it.
    void release();

signals:
    // There is no portal, or its desktop could not inhibit; nothing is held.
    void refused();

private slots:
    void responded(uint response, const QVariantMap &results, const QDBusMessage &signal);

private:
    void answered(QDBusPendingCallWatcher *call);
    void takeResponse(uint response);
    bool watch(const QDBusObjectPath &request);
    void unwatch();
    void close();
    void end();

    QDBusConnection m_bus;
    BusNameOwner *m_portal;
    QDBusObjectPath m_request;
    bool m_inhibited = false;
    bool m_released = false;
    bool m_over = false;
};
