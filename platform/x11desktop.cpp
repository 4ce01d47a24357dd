/*
 * Talks to the X server directly for window hints, frame sizes and synchronisation. Most calls
 * borrow Qt's own connection, so their requests are ordered with Qt's; when Qt does not run on X11
 * they do nothing or return an empty result. displayReachable() instead opens a connection of its
 * own and needs no application object.
 */
#include "x11desktop.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <unistd.h>
#include <vector>

namespace {

// The connection belongs to Qt and must not be closed by callers.
xcb_connection_t *connection()
{
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
    return nullptr;
}

} // namespace

// Waits for the server's answer, which is why callers keep the results in static variables. The 0
// asks the server to create an atom that does not exist yet; a failed request gives XCB_ATOM_NONE.
xcb_atom_t X11Desktop::atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

void X11Desktop::skipTaskbar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    static const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    // Asking for the id makes Qt create the native window if there is none yet.
    const auto id = xcb_window_t(window->winId());
    // Keep whatever states Qt or the user set already; Qt merges them with its
    // own when it maps the window.
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr)) {
        const auto *existing = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes make 3 atoms.
        states.assign(existing, existing + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
        free(reply);
    }
    if (std::find(states.begin(), states.end(), skip) == states.end())
        states.push_back(skip);
    // Replaces the whole list, so the states read above have to be written back along with the new
    // one.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
}

std::optional<QMargins> X11Desktop::frameExtents(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    static const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    static const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const auto id = xcb_window_t(window->winId());
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // The request goes to the root window with the substructure masks, which is how a window
    // manager receives client messages.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, reinterpret_cast<const char *>(&message));
    // The window manager answers by setting a property; give it a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        std::optional<QMargins> result;
        if (reply && xcb_get_property_value_length(reply) == 4 * int(sizeof(uint32_t))) {
            // The window manager counts device pixels, the window's geometry
            // is in device-independent ones: divide by the device pixel ratio
            // and round as Qt rounds the frame margins it reports itself.
            const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            const qreal ratio = window->devicePixelRatio();
            const auto scaled = [ratio](uint32_t pixels) { return qRound(pixels / ratio); };
            // QMargins takes left, top, right, bottom, hence the swapped indices. At a ratio of 2
            // the values 4, 4, 30, 4 become margins of 2, 15, 2, 2.
            result = QMargins(scaled(value[0]), scaled(value[2]), scaled(value[1]), scaled(value[3])); // left, right, top, bottom
        }
        free(reply);
        if (result)
            return result;
        usleep(2000);
    }
    return std::nullopt;
}

// The server handles a connection's requests in order, so once this reply arrives the earlier ones
// have been processed. The focus it reports is discarded.
void X11Desktop::sync()
{
    if (xcb_connection_t *c = connection())
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool X11Desktop::displayReachable()
{
    // xcb_connect returns a connection object even on failure, so the error must be queried, and
    // the object released either way.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return reachable;
}
