// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/screensaverinhibition.h"

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, method);
}

} // namespace

ScreenSaverInhibition::ScreenSaverInhibition(const QDBusConnection &bus, const QString &application, const QString &reason)
    : CookieInhibition(bus)
{
    ask(screenSaverCall(QStringLiteral("Inhibit")) << application << reason, screenSaverCall(QStringLiteral("UnInhibit")));
}
