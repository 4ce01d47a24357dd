// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/accessibilityupdates.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// Where the bridge publishes the application and its objects.
const QString objectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

QString pathOf(QAccessibleInterface *interface)
{
    if (interface->role() == QAccessible::Application)
        return rootPath;
    return objectPathPrefix + QString::number(QAccessible::uniqueId(interface));
}

// Sends the property change "accessible-name" with the new name as its
// value; false where no AT-SPI bus is there to send it on.
bool sendNameChange(const QDBusConnection &connection, QAccessibleInterface *interface)
{
    if (!connection.isConnected() || !interface || !interface->isValid())
        return false;
    // Every AT-SPI event ends with the application's root object, a
    // (bus name, object path) pair.
    QDBusArgument application;
    application.beginStructure();
    application << connection.baseService() << QDBusObjectPath(rootPath);
    application.endStructure();
    QDBusMessage signal = QDBusMessage::createSignal(pathOf(interface), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal.setArguments(
        {QStringLiteral("accessible-name"), 0, 0, QVariant::fromValue(QDBusVariant(interface->text(QAccessible::Name))), QVariant::fromValue(application)});
    return connection.send(signal);
}

void passOn(QAccessibleEvent *event)
{
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        return;
    if (event->type() == QAccessible::NameChanged) {
        if (auto *bridge = dynamic_cast<QSpiAccessibleBridge *>(platform); bridge && sendNameChange(bridge->dBusConnection(), event->accessibleInterface()))
            return;
    }
    platform->notifyAccessibilityUpdate(event);
}

} // namespace

void AccessibilityUpdates::install()
{
    static const bool installed = (QAccessible::installUpdateHandler(passOn), true);
    Q_UNUSED(installed);
}
