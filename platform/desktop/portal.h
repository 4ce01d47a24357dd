// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Where the XDG desktop portal answers on the session bus: the desktop's
// settings and the inhibition of idleness both come from this one object.
inline const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's group of the desktop-neutral settings that every desktop may
// hand out, the wishes for less motion and more contrast among them.
inline const QString appearanceSettings = QStringLiteral("org.freedesktop.appearance");
