// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

class QDBusPendingCallWatcher;

// One idle inhibition asked directly of GNOME's session manager
// (org.gnome.SessionManager), as GTK's own applications do outside a
// sandbox. The portal's GTK back-end forwards an unsandboxed program's
// Inhibit with an empty application id, which the session manager refuses
// while the portal still reports success, so on GNOME only the direct call
// holds the screen awake.
//
// It is asked of the connection that owns the session manager's name (which
// the asker follows with a BusNameOwner) and handed back to that very
// connection, so that a session manager started afresh meanwhile is never
// sent a cookie it did not grant. Both calls are asynchronous. A release
// that comes before the cookie hands it back when it arrives; the object
// lives on for that after its asker has gone, and deletes itself once the
// inhibition is over. The session manager ends the inhibition by itself
// when the program leaves the bus.
class SessionManagerInhibition : public QObject {
    Q_OBJECT

public:
    // The owner is the session manager's unique connection name. The window
    // is the X11 window the inhibition is for, or 0 where the desktop names
    // windows otherwise (Wayland).
    SessionManagerInhibition(const QDBusConnection &bus, const QString &owner, uint window, const QString &reason);

    // The name the session manager owns on the bus.
    static const QString service;

    // Ends the inhibition now, or as soon as the session manager has
    // granted it.
    void release();

signals:
    // The session manager refused, or has left the bus; nothing is held.
    void refused();

private:
    void answered(QDBusPendingCallWatcher *call);
    void handBack();

    QDBusConnection m_bus;
    QString m_owner;
    std::optional<uint> m_cookie;
    bool m_released = false;
};
