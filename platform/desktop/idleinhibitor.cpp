// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/idleinhibitor.h"

#include "platform/desktop/desktop.h"
#include "platform/desktop/portalinhibition.h"
#include "platform/desktop/screensaverinhibition.h"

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
    m_portal = new PortalInhibition(m_bus, portalWindowId(m_window), reason);
    connect(m_portal, &PortalInhibition::refused, this, &IdleInhibitor::askScreenSaver);
}

void IdleInhibitor::release()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    Desktop::current().allowIdle();
    if (m_portal)
        m_portal->release();
    if (m_screenSaver)
        m_screenSaver->release();
    m_portal = nullptr;
    m_screenSaver = nullptr;
}

void IdleInhibitor::askScreenSaver()
{
    m_screenSaver = new ScreenSaverInhibition(m_bus, QGuiApplication::applicationDisplayName(), reason);
}
