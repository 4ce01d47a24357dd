// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/waylandconnection.h"

#include "wayland-idle-inhibit-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <time.h>

namespace {

// What a registry listener is handed: the global looked for, and what it
// found of it.
struct GlobalSearch {
    const char *interface;
    uint32_t name = 0;
    bool found = false;
};

void noteGlobal(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t)
{
    auto *search = static_cast<GlobalSearch *>(data);
    if (std::strcmp(interface, search->interface) == 0) {
        search->name = name;
        search->found = true;
    }
}

void ignoreRemovedGlobal(void *, wl_registry *, uint32_t)
{
}

// Reads the compositor's globals on a queue of our own, so that the answer
// does not reach Qt's handlers, and binds the one named `interface` (when
// `binding` is given) before the registry goes. A bound object moves to the
// default queue, which outlives ours.
bool findGlobal(wl_display *display, const char *interface, const wl_interface *binding = nullptr, void **bound = nullptr)
{
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(displayOnQueue), queue);
    wl_registry *registry = wl_display_get_registry(displayOnQueue);
    wl_proxy_wrapper_destroy(displayOnQueue);
    GlobalSearch search{interface};
    static const wl_registry_listener listener = {noteGlobal, ignoreRemovedGlobal};
    wl_registry_add_listener(registry, &listener, &search);
    wl_display_roundtrip_queue(display, queue);
    if (search.found && binding) {
        *bound = wl_registry_bind(registry, search.name, binding, 1);
        wl_proxy_set_queue(static_cast<wl_proxy *>(*bound), nullptr);
    }
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    return search.found;
}

// The compositor's idle-inhibit manager, or null when it has none.
zwp_idle_inhibit_manager_v1 *idleInhibitManager(wl_display *display)
{
    void *manager = nullptr;
    findGlobal(display, zwp_idle_inhibit_manager_v1_interface.name, &zwp_idle_inhibit_manager_v1_interface, &manager);
    return static_cast<zwp_idle_inhibit_manager_v1 *>(manager);
}

} // namespace

void waylandRoundTrip(wl_display *display)
{
    // A queue of our own, so that the round trip dispatches only its own
    // answer: events for Qt's windows wait for Qt's event loop as before.
    wl_event_queue *queue = wl_display_create_queue(display);
    wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
}

zwp_idle_inhibitor_v1 *waylandInhibitIdle(wl_display *display, wl_surface *surface)
{
    zwp_idle_inhibit_manager_v1 *manager = idleInhibitManager(display);
    if (!manager)
        return nullptr;
    // The inhibitor lives on without the manager that made it.
    zwp_idle_inhibitor_v1 *inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(manager, surface);
    zwp_idle_inhibit_manager_v1_destroy(manager);
    wl_display_flush(display);
    return inhibitor;
}

void waylandAllowIdle(wl_display *display, zwp_idle_inhibitor_v1 *inhibitor)
{
    zwp_idle_inhibitor_v1_destroy(inhibitor);
    wl_display_flush(display);
}

bool waylandCompositorDrawsFrames(wl_display *display)
{
    // The extension's interface is only looked for by name: the program
    // makes no request of it, Qt does.
    return findGlobal(display, "zxdg_decoration_manager_v1");
}

bool waylandDispatchUntil(wl_display *display, long long deadlineNanoseconds)
{
    constexpr long long nanosecondsPerSecond = 1000000000;
    for (;;) {
        // Qt's event thread may be a reader of the same connection: the
        // client library lets several threads read it when each announces
        // its read first. An announcement is refused while events wait on
        // the default queue, and those are dispatched first.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        }
        // What Qt's handlers sent in answer, a pong among them, goes out
        // before the wait.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long remaining = deadlineNanoseconds - (now.tv_sec * nanosecondsPerSecond + now.tv_nsec);
        if (remaining <= 0) {
            wl_display_cancel_read(display);
            return true;
        }
        const timespec timeout{time_t(remaining / nanosecondsPerSecond), long(remaining % nanosecondsPerSecond)};
        pollfd connection{wl_display_get_fd(display), POLLIN, 0};
        const int ready = ppoll(&connection, 1, &timeout, nullptr);
        if (ready > 0) {
            if (wl_display_read_events(display) < 0)
                return false;
        } else {
            wl_display_cancel_read(display);
            if (ready < 0 && errno != EINTR)
                return false;
        }
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    }
}

wl_event_queue *waylandHoldEvents(wl_display *display, wl_proxy *const *proxies, int count)
{
    // One queue serves every wait on the connection, empty between them,
    // rather than one made and destroyed for each: the release after the
    // last wait never comes when the program ends during it, and by the
    // time the program's statics go, Qt has closed the connection the queue
    // belongs to.
    static wl_display *queueDisplay = nullptr;
    static wl_event_queue *queue = nullptr;
    if (queueDisplay != display) {
        queueDisplay = display;
        queue = wl_display_create_queue(display);
    }
    for (int i = 0; i < count; ++i)
        wl_proxy_set_queue(proxies[i], queue);
    return queue;
}

void waylandReleaseEvents(wl_display *display, wl_event_queue *queue, wl_proxy *const *proxies, int count)
{
    // Back on the default queue first: on this thread, Qt dispatches what
    // comes from now on only after what was held.
    for (int i = 0; i < count; ++i)
        wl_proxy_set_queue(proxies[i], nullptr);
    wl_display_dispatch_queue_pending(display, queue);
}
