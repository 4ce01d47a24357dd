// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;

// One idle inhibition asked of the session's org.freedesktop.ScreenSaver
// service, for desktops without the XDG desktop portal. The service answers
// with a cookie, which the release hands back; a release that comes before
// the cookie hands it back when it arrives. The object lives on for that
// after its asker has gone, and deletes itself once the inhibition is over.
class ScreenSaverInhibition : public QObject {
    Q_OBJECT

public:
    ScreenSaverInhibition(const QDBusConnection &bus, const QString &application, const QString &reason);

    // Ends the inhibition now, or as soon as the service has granted it.
    void release();

private:
    void answered(QDBusPendingCallWatcher *call);
    void handBack();

    QDBusConnection m_bus;
    std::optional<uint> m_cookie;
    bool m_released = false;
};
