#include "waylanddesktop.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

void WaylandDesktop::sync()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    auto *display = static_cast<wl_display *>(QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    if (!display)
        return;
    // A queue of our own, so that the round trip dispatches only its own
    // answer: events for Qt's windows wait for Qt's event loop as before.
    wl_event_queue *queue = wl_display_create_queue(display);
    wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
}
