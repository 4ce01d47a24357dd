// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>

#include <chrono>
#include <optional>

class QRegion;
class QWidget;

// What the program needs of the window system beyond what Qt offers on every
// platform: keeping the secondary windows out of the task bar, the frame's
// width before a window is first shown, a repaint that has reached the
// display server when the call returns, a blocked window thread that the
// desktop still takes for alive, and a screen that stays awake while the
// user exercises without touching mouse or keyboard.
//
// One desktop is chosen for the platform Qt runs on, the first time one is
// asked for: X11Desktop on X11, WaylandDesktop on Wayland. On any other
// platform this base class serves, and none of it applies: windows keep
// their task-bar entries, frames are learned once a window is shown, and a
// repaint counts as done when Qt has painted it. Another window system is
// one more subclass.
class Desktop {
public:
    virtual ~Desktop() = default;

    static Desktop &current();

    // Prepares the platform for the program's windows, before the first of
    // them is shown.
    virtual void prepareWindows();

    // Keeps the window out of the task bar the next time it is mapped.
    virtual void skipTaskbar(QWidget *window);

    // Has the window leave the screen and come back with `main` when the
    // user minimises and restores `main`, where the program cannot see the
    // minimising itself; called before each showing of the window.
    virtual void keepWithMainWindow(QWidget *window, QWidget *main);

    // Asks how wide the frame around the window will be, for a later
    // frameExtents(), where the window system answers in its own time:
    // asked early, it has answered by then.
    virtual void requestFrameExtents(QWidget *window);

    // How wide the frame around the window will be, asked before the window
    // is mapped; empty when the window system does not tell.
    virtual std::optional<QMargins> frameExtents(QWidget *window);

    // Returns once the display server has received everything the program
    // sent so far, among it the picture a repaint has just made of `painted`
    // (in the coordinates of `window`).
    virtual void sync(QWidget *window, const QRegion &painted);

    // Blocks the window thread until `deadline` on the monotonic clock, as
    // sleepUntil() does: no input is handled and nothing is repainted until
    // it returns, and nothing of the program's runs meanwhile. Where the
    // desktop asks a window whether its program is alive, and takes a
    // silence of a few seconds for a hang, it is not left to think so: the
    // blocking is on purpose and ends on time. Here, without such a desktop,
    // it only sleeps.
    virtual void holdWindowThread(std::chrono::steady_clock::time_point deadline);

    // Keeps the display server from blanking or locking the screen for
    // idleness while `window` is shown, until allowIdle(). The server ends
    // the inhibition by itself when the program's connection closes, a crash
    // included. Calling it again before allowIdle() changes nothing.
    virtual void inhibitIdle(QWidget *window);

    // Lets the screen blank and lock for idleness again under the desktop's
    // own rules.
    virtual void allowIdle();
};
