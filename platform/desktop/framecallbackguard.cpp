// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/framecallbackguard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QThread>
#include <QWindow>

#include <cerrno>
#include <mutex>

#include <dlfcn.h>

struct wl_display;
struct wl_event_queue;

namespace {

// Held by the window thread while a window hides, and by any other thread
// while it dispatches the compositor's events.
std::mutex &hideLock()
{
    static std::mutex lock;
    return lock;
}

bool onWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

// The client library's function of this name, which Qt's frame-callback
// thread calls to dispatch its queue: the program defines it, and exports it
// (see the desktop library's CMakeLists.txt), so that the dynamic linker binds
// Qt's calls to this definition. It takes the hide lock off the window thread
// and leaves the work to the library's own definition. The program does not
// link the client library; whoever calls this has loaded it.
extern "C" int wl_display_dispatch_queue_pending(wl_display *display, wl_event_queue *queue)
{
    using Dispatch = int (*)(wl_display *, wl_event_queue *);
    static const Dispatch library = []() -> Dispatch {
        void *loaded = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
        return loaded ? reinterpret_cast<Dispatch>(dlsym(loaded, "wl_display_dispatch_queue_pending")) : nullptr;
    }();
    if (!library) {
        errno = ENOSYS;
        return -1;
    }
    if (onWindowThread())
        return library(display, queue);
    const std::lock_guard lock(hideLock());
    return library(display, queue);
}

FrameCallbackGuard::FrameCallbackGuard()
{
    const QList<QWindow *> windows = QGuiApplication::allWindows();
    for (QWindow *window : windows)
        watch(window);
    qApp->installEventFilter(this);
}

bool FrameCallbackGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWindowType())
        return false;
    auto *window = static_cast<QWindow *>(watched);
    if (event->type() == QEvent::PlatformSurface && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
        watch(window);
    else if (event->type() == QEvent::Hide)
        endHide(window);
    return false;
}

void FrameCallbackGuard::watch(QWindow *window)
{
    if (m_watched.contains(window))
        return;
    m_watched.insert(window);
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        // Only a window with a platform window goes on to the hide event.
        if (!visible && window->handle())
            beginHide(window);
    });
    connect(window, &QObject::destroyed, this, [this, window] {
        endHide(window);
        m_watched.remove(window);
    });
}

void FrameCallbackGuard::beginHide(QWindow *window)
{
    if (m_hiding.contains(window))
        return;
    if (m_hiding.isEmpty())
        hideLock().lock();
    m_hiding.insert(window);
}

void FrameCallbackGuard::endHide(QWindow *window)
{
    if (!m_hiding.remove(window))
        return;
    if (m_hiding.isEmpty())
        hideLock().unlock();
}
