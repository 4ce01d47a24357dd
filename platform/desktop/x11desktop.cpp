// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/x11desktop.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <array>
#include <iterator>
#include <map>
#include <type_traits>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

static_assert(std::is_same_v<xcb_atom_t, std::uint32_t>, "the header keeps the atoms as 32-bit numbers");

namespace {

xcb_connection_t *qtConnection()
{
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
    return nullptr;
}

// The client side of the X server's screen-saver extension. Only an
// exercise needs it, so its library is loaded when the first exercise
// starts, not with the program; without the library nothing is suspended
// this way.
struct ScreenSaverLibrary {
    xcb_extension_t *extension = nullptr;
    xcb_void_cookie_t (*suspend)(xcb_connection_t *c, uint32_t suspend) = nullptr;
};

const ScreenSaverLibrary &screenSaverLibrary()
{
    static const ScreenSaverLibrary library = [] {
        ScreenSaverLibrary loaded;
        if (void *handle = dlopen("libxcb-screensaver.so.0", RTLD_NOW | RTLD_LOCAL)) {
            loaded.extension = static_cast<xcb_extension_t *>(dlsym(handle, "xcb_screensaver_id"));
            loaded.suspend = reinterpret_cast<decltype(loaded.suspend)>(dlsym(handle, "xcb_screensaver_suspend"));
        }
        return loaded;
    }();
    return library;
}

// Whether the server has the screen-saver extension, and the program its
// library; without them, there is no saver of the server's own to suspend.
bool hasScreenSaverExtension(xcb_connection_t *c)
{
    const ScreenSaverLibrary &library = screenSaverLibrary();
    if (!library.extension || !library.suspend)
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, library.extension);
    return extension && extension->present;
}

} // namespace

X11Desktop::X11Desktop()
    : m_connection(qtConnection())
{
    // All the names in one round trip to the server.
    const std::array names
        = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "WM_PROTOCOLS", "_NET_WM_PING"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, uint16_t(strlen(names[i])), names[i]);
    std::array<xcb_atom_t, names.size()> atoms{};
    for (size_t i = 0; i < names.size(); ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
    }
    m_wmState = atoms[0];
    m_skipTaskbar = atoms[1];
    m_requestFrameExtents = atoms[2];
    m_frameExtents = atoms[3];
    m_wmProtocols = atoms[4];
    m_ping = atoms[5];
}

void X11Desktop::skipTaskbar(QWidget *window)
{
    const auto id = xcb_window_t(window->winId());
    // Keep whatever states Qt or the user set already; Qt merges them with its
    // own when it maps the window.
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t *reply
        = xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, id, m_wmState, XCB_ATOM_ATOM, 0, 64), nullptr)) {
        const auto *existing = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        states.assign(existing, existing + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
        free(reply);
    }
    if (std::find(states.begin(), states.end(), m_skipTaskbar) == states.end())
        states.push_back(m_skipTaskbar);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_wmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
}

void X11Desktop::requestFrameExtents(QWidget *window)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = m_requestFrameExtents;
    xcb_send_event(m_connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_connection);
}

std::optional<QMargins> X11Desktop::readFrameExtents(QWidget *window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, xcb_window_t(window->winId()), m_frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> result;
    if (reply && xcb_get_property_value_length(reply) == 4 * int(sizeof(uint32_t))) {
        // The window manager counts device pixels, the window's geometry
        // is in device-independent ones: divide by the device pixel ratio
        // and round as Qt rounds the frame margins it reports itself.
        const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        const qreal ratio = window->devicePixelRatio();
        const auto scaled = [ratio](uint32_t pixels) { return qRound(pixels / ratio); };
        result = QMargins(scaled(value[0]), scaled(value[2]), scaled(value[1]), scaled(value[3])); // left, right, top, bottom
    }
    free(reply);
    return result;
}

std::optional<QMargins> X11Desktop::frameExtents(QWidget *window)
{
    if (const std::optional<QMargins> answered = readFrameExtents(window))
        return answered;
    requestFrameExtents(window);
    // The window manager answers by setting the property; give it a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        usleep(2000);
        if (const std::optional<QMargins> answered = readFrameExtents(window))
            return answered;
    }
    return std::nullopt;
}

