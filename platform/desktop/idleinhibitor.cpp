// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/idleinhibitor.h"

#include "platform/desktop/desktop.h"
#include "platform/desktop/portalinhibition.h"
#include "platform/desktop/screensaverinhibition.h"
#include "platform/desktop/sessionmanagerinhibition.h"

#include <QFile>
#include <QGuiApplication>
#include <QWidget>

namespace {

// What the desktop may show the user about why the screen stays awake.
const QString reason = QStringLiteral("Идёт упражнение");

// The window as the portal identifies windows of an X11 client; Wayland
// windows are named only through an exported handle, which inhibiting needs
// no more than it needs the window at all.
QString portalWindowId(QWidget *window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    return {};
}

// The X11 window as GNOME's session manager takes it; Wayland windows have
// no such number.
uint sessionManagerWindowId(QWidget *window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return uint(window->winId());
    return 0;
}

// Whether the program runs in a Flatpak or Snap sandbox, where the session
// manager cannot be reached and the portal inhibits on the program's behalf
// with the sandbox's application id.
bool sandboxed()
{
    return QFile::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

} // namespace

IdleInhibitor::IdleInhibitor(QWidget *window, const QDBusConnection &bus)
    : QObject(window)
    , m_window(window)
    , m_bus(bus)
{
}

IdleInhibitor::~IdleInhibitor()
{
    release();
}

void IdleInhibitor::acquire()
{
    if (m_wanted)
        return;
    m_wanted = true;
    Desktop::current().inhibitIdle(m_window);
    // Without a session bus, or once it has gone, the display server's
    // inhibition is all there is.
    if (!m_bus.isConnected())
        return;
    // Both routes at once, so that neither waits for the other's answer:
    // where GNOME's session manager runs, it holds the inhibition the portal
    // cannot; elsewhere it is not there to ask.
    if (!sandboxed())
        m_sessionManager = new SessionManagerInhibition(m_bus, sessionManagerWindowId(m_window), reason);
    askPortal();
}

void IdleInhibitor::release()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    Desktop::current().allowIdle();
    if (m_sessionManager)
        m_sessionManager->release();
    if (m_portal)
        m_portal->release();
    if (m_screenSaver)
        m_screenSaver->release();
    m_sessionManager = nullptr;
    m_portal = nullptr;
    m_screenSaver = nullptr;
}

void IdleInhibitor::askPortal()
{
    m_portal = new PortalInhibition(m_bus, portalWindowId(m_window), reason);
    connect(m_portal, &PortalInhibition::refused, this, &IdleInhibitor::askScreenSaver);
}

void IdleInhibitor::askScreenSaver()
{
    m_screenSaver = new ScreenSaverInhibition(m_bus, QGuiApplication::applicationDisplayName(), reason);
}
