// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QSet>

class QWindow;

// FIXME: Qt 6.4's Wayland plugin hands the compositor's frame callbacks to a
// thread of its own, whose handler destroys the callback and then forgets it,
// while the window thread destroys the callback of a window it hides or
// destroys (QWaylandWindow::reset()), with no lock between the two. A window
// hidden just as its callback arrives has the callback destroyed twice, and
// the Wayland client library aborts the program ("wl_proxy_unref: Assertion
// `proxy->refcount > 0' failed"). Qt 6.5 guards the callback itself; the
// guard can go once that is the oldest Qt the program is built with.
//
// The guard keeps the two apart, for every window of the program, Qt's own
// menus and message boxes among them. A window hides from its
// visibleChanged(false), which Qt emits before it takes the window off the
// screen, to its hide event, which Qt sends after it; destroying a window
// hides it first. Meanwhile no thread but the window thread dispatches the
// compositor's events, and a hide waits for a dispatch in progress to end.
// Other threads' dispatching goes through the client library's
// wl_display_dispatch_queue_pending(), which the program itself defines to
// take the guard's lock (see framecallbackguard.cpp); the window thread's
// own dispatching is left alone.
class FrameCallbackGuard : public QObject {
public:
    // Guards the application's windows, present and to come. Made on the
    // window thread.
    FrameCallbackGuard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWindow *window);
    void beginHide(QWindow *window);
    void endHide(QWindow *window);

    QSet<QWindow *> m_watched;
    // The windows between their visibleChanged(false) and their hide event;
    // a hide can start another, as a parent window's closes its menu.
    QSet<QWindow *> m_hiding;
};
