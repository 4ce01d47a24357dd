// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// The requests WaylandDesktop makes on the program's connection to the
// compositor. They live in a module of their own (wayland.so), loaded only on
// Wayland, because they need the Wayland client library: the protocol code
// generated for the idle-inhibit extension refers to that library's data, so
// linking it into the program would load the library, and libffi with it, on
// X11 too. On Wayland, Qt's platform plugin has loaded it already.
//
// The module and the program are built together, so these declarations are
// the whole contract between them; WaylandDesktop looks the functions up by
// these names.

#include <cstdint>

struct wl_display;
struct wl_event_queue;
struct wl_proxy;
struct wl_surface;
struct zwp_idle_inhibitor_v1;

extern "C" {

// Returns once the compositor has handled every request sent on `display`
// so far. Events for Qt's windows are left for Qt's event loop.
void waylandRoundTrip(wl_display *display);

// An inhibitor of idleness on `surface`, made through the compositor's
// idle-inhibit extension; null when the compositor lacks it.
zwp_idle_inhibitor_v1 *waylandInhibitIdle(wl_display *display, wl_surface *surface);

// Destroys an inhibitor made by waylandInhibitIdle(), which ends it.
void waylandAllowIdle(wl_display *display, zwp_idle_inhibitor_v1 *inhibitor);

// Waits on the window thread for the compositor's events until
// `deadlineNanoseconds` on the monotonic clock (CLOCK_MONOTONIC, as
// std::chrono::steady_clock counts it), or until it fails, and dispatches
// what arrives on the default queue as Qt's own event loop does, so that Qt
// answers xdg_wm_base.ping at once. Everything else Qt's handlers make of
// those events waits in Qt's queues for its event loop. Returns false when
// the connection failed.
bool waylandDispatchUntil(wl_display *display, long long deadlineNanoseconds);

// Moves the `count` objects of `proxies` to the connection's holding queue,
// which nobody dispatches until waylandReleaseEvents(): the events the
// compositor sends them meanwhile wait there, in order.
wl_event_queue *waylandHoldEvents(wl_display *display, wl_proxy *const *proxies, int count);

// Moves the `count` objects of `proxies` back to the default queue, then
// dispatches, in order, what the holding queue of waylandHoldEvents() holds.
// `proxies` must name every object still on that queue.
void waylandReleaseEvents(wl_display *display, wl_event_queue *queue, wl_proxy *const *proxies, int count);

// Whether the compositor offers to draw the frames of windows itself (the
// xdg-decoration extension), which Qt asks of it for every window.
bool waylandCompositorDrawsFrames(wl_display *display);
}
