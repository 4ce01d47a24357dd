// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/desktop.h"

#include "platform/core/sleep.h"

#include "platform/desktop/waylanddesktop.h"
#include "platform/desktop/x11desktop.h"

#include <QGuiApplication>

#include <memory>

Desktop &Desktop::current()
{
    static const std::unique_ptr<Desktop> desktop = []() -> std::unique_ptr<Desktop> {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("xcb"))
            return std::make_unique<X11Desktop>();
        if (platform == QLatin1String("wayland"))
            return std::make_unique<WaylandDesktop>();
        return std::make_unique<Desktop>();
    }();
    return *desktop;
}

void Desktop::prepareWindows()
{
}

void Desktop::skipTaskbar(QWidget *)
{
}

void Desktop::keepWithMainWindow(QWidget *, QWidget *)
{
}

void Desktop::requestFrameExtents(QWidget *)
{
}

std::optional<QMargins> Desktop::frameExtents(QWidget *)
{
    return std::nullopt;
}

void Desktop::sync(QWidget *, const QRegion &)
{
}

void Desktop::holdWindowThread(std::chrono::steady_clock::time_point deadline)
{
    sleepUntil(deadline);
}

void Desktop::inhibitIdle(QWidget *)
{
}

void Desktop::allowIdle()
{
}
