// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

// Turns GNOME's animations on or off, as its settings panel does; the
// portal's GTK back-end hands the change on to the programs that listen.
inline bool setAnimations(bool enabled)
{
    QProcess gsettings;
    gsettings.setProcessChannelMode(QProcess::ForwardedChannels);
    gsettings.start(QStringLiteral("gsettings"),
                    {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                     enabled ? QStringLiteral("true") : QStringLiteral("false")});
    return gsettings.waitForFinished(10000) && gsettings.exitStatus() == QProcess::NormalExit && gsettings.exitCode() == 0;
}

} // namespace testsupport
