#pragma once

#include <QMargins>

#include <optional>

#include <xcb/xcb.h>

class QWidget;

// The few things the program asks of an X11 desktop directly, because Qt has
// no portable call for them. On other window systems each call does nothing.
class X11Desktop {
public:
    // Keeps the window out of the task bar the next time it is mapped. A
    // window manager drops this hint when a window is withdrawn, so it is set
    // again before every showing.
    static void skipTaskbar(QWidget *window);

    // Asks the window manager how wide the frame around the window will be,
    // before the window is mapped, so that it can be sized to its outer size
    // from the first frame. Empty when the window manager does not answer.
    static std::optional<QMargins> frameExtents(QWidget *window);

    // Returns once the X server has carried out every request sent so far,
    // so that what was just painted is on the screen.
    static void sync();

    // The atom of `name` on connection `c`, or XCB_ATOM_NONE.
    static xcb_atom_t atom(xcb_connection_t *c, const char *name);

    // Whether an X11 display can be opened (for a clear message at start-up).
    static bool displayReachable();
};
