// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class BusNameOwner;
class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusVariant;

// A wish the user has told the desktop once for every program, such as less
// motion or more contrast, as the XDG desktop portal's Settings interface
// hands it out. A desktop may keep the wish in several settings, each in a
// group of its own; the wish counts as asked for while any one of them asks
// for it. The settings are read when the object is made and followed live as
// the user changes them, from the portal's current owner only. Every call
// and subscription is asynchronous, so the window thread never waits for the
// portal or the bus. Without a portal or a bus, or with none of the
// settings, the wish is not asked for.
class PortalPreference : public QObject {
    Q_OBJECT

public:
    bool asked() const { return m_asked; }

signals:
    void askedChanged(bool asked);

protected:
    // What one portal setting says of the wish: asked for or not, or nothing
    // when the setting is not about it or its value is not of the setting's
    // type.
    using SettingReading = std::optional<bool> (*)(const QString &group, const QString &key, const QVariant &value);

    // Reads the settings of `groups` through `reading`.
    PortalPreference(const QStringList &groups, SettingReading reading, QObject *parent);

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value, const QDBusMessage &signal);

private:
    void settingsRead(QDBusPendingCallWatcher *call);
    void takeSetting(const QString &group, const QString &key, const QVariant &value);

    const SettingReading m_reading;
    BusNameOwner *m_portal = nullptr;
    // What each setting about the wish last said, by group and key.
    QHash<QString, bool> m_asks;
    bool m_asked = false;
};
