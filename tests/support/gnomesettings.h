// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

// Sets one of GNOME's settings with `gsettings`, as its settings panel does;
// the portal's GTK back-end hands the change on to the programs that listen.
inline bool setGnomeSetting(const QString &schema, const QString &key, const QString &value)
{
    QProcess gsettings;
    gsettings.setProcessChannelMode(QProcess::ForwardedChannels);
    gsettings.start(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value});
    return gsettings.waitForFinished(10000) && gsettings.exitStatus() == QProcess::NormalExit && gsettings.exitCode() == 0;
}

// Turns GNOME's animations on or off.
inline bool setAnimations(bool enabled)
{
    return setGnomeSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                           enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

// Turns GNOME's high contrast, one of its accessibility settings, on or off.
inline bool setHighContrast(bool enabled)
{
    return setGnomeSetting(QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"),
                           enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace testsupport
