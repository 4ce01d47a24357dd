// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/desktop/cookieinhibition.h"

#include <QString>

class QDBusPendingCallWatcher;

// One idle inhibition asked directly of GNOME's session manager
// (org.gnome.SessionManager), as GTK's own applications do outside a
// sandbox. The portal's GTK back-end forwards an unsandboxed program's
// Inhibit with an empty application id, which the session manager refuses
// while the portal still reports success, so on GNOME only the direct call
// holds the screen awake.
//
// The session manager is asked only where it is on the bus: its owner is
// looked up first (GetNameOwner, which never has the bus start a service),
// and the inhibition is asked of that very connection and handed back to
// it, so that a session manager started afresh meanwhile is never sent a
// cookie it did not grant. A release that comes before the lookup's answer
// asks for nothing. The session manager ends the inhibition by itself when
// the program leaves the bus.
class SessionManagerInhibition : public CookieInhibition {
    Q_OBJECT

public:
    // The window is the X11 window the inhibition is for, or 0 where the
    // desktop names windows otherwise (Wayland).
    SessionManagerInhibition(const QDBusConnection &bus, uint window, const QString &reason);

private:
    void ownerRead(QDBusPendingCallWatcher *call);

    uint m_window;
    QString m_reason;
};
