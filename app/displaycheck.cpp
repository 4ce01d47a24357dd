// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/displaycheck.h"

QList<QByteArray> platformsQtTries(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings)
{
    QByteArray chosen;
    // Qt reads its own options from the first argument on, the program's
    // name being the zeroth, and takes "--platform" as "-platform".
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            chosen = arguments[++i];
    }
    if (chosen.isEmpty())
        chosen = surroundings.environment("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        const bool waylandSession = !surroundings.environment("WAYLAND_DISPLAY").isEmpty() || surroundings.environment("XDG_SESSION_TYPE") == "wayland";
        chosen = waylandSession ? "wayland" : "xcb";
    }
    QList<QByteArray> platforms;
    for (const QByteArray &entry : chosen.split(';')) {
        if (!entry.isEmpty())
            platforms.append(entry.split(':').constFirst());
    }
    return platforms;
}

QString waylandSocketPath(const DisplaySurroundings &surroundings)
{
    const QString name = QString::fromLocal8Bit(surroundings.environment("WAYLAND_DISPLAY"));
    if (name.startsWith(u'/'))
        return name;
    const QString runtimeDirectory = QString::fromLocal8Bit(surroundings.environment("XDG_RUNTIME_DIR"));
    if (runtimeDirectory.isEmpty())
        return {};
    return runtimeDirectory + u'/' + (name.isEmpty() ? QStringLiteral("wayland-0") : name);
}

QString missingDisplayMessage(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings)
{
    QStringList reasons;
    for (const QByteArray &platform : platformsQtTries(arguments, surroundings)) {
        if (platform == "xcb") {
            if (surroundings.environment("DISPLAY").isEmpty())
                reasons.append(QStringLiteral("DISPLAY is not set"));
            else if (surroundings.xServerAnswers())
                return {};
            else
                reasons.append(QStringLiteral("the X server in DISPLAY does not answer"));
        } else if (platform.startsWith("wayland")) {
            const QString socket = waylandSocketPath(surroundings);
            if (socket.isEmpty())
                reasons.append(QStringLiteral("XDG_RUNTIME_DIR is not set"));
            else if (surroundings.fileExists(socket))
                return {};
            else
                reasons.append(QStringLiteral("no Wayland compositor at %1").arg(socket));
        } else {
            // Offscreen, VNC, a frame buffer, ...: Qt itself says what fails.
            return {};
        }
    }
    return QStringLiteral("mayatnitsa: no graphical display is available (%1). Start it from a desktop session, or set DISPLAY to a running X server.")
        .arg(reasons.join(QStringLiteral("; ")));
}
