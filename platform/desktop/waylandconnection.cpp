// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/waylandconnection.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>

namespace {

void bindIdleInhibitManager(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        *static_cast<zwp_idle_inhibit_manager_v1 **>(data) =
            static_cast<zwp_idle_inhibit_manager_v1 *>(wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void ignoreRemovedGlobal(void *, wl_registry *, uint32_t)
{
}

// The compositor's idle-inhibit manager, or null when it has none. The
// registry is read on a queue of our own, so that its answer does not
// reach Qt's handlers; the manager then moves to the default queue, which
// outlives ours (it sends no events).
zwp_idle_inhibit_manager_v1 *idleInhibitManager(wl_display *display)
{
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(displayOnQueue), queue);
    wl_registry *registry = wl_display_get_registry(displayOnQueue);
    wl_proxy_wrapper_destroy(displayOnQueue);
    zwp_idle_inhibit_manager_v1 *manager = nullptr;
    static const wl_registry_listener listener = {bindIdleInhibitManager, ignoreRemovedGlobal};
    wl_registry_add_listener(registry, &listener, &manager);
    wl_display_roundtrip_queue(display, queue);
    if (manager)
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(manager), nullptr);
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    return manager;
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
