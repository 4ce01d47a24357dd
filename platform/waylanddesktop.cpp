// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "waylanddesktop.h"

#include <QGuiApplication>
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <qpa/qplatformnativeinterface.h>
#endif

#include <wayland-client.h>

namespace {

wl_display *displayConnection()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto *wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland ? wayland->display() : nullptr;
#else
    // Before Qt 6.5 the connection is handed out only through the platform
    // plugin's native interface, part of Qt's private headers.
    return static_cast<wl_display *>(QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
#endif
}

} // namespace

WaylandDesktop::WaylandDesktop()
    : m_display(displayConnection())
{
}

void WaylandDesktop::sync()
{
    if (!m_display)
        return;
    // A queue of our own, so that the round trip dispatches only its own
    // answer: events for Qt's windows wait for Qt's event loop as before.
    wl_event_queue *queue = wl_display_create_queue(m_display);
    wl_display_roundtrip_queue(m_display, queue);
    wl_event_queue_destroy(queue);
}
