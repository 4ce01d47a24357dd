#pragma once

// What the program asks of a Wayland compositor directly, because Qt has no
// portable call for it. On other window systems the call does nothing.
class WaylandDesktop {
public:
    // Sends every request made so far on the program's connection, the
    // buffer a repaint has just committed among them, and returns once the
    // compositor has handled them. Qt would otherwise send them only when its
    // event loop next waits, so a picture painted before the window thread
    // blocks would not reach the compositor until the block is over. The
    // compositor shows the committed buffer on its next repaint of the
    // screen; no client can make it present sooner.
    static void sync();
};
