// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/desktop/desktop.h"
#include "platform/desktop/framecallbackguard.h"

struct wl_display;
struct zwp_idle_inhibitor_v1;

// The desktop of a Wayland compositor. Wayland has no hint that keeps a
// window out of the task bar and tells no client its frame before the
// window is shown, so only the synchronous repaint and the idle inhibition
// apply.
class WaylandDesktop : public Desktop {
public:
    WaylandDesktop();

    // Where the compositor draws the windows' frames, tells Qt not to
    // prepare its own. Qt 6.4 decides whether it could draw a frame by
    // loading its EGL client-buffer integration, and with it Mesa and LLVM
    // (about 50 MB resident), though the program draws every window with
    // the raster engine; where the compositor draws the frames, Qt's are
    // never shown, and the integration is never needed. Where it does not
    // (weston, GNOME's mutter), Qt draws them and loads the integration.
    // A choice the user made in QT_WAYLAND_DISABLE_WINDOWDECORATION stands.
    void prepareWindows() override;

    // A Wayland client is never told that its window was minimised, so the
    // program cannot take the other windows off the screen with it. A
    // window whose parent is the main window (xdg_toplevel.set_parent, sent
    // when the window is shown) is minimised and restored with it by the
    // compositor: mutter and KWin do so. The cost is that such a window
    // always stays above the main window.
    void keepWithMainWindow(QWidget *window, QWidget *main) override;

    // Sends every request made so far on the program's connection, the
    // buffer a repaint has just committed among them, and returns once the
    // compositor has handled them. Qt would otherwise send them only when its
    // event loop next waits, so a picture painted before the window thread
    // blocks would not reach the compositor until the block is over. The
    // compositor shows the committed buffer on its next repaint of the
    // screen; no client can make it present sooner.
    void sync(QWidget *window, const QRegion &painted) override;

    // Reads and dispatches the compositor's events on the window thread
    // while it is held, as Qt's event loop would, so that Qt answers the
    // compositor's ping (xdg_wm_base.ping) at once, and the compositor never
    // takes the program for hung; what Qt's handlers make of any other event
    // (input, a close, a configure) is queued by them for Qt's event loop,
    // which runs once the wait is over. The answer can only come over Qt's
    // own connection, on the object that was pinged.
    void holdWindowThread(std::chrono::steady_clock::time_point deadline) override;

    // Asks the compositor, through its idle-inhibit extension, not to blank
    // or lock the screen while the window's surface is visible. Compositors
    // without the extension are left to their own rules. Destroying the
    // inhibitor, or the connection, ends it.
    void inhibitIdle(QWidget *window) override;
    void allowIdle() override;

private:
    wl_display *m_display;
    zwp_idle_inhibitor_v1 *m_idleInhibitor = nullptr;
    // Keeps Qt from destroying a window's frame callback twice as it hides.
    FrameCallbackGuard m_frameCallbackGuard;
};
