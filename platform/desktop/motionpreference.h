// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class BusNameOwner;
class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusVariant;

// Whether the desktop asks programs for less motion, as the user has set it
// in the desktop's settings: animations turned off in GNOME or another GTK
// desktop, an animation speed of "instant" in KDE, or the desktop-neutral
// reduced-motion setting. The XDG desktop portal's Settings interface hands
// out all three; the preference is read when the object is made and followed
// live as the user changes it, from the portal's current owner only. Every
// call and subscription is asynchronous, so the window thread never waits
// for the portal or the bus. Without a portal or a bus, or with none of these
// settings, no reduced motion is asked for.
class MotionPreference : public QObject {
    Q_OBJECT

public:
    explicit MotionPreference(QObject *parent);

    bool reducedMotionAsked() const { return m_reducedMotionAsked; }

    // What one portal setting says: reduced motion asked for or not, or
    // nothing when the setting is not about motion or its value is not of
    // the setting's type.
    static std::optional<bool> asksForReducedMotion(const QString &group, const QString &key, const QVariant &value);

signals:
    void reducedMotionAskedChanged(bool asked);

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value, const QDBusMessage &signal);

private:
    void settingsRead(QDBusPendingCallWatcher *call);
    void takeSetting(const QString &group, const QString &key, const QVariant &value);

    BusNameOwner *m_portal = nullptr;
    // What each setting about motion last said, by group and key.
    QHash<QString, bool> m_asks;
    bool m_reducedMotionAsked = false;
};
