// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

#include <optional>

class QDBusPendingCallWatcher;
class QWidget;

// Keeps the screen awake while a window's activity needs no input from the
// user: between acquire() and release() the screen neither blanks nor locks
// for idleness. Every route the desktop offers is taken, as any one of them
// may be the one that decides:
//
// - the display server's own, through the Desktop (the X server's screen
//   saver, a Wayland compositor's idle inhibition on the window's surface);
// - the desktop session's, on the session bus: the XDG desktop portal's
//   Inhibit call, or org.freedesktop.ScreenSaver's where no portal answers.
//
// The bus calls are asynchronous, so the window thread never waits for the
// session: a release that comes before the answer lets go of what the answer
// brings as soon as it arrives. The portal answers twice, first with the
// request object that stands for the inhibition and then, once its desktop
// back-end has inhibited, with the request's Response signal; closing the
// request before that signal could reach the back-end before its inhibition
// and leave it in force, so a release waits for it. Each route ends by itself when the program's
// connection to the server or the bus closes, a crash included. The window
// owns its inhibitor, and destroying the inhibitor releases it.
class IdleInhibitor : public QObject {
    Q_OBJECT

public:
    explicit IdleInhibitor(QWidget *window, const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~IdleInhibitor() override;

    void acquire();
    void release();

private slots:
    // The portal's back-end has inhibited (response 0) or failed.
    void portalResponded(uint response, const QVariantMap &results);

private:
    void askPortal();
    void portalAnswered(QDBusPendingCallWatcher *call);
    void watchPortalRequest(const QDBusObjectPath &request);
    void forgetPortalRequest();
    void askScreenSaver();
    void screenSaverAnswered(QDBusPendingCallWatcher *call);
    void closePortalRequest();
    void unInhibitScreenSaver(uint cookie);

    QWidget *m_window;
    QDBusConnection m_bus;
    // Whether the screen should be kept awake now.
    bool m_wanted = false;
    // Whether a bus call is waiting for its answer.
    bool m_asking = false;
    // What the session holds for us: the portal's request object, from the
    // call on, and whether its back-end has inhibited; or the screen saver's
    // cookie.
    std::optional<QDBusObjectPath> m_portalRequest;
    bool m_portalInhibited = false;
    std::optional<uint> m_screenSaverCookie;
};