void X11Desktop::sync(QWidget *window, const QRegion &painted)
{
    // Qt hands a picture to the server in shared memory, and before it next
    // paints into an area so handed over, it waits for the server to have
    // read it: a round trip at the start of the next repaint, which in the
    // trainer's tick falls between the wake-up and the large picture's
    // hand-over. Preparing the painted area for painting makes Qt take that
    // round trip now, where one is due anyway, and forget the area as
    // pending. Where Qt hands pictures over otherwise, it sends nothing
    // then, and a round trip of our own follows.
    //
    // Written for Qt 6.4.2's backing store on XCB with shared memory; no
    // report in Qt's bug tracker is known to us. qt_workarounds_test's
    // repaintLeavesNoRoundTripPending expects the plain backing store to
    // leave the round trip to the next paint, and passes there on a Qt that
    // does not; then preparing the area here can go.
    const uint64_t sent = xcb_total_written(m_connection);
    if (QBackingStore *store = window->backingStore()) {
        store->beginPaint(painted);
        store->endPaint();
    }
    if (xcb_total_written(m_connection) == sent)
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void X11Desktop::holdWindowThread(std::chrono::steady_clock::time_point deadline)
{
    // A ping that comes during a shorter wait is answered after the tick,
    // long before any desktop gives up on it (mutter and KWin wait five
    // seconds), so at fast tempi the window manager is not told of two
    // changes of every window's protocols each tick.
    constexpr auto longestWaitAnsweredAfter = std::chrono::seconds(1);
    if (deadline - std::chrono::steady_clock::now() < longestWaitAnsweredAfter) {
        Desktop::holdWindowThread(deadline);
        return;
    }
    // Qt sets a window's protocols once, as it makes the window on the
    // server, so they are read once for each window (in one round trip for
    // all that are new) and kept for as long as the window is there: a tick
    // then costs no round trip of its own.
    std::map<std::uint32_t, std::vector<std::uint32_t>> protocols;
    std::vector<std::pair<xcb_window_t, xcb_get_property_cookie_t>> unknown;
    for (const QWindow *window : QGuiApplication::allWindows()) {
        if (!window->handle())
            continue;
        const auto id = xcb_window_t(window->winId());
        if (const auto known = m_protocols.find(id); known != m_protocols.end())
            protocols.insert(*known);
        else
            unknown.emplace_back(id, xcb_get_property(m_connection, 0, id, m_wmProtocols, XCB_ATOM_ATOM, 0, 32));
    }
    for (const auto &[id, cookie] : unknown) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (!reply)
            continue;
        const auto *value = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        protocols[id].assign(value, value + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
        free(reply);
    }
    m_protocols = std::move(protocols);

    std::vector<xcb_window_t> withdrawn;
    for (const auto &[id, listed] : m_protocols) {
        std::vector<xcb_atom_t> kept;
        std::copy_if(listed.begin(), listed.end(), std::back_inserter(kept), [this](xcb_atom_t protocol) { return protocol != m_ping; });
        if (kept.size() == listed.size())
            continue;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_wmProtocols, XCB_ATOM_ATOM, 32, uint32_t(kept.size()), kept.data());
        withdrawn.push_back(id);
    }
    // Sent at once: the server carries the change out long before a user
    // can ask for anything, and tells the window manager of it before it
    // tells it of any later input.
    xcb_flush(m_connection);
    Desktop::holdWindowThread(deadline);
    // The protocols come back once the event loop runs again, after the
    // tick, so that the picture due at the deadline is not held up by it.
    // A window destroyed by then is left alone.
    QMetaObject::invokeMethod(
        qApp,
        [this, withdrawn] {
            for (const QWindow *window : QGuiApplication::allWindows()) {
                const auto id = xcb_window_t(window->handle() ? window->winId() : 0);
                if (std::find(withdrawn.begin(), withdrawn.end(), id) == withdrawn.end())
                    continue;
                const std::vector<xcb_atom_t> &listed = m_protocols[id];
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_wmProtocols, XCB_ATOM_ATOM, 32, uint32_t(listed.size()), listed.data());
            }
            xcb_flush(m_connection);
        },
        Qt::QueuedConnection);
}

void X11Desktop::inhibitIdle(QWidget *)
{
    // The server counts a client's suspensions, so only the first one is sent.
    if (m_idleInhibited || !hasScreenSaverExtension(m_connection))
        return;
    screenSaverLibrary().suspend(m_connection, 1);
    xcb_flush(m_connection);
    m_idleInhibited = true;
}

void X11Desktop::allowIdle()
{
    if (!m_idleInhibited)
        return;
    screenSaverLibrary().suspend(m_connection, 0);
    xcb_flush(m_connection);
    m_idleInhibited = false;
}

bool X11Desktop::displayReachable()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return reachable;
}
