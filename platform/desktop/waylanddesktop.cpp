// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/waylanddesktop.h"

#include "platform/desktop/waylandconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <dlfcn.h>

#include <vector>

namespace {

// The requests on the compositor, in the module beside the program (see
// waylandconnection.h). It is looked for at one place relative to the
// program's own file, where the install rules put it and where the build
// leaves it for the tests; without it, nothing is synchronised or inhibited.
struct WaylandModule {
    decltype(&waylandRoundTrip) roundTrip = nullptr;
    decltype(&waylandInhibitIdle) inhibitIdle = nullptr;
    decltype(&waylandAllowIdle) allowIdle = nullptr;
    decltype(&waylandCompositorDrawsFrames) compositorDrawsFrames = nullptr;
    decltype(&waylandDispatchUntil) dispatchUntil = nullptr;
    decltype(&waylandHoldEvents) holdEvents = nullptr;
    decltype(&waylandReleaseEvents) releaseEvents = nullptr;
};

const WaylandModule &waylandModule()
{
    static const WaylandModule module = [] {
        WaylandModule loaded;
        const QByteArray path = QFile::encodeName(QCoreApplication::applicationDirPath() + QLatin1String("/" MAYATNITSA_WAYLAND_MODULE));
        void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qWarning("Cannot load the Wayland module: %s", dlerror());
            return loaded;
        }
        loaded.roundTrip = reinterpret_cast<decltype(loaded.roundTrip)>(dlsym(handle, "waylandRoundTrip"));
        loaded.inhibitIdle = reinterpret_cast<decltype(loaded.inhibitIdle)>(dlsym(handle, "waylandInhibitIdle"));
        loaded.allowIdle = reinterpret_cast<decltype(loaded.allowIdle)>(dlsym(handle, "waylandAllowIdle"));
        loaded.compositorDrawsFrames = reinterpret_cast<decltype(loaded.compositorDrawsFrames)>(dlsym(handle, "waylandCompositorDrawsFrames"));
        loaded.dispatchUntil = reinterpret_cast<decltype(loaded.dispatchUntil)>(dlsym(handle, "waylandDispatchUntil"));
        loaded.holdEvents = reinterpret_cast<decltype(loaded.holdEvents)>(dlsym(handle, "waylandHoldEvents"));
        loaded.releaseEvents = reinterpret_cast<decltype(loaded.releaseEvents)>(dlsym(handle, "waylandReleaseEvents"));
        if (!loaded.roundTrip || !loaded.inhibitIdle || !loaded.allowIdle || !loaded.compositorDrawsFrames || !loaded.dispatchUntil || !loaded.holdEvents
            || !loaded.releaseEvents) {
            qWarning("The Wayland module %s lacks a function", path.constData());
            return WaylandModule{};
        }
        return loaded;
    }();
    return module;
}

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

// The surface Qt made for the window, if it has one yet. Qt hands it out
// only through the platform plugin's native interface.
wl_surface *windowSurface(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return nullptr;
    return static_cast<wl_surface *>(QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", handle));
}

// The shell-surface objects Qt made for the program's windows as they are
// now (xdg_surface and xdg_toplevel), which Qt hands out only through the
// platform plugin's native interface.
std::vector<wl_proxy *> windowShellObjects()
{
    std::vector<wl_proxy *> objects;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (!window->handle())
            continue;
        for (const QByteArray &resource : {QByteArrayLiteral("xdg_surface"), QByteArrayLiteral("xdg_toplevel")}) {
            if (void *object = native->nativeResourceForWindow(resource, window))
                objects.push_back(static_cast<wl_proxy *>(object));
        }
    }
    return objects;
}

} // namespace

WaylandDesktop::WaylandDesktop()
    : m_display(displayConnection())
{
}

void WaylandDesktop::prepareWindows()
{
    static const char variable[] = "QT_WAYLAND_DISABLE_WINDOWDECORATION";
    if (!m_display || !waylandModule().compositorDrawsFrames || qEnvironmentVariableIsSet(variable))
        return;
    // Qt reads the variable once, when it makes the first window. It stays
    // set for the programs this one starts: on this compositor they get its
    // frames too.
    if (waylandModule().compositorDrawsFrames(m_display))
        qputenv(variable, "1");
}

void WaylandDesktop::keepWithMainWindow(QWidget *window, QWidget *main)
{
    // Qt sends the parent when it makes the window's shell surface, as the
    // window is shown, so both need their QWindow now.
    window->winId();
    main->winId();
    window->windowHandle()->setTransientParent(main->windowHandle());
}

void WaylandDesktop::sync(QWidget *, const QRegion &)
{
    if (m_display && waylandModule().roundTrip)
        waylandModule().roundTrip(m_display);
}

void WaylandDesktop::holdWindowThread(std::chrono::steady_clock::time_point deadline)
{
    const WaylandModule &module = waylandModule();
    if (!m_display || !module.dispatchUntil) {
        Desktop::holdWindowThread(deadline);
        return;
    }
    // Qt 6.4 closes a window in its very handler of xdg_toplevel.close, so
    // what the compositor tells the windows' shell surfaces (a close, a new
    // size or state) waits on a queue of its own, which is dispatched after
    // the tick, from the event loop, as the rest of what came meanwhile is.
    // It stays held until then, so that nothing of it overtakes what came
    // first.
    std::vector<wl_proxy *> held = windowShellObjects();
    wl_event_queue *queue = module.holdEvents(m_display, held.data(), int(held.size()));
    // The module counts on the monotonic clock, which is the steady clock's
    // on Linux. Where the connection fails, the rest of the wait is a plain
    // sleep, and Qt's event loop reports the failure after it.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    if (!module.dispatchUntil(m_display, since.count()))
        Desktop::holdWindowThread(deadline);
    // A window hidden before the release has lost its shell surface, and
    // one shown has new ones; those of the windows as they are then are all
    // that can still be on the queue.
    QMetaObject::invokeMethod(
        qApp,
        [display = m_display, queue] {
            std::vector<wl_proxy *> current = windowShellObjects();
            waylandModule().releaseEvents(display, queue, current.data(), int(current.size()));
        },
        Qt::QueuedConnection);
}

void WaylandDesktop::inhibitIdle(QWidget *window)
{
    if (!m_display || m_idleInhibitor || !waylandModule().inhibitIdle)
        return;
    if (wl_surface *surface = windowSurface(window))
        m_idleInhibitor = waylandModule().inhibitIdle(m_display, surface);
}

void WaylandDesktop::allowIdle()
{
    if (!m_idleInhibitor)
        return;
    waylandModule().allowIdle(m_display, m_idleInhibitor);
    m_idleInhibitor = nullptr;
}
