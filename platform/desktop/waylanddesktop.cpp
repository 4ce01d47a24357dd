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
        if (!loaded.roundTrip || !loaded.inhibitIdle || !loaded.allowIdle || !loaded.compositorDrawsFrames) {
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
