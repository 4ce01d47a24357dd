// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/desktop/desktop.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

// The X server's connection is known here only by name, so that the
// libraries that include this header need not find xcb's headers.
struct xcb_connection_t;

// The desktop of an X server and its window manager, reached through Qt's
// own connection to the server.
class X11Desktop : public Desktop {
public:
    X11Desktop();

    // Keeps the window out of the task bar the next time it is mapped. A
    // window manager drops this hint when a window is withdrawn, so it is set
    // again before every showing.
    void skipTaskbar(QWidget *window) override;

    // Asks the window manager how wide the frame around the window will be.
    // It answers by setting a property on the window, which frameExtents()
    // reads.
    void requestFrameExtents(QWidget *window) override;

    // The frame the window manager will put around the window, known before
    // the window is mapped, so that it can be sized to its outer size from
    // the first frame. Asks for it if the window has no answer yet and waits
    // a little. Empty when the window manager does not answer.
    std::optional<QMargins> frameExtents(QWidget *window) override;

    // Returns once the X server has carried out every request sent so far,
    // what was just painted among them, in one round trip.
    void sync(QWidget *window, const QRegion &painted) override;

    // Takes _NET_WM_PING out of the WM_PROTOCOLS of each of the program's
    // windows for as long as the window thread is held, and puts it back
    // when the event loop runs again. The window manager pings only windows that list it, so it asks
    // nothing that the held thread could not answer, and takes none of them
    // for hung; outside the wait it pings them as ever. Qt answers the ping
    // only on the window thread, and no X client can read the ping meant for
    // another's windows.
    void holdWindowThread(std::chrono::steady_clock::time_point deadline) override;

    // Suspends the X server's screen saver and its power saving (DPMS) for
    // as long as the program is connected, through the MIT-SCREEN-SAVER
    // extension. The suspension belongs to the program's connection, so the
    // server lifts it when the connection closes.
    void inhibitIdle(QWidget *window) override;
    void allowIdle() override;

    // Whether an X11 display can be opened (for a clear message at start-up).
    static bool displayReachable();

private:
    std::optional<QMargins> readFrameExtents(QWidget *window);

    xcb_connection_t *m_connection;
    // The atoms, which the X protocol defines as 32-bit numbers.
    std::uint32_t m_wmState;
    std::uint32_t m_skipTaskbar;
    std::uint32_t m_requestFrameExtents;
    std::uint32_t m_frameExtents;
    std::uint32_t m_wmProtocols;
    std::uint32_t m_ping;
    bool m_idleInhibited = false;
    // The WM_PROTOCOLS of each of the program's windows on the server, as
    // Qt set them, by window.
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_protocols;
};
