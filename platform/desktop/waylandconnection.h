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

// Whether the compositor offers to draw the frames of windows itself (the
// xdg-decoration extension), which Qt asks of it for every window.
bool waylandCompositorDrawsFrames(wl_display *display);
}
