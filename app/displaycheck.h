// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Qt ends the program with a terse message when the platform it picks finds
// no display. The program tells before the application object exists
// whether Qt will find one, and says plainly what is missing if not.

// What the check reads of the world, so that a test can give it its own.
struct DisplaySurroundings {
    // An environment variable's value, empty when it is unset.
    std::function<QByteArray(const char *name)> environment;
    // Whether the X server that DISPLAY names accepts a connection.
    std::function<bool()> xServerAnswers;
    // Whether a file (a compositor's socket) exists at the path.
    std::function<bool(const QString &path)> fileExists;
    // Whether a compositor accepts a connection on the socket at the path;
    // a socket left behind by one that has ended accepts none.
    std::function<bool(const QString &path)> compositorAnswers;
};

// The platform plugins Qt will try, in turn, as QGuiApplication picks them:
// the last "-platform NAME" (or "--platform NAME") argument, else the list
// in QT_QPA_PLATFORM, else Wayland in a Wayland session and X11 otherwise.
// Each name is given without its options ("xcb" of "xcb:foo=1").
QList<QByteArray> platformsQtTries(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings);

// The arguments the program adds to its own before Qt reads them, to choose
// the platform where neither the user (-platform, QT_QPA_PLATFORM) nor the
// session's type decides it well: "-platform xcb" in a GNOME session on
// Wayland whose Xwayland answers, and nothing elsewhere. Under GNOME's
// mutter, Qt 6.4 natively on Wayland draws its own plain title bar (mutter
// draws no frames for Wayland clients), cannot place the windows, and
// loads an OpenGL driver to draw that title bar (83 MB resident, against 31
// MB); under Xwayland, mutter draws its own title bar, honours the layouts'
// positions and minimises the program's windows together, as Qt 5 chose
// for GNOME by default.
QList<QByteArray> defaultPlatformArguments(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings);

// The socket the Wayland client library connects to: WAYLAND_DISPLAY as a
// path, or as a name in XDG_RUNTIME_DIR, where "wayland-0" is taken when it
// is unset. Empty when neither gives a path.
QString waylandSocketPath(const DisplaySurroundings &surroundings);

// Whether something listens on the Unix socket at the path: a compositor
// that runs accepts the connection, the socket file of one that has ended
// refuses it.
bool unixSocketAnswers(const QString &path);

// Empty when some platform Qt tries has a display, or is one that needs
// none (offscreen, ...); otherwise the message that says what is missing.
QString missingDisplayMessage(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings);
