// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/displaycheck.h"

#include <QFile>

#include <algorithm>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

QList<QByteArray> defaultPlatformArguments(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings)
{
    if (platformsQtTries(arguments, surroundings) != QList<QByteArray>{"wayland"})
        return {};
    // Qt's own default, not a choice of the user's.
    const bool chosen = !surroundings.environment("QT_QPA_PLATFORM").isEmpty()
        || std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
                       [](const QByteArray &argument) { return argument == "-platform" || argument == "--platform"; });
    if (chosen)
        return {};
    // XDG_CURRENT_DESKTOP is a list, "ubuntu:GNOME" on Ubuntu.
    const QList<QByteArray> desktops = surroundings.environment("XDG_CURRENT_DESKTOP").toLower().split(':');
    if (!desktops.contains("gnome") || surroundings.environment("DISPLAY").isEmpty() || !surroundings.xServerAnswers())
        return {};
    return {"-platform", "xcb"};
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

bool unixSocketAnswers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socketDescriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketDescriptor < 0)
        return false;
    const bool answers = ::connect(socketDescriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(socketDescriptor);
    return answers;
}

QString missingDisplayMessage(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings)
{
    QStringList reasons;
    const QList<QByteArray> platforms = platformsQtTries(arguments, surroundings);
    for (const QByteArray &platform : platforms) {
        if (platform == "xcb") {
            const QByteArray display = surroundings.environment("DISPLAY");
            if (display.isEmpty())
                reasons.append(QStringLiteral("DISPLAY is not set"));
            else if (surroundings.xServerAnswers())
                return {};
            else
                reasons.append(QStringLiteral("the X server in DISPLAY (%1) does not answer").arg(QString::fromLocal8Bit(display)));
        } else if (platform.startsWith("wayland")) {
            const QString socket = waylandSocketPath(surroundings);
            if (socket.isEmpty())
                reasons.append(QStringLiteral("XDG_RUNTIME_DIR is not set"));
            else if (!surroundings.fileExists(socket))
                reasons.append(QStringLiteral("no Wayland compositor at %1").arg(socket));
            else if (surroundings.compositorAnswers(socket))
                return {};
            else
                reasons.append(QStringLiteral("the Wayland compositor at %1 does not answer").arg(socket));
        } else {
            // Offscreen, VNC, a frame buffer, ...: Qt itself says what fails.
            return {};
        }
    }
    // Where Qt was sent past an X server that answers, the advice is to use
    // that server rather than to set DISPLAY, which names it already.
    const QByteArray display = surroundings.environment("DISPLAY");
    const QString advice = !platforms.contains("xcb") && !display.isEmpty() && surroundings.xServerAnswers()
        ? QStringLiteral("or start it with -platform xcb to use the X server in DISPLAY (%1)").arg(QString::fromLocal8Bit(display))
        : QStringLiteral("or set DISPLAY to a running X server");
    return QStringLiteral("mayatnitsa: no graphical display is available (%1). Start it from a desktop session, %2.")
        .arg(reasons.join(QStringLiteral("; ")), advice);
}
