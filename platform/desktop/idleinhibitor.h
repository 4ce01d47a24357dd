// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

class PortalInhibition;
class QWidget;
class ScreenSaverInhibition;
class SessionManagerInhibition;

// Keeps the screen awake while a window's activity needs no input from the
// user: between acquire() and release() the screen neither blanks nor locks
// for idleness. Every route the desktop offers is taken, as any one of them
// may be the one that decides:
//
// - the display server's own, through the Desktop (the X server's screen
//   saver, a Wayland compositor's idle inhibition on the window's surface);
// - the desktop session's, on the session bus: GNOME's session manager
//   directly (SessionManagerInhibition) where it runs, as GTK's applications
//   do outside a sandbox, and the XDG desktop portal's Inhibit call
//   (PortalInhibition), or org.freedesktop.ScreenSaver's
//   (ScreenSaverInhibition) where no portal inhibits. On GNOME only the
//   session manager's holds, elsewhere only the portal's or the screen
//   saver's; both are asked at once, so that neither waits for the other.
//
// The bus calls and subscriptions are asynchronous, so the window thread
// never waits for the session, and a session bus that is missing, has died
// or hangs leaves the display server's route alone; each session inhibition
// finishes its own release when the answers it waits for arrive. Every route ends by itself when the program's
// connection to the server or the bus closes, a crash included. The window
// owns its inhibitor, and destroying the inhibitor releases it.
class IdleInhibitor : public QObject {
    Q_OBJECT

public:
    explicit IdleInhibitor(QWidget *window, const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~IdleInhibitor() override;

    void acquire();
    void release();

private:
    void askPortal();
    void askScreenSaver();

    QWidget *m_window;
    QDBusConnection m_bus;
    // Whether the screen should be kept awake now.
    bool m_wanted = false;
    QPointer<SessionManagerInhibition> m_sessionManager;
    QPointer<PortalInhibition> m_portal;
    QPointer<ScreenSaverInhibition> m_screenSaver;
};
