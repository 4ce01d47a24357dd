// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/desktop/cookieinhibition.h"

// One idle inhibition asked of the session's org.freedesktop.ScreenSaver
// service, for desktops without the XDG desktop portal.
class ScreenSaverInhibition : public CookieInhibition {
    Q_OBJECT

public:
    ScreenSaverInhibition(const QDBusConnection &bus, const QString &application, const QString &reason);
};
