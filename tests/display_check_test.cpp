// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The check the program makes before Qt starts: which platforms Qt will try,
// taken from its -platform argument, QT_QPA_PLATFORM or the session, and
// whether one of them has a display: an X server that answers, a Wayland
// compositor that answers on its socket (WAYLAND_DISPLAY's or the default
// wayland-0), or a platform that needs none; and, when none has, what the
// message names and advises.

#include "app/displaycheck.h"

#include <QTest>

namespace {

// A file of the table that is a compositor's socket nobody listens on any
// more, as a compositor that crashed leaves it.
const QString staleMark = QStringLiteral(" (stale)");

// The surroundings a row describes: variables as "NAME=value", whether the
// X server answers, and the files that exist, stale sockets marked so.
DisplaySurroundings surroundingsOf(const QStringList &variables, bool xServerAnswers, const QStringList &files)
{
    return {
        [variables](const char *name) {
            for (const QString &variable : variables) {
                if (variable.section(u'=', 0, 0) == QLatin1String(name))
                    return variable.section(u'=', 1).toLocal8Bit();
            }
            return QByteArray();
        },
        [xServerAnswers] { return xServerAnswers; },
        [files](const QString &path) { return files.contains(path) || files.contains(path + staleMark); },
        [files](const QString &path) { return files.contains(path); },
    };
}

QString refusal(const QString &reason, const QString &advice)
{
    return QStringLiteral("mayatnitsa: no graphical display is available (%1). Start it from a desktop session, %2.").arg(reason, advice);
}

const QString setDisplay = QStringLiteral("or set DISPLAY to a running X server");

QList<QByteArray> argumentsOf(const QStringList &arguments)
{
    QList<QByteArray> result{"mayatnitsa"};
    for (const QString &argument : arguments)
        result.append(argument.toLocal8Bit());
    return result;
}

} // namespace

class DisplayCheckTest : public QObject {
    Q_OBJECT

private slots:
    void decides_data();
    void decides();
    void advises_data();
    void advises();
    void choosesXwaylandUnderGnome_data();
    void choosesXwaylandUnderGnome();
};

void DisplayCheckTest::decides_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("xServerAnswers");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("platforms"); // as Qt tries them, joined by ";"
    QTest::addColumn<QString>("reason"); // empty: a display is there

    const QString runtime = QStringLiteral("XDG_RUNTIME_DIR=/run/user/1000");
    const QString defaultSocket = QStringLiteral("/run/user/1000/wayland-0");
    const QStringList none;

    // clang-format off
    QTest::newRow("X server answers") << none << QStringList{"DISPLAY=:0"} << true << none << "xcb" << "";
    QTest::newRow("DISPLAY unset") << none << none << true << none << "xcb" << "DISPLAY is not set";
    QTest::newRow("X server silent") << none << QStringList{"DISPLAY=:9"} << false << none << "xcb" << "the X server in DISPLAY (:9) does not answer";
    QTest::newRow("X11 asked for, DISPLAY unset") << none << QStringList{"QT_QPA_PLATFORM=xcb"} << true << none << "xcb" << "DISPLAY is not set";
    QTest::newRow("X11 plugin options") << none << QStringList{"QT_QPA_PLATFORM=xcb:nograb", "DISPLAY=:0"} << true << none << "xcb" << "";

    // Qt's own argument overrides the environment; it needs its value as the
    // next argument, and the last one given counts.
    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << none << false << none << "offscreen" << "";
    QTest::newRow("--platform offscreen") << QStringList{"--platform", "offscreen"} << none << false << none << "offscreen" << "";
    QTest::newRow("-platform over QT_QPA_PLATFORM") << QStringList{"-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"} << false << none
                                                    << "offscreen" << "";
    QTest::newRow("last -platform counts") << QStringList{"-platform", "offscreen", "-platform", "xcb"} << none << false << none << "xcb"
                                           << "DISPLAY is not set";
    QTest::newRow("-platform without a value") << QStringList{"-platform"} << QStringList{"DISPLAY=:0"} << true << none << "xcb" << "";
    QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << QStringList{"WAYLAND_DISPLAY=wayland-1", runtime} << false << none << "xcb"
                                   << "DISPLAY is not set";

    // Wayland: the socket WAYLAND_DISPLAY names, or wayland-0 without it.
    QTest::newRow("Wayland session") << none << QStringList{"WAYLAND_DISPLAY=wayland-1", runtime} << false << QStringList{"/run/user/1000/wayland-1"}
                                     << "wayland" << "";
    QTest::newRow("Wayland socket stale") << none << QStringList{"WAYLAND_DISPLAY=wayland-1", runtime} << false
                                          << QStringList{"/run/user/1000/wayland-1" + staleMark} << "wayland"
                                          << "the Wayland compositor at /run/user/1000/wayland-1 does not answer";
    QTest::newRow("default socket stale") << none << QStringList{"QT_QPA_PLATFORM=wayland", runtime} << false << QStringList{defaultSocket + staleMark}
                                          << "wayland" << "the Wayland compositor at /run/user/1000/wayland-0 does not answer";
    QTest::newRow("Wayland socket gone") << none << QStringList{"WAYLAND_DISPLAY=wayland-1", runtime} << false << none << "wayland"
                                         << "no Wayland compositor at /run/user/1000/wayland-1";
    QTest::newRow("WAYLAND_DISPLAY as a path") << none << QStringList{"WAYLAND_DISPLAY=/tmp/compositor"} << false << QStringList{"/tmp/compositor"}
                                               << "wayland" << "";
    QTest::newRow("Wayland session type, default socket") << none << QStringList{"XDG_SESSION_TYPE=wayland", runtime} << false
                                                          << QStringList{defaultSocket} << "wayland" << "";
    QTest::newRow("Wayland asked for, default socket") << none << QStringList{"QT_QPA_PLATFORM=wayland", runtime} << false << QStringList{defaultSocket}
                                                       << "wayland" << "";
    QTest::newRow("-platform wayland, default socket") << QStringList{"-platform", "wayland"} << QStringList{runtime} << false << QStringList{defaultSocket}
                                                       << "wayland" << "";
    QTest::newRow("Wayland asked for, no runtime directory") << none << QStringList{"QT_QPA_PLATFORM=wayland"} << false << none << "wayland"
                                                             << "XDG_RUNTIME_DIR is not set";
    QTest::newRow("default socket, X11 session") << none << QStringList{runtime} << false << QStringList{defaultSocket} << "xcb" << "DISPLAY is not set";

    // A list is tried in turn, and one platform with a display is enough.
    QTest::newRow("Wayland, then X11") << none << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:0", runtime} << true << none << "wayland;xcb" << "";
    QTest::newRow("neither in the list") << none << QStringList{"QT_QPA_PLATFORM=wayland;xcb", runtime} << true << none << "wayland;xcb"
                                         << "no Wayland compositor at /run/user/1000/wayland-0; DISPLAY is not set";
    // clang-format on
}

void DisplayCheckTest::decides()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(bool, xServerAnswers);
    QFETCH(QStringList, files);
    QFETCH(QString, platforms);
    QFETCH(QString, reason);

    const DisplaySurroundings surroundings = surroundingsOf(variables, xServerAnswers, files);
    QCOMPARE(platformsQtTries(argumentsOf(arguments), surroundings).join(';'), platforms.toLatin1());
    const QString expected = reason.isEmpty() ? QString() : refusal(reason, setDisplay);
    QCOMPARE(missingDisplayMessage(argumentsOf(arguments), surroundings), expected);
}

void DisplayCheckTest::advises_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("xServerAnswers");
    QTest::addColumn<QString>("message");

    // Wayland asked for without a compositor: where DISPLAY names a server
    // that answers, the advice is to use it, not to set DISPLAY.
    const QStringList none;
    const QString runtime = QStringLiteral("XDG_RUNTIME_DIR=/run/user/1000");
    const QString noCompositor = QStringLiteral("no Wayland compositor at /run/user/1000/wayland-0");
    const QString useDisplay = QStringLiteral("or start it with -platform xcb to use the X server in DISPLAY (:0)");
    QTest::newRow("QT_QPA_PLATFORM=wayland, X server answers")
        << none << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY=:0", runtime} << true << refusal(noCompositor, useDisplay);
    QTest::newRow("-platform wayland, X server answers")
        << QStringList{"-platform", "wayland"} << QStringList{"DISPLAY=:0", runtime} << true << refusal(noCompositor, useDisplay);
    QTest::newRow("Wayland session, X server answers")
        << none << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", runtime} << true << refusal(noCompositor, useDisplay);
    QTest::newRow("QT_QPA_PLATFORM=wayland, X server silent")
        << none << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY=:0", runtime} << false << refusal(noCompositor, setDisplay);
    QTest::newRow("QT_QPA_PLATFORM=wayland, DISPLAY unset")
        << none << QStringList{"QT_QPA_PLATFORM=wayland", runtime} << true << refusal(noCompositor, setDisplay);
    QTest::newRow("X server silent") << none << QStringList{"DISPLAY=localhost:12.0"} << false
                                     << refusal(QStringLiteral("the X server in DISPLAY (localhost:12.0) does not answer"), setDisplay);
}

void DisplayCheckTest::advises()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(bool, xServerAnswers);
    QFETCH(QString, message);
    QCOMPARE(missingDisplayMessage(argumentsOf(arguments), surroundingsOf(variables, xServerAnswers, {})), message);
}

void DisplayCheckTest::choosesXwaylandUnderGnome_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("xServerAnswers");
    QTest::addColumn<QString>("added"); // the arguments the program adds, joined by " "

    const QStringList gnomeOnWayland{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=/run/user/1000", "DISPLAY=:0"};
    const QStringList none;

    QTest::newRow("GNOME on Wayland") << none << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=GNOME"}) << true << "-platform xcb";
    QTest::newRow("Ubuntu's GNOME") << none << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME"}) << true << "-platform xcb";
    QTest::newRow("GNOME Classic") << none << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=GNOME-Classic:GNOME"}) << true << "-platform xcb";
    QTest::newRow("Xwayland silent") << none << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=GNOME"}) << false << "";
    QTest::newRow("no Xwayland") << none << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=GNOME"} << true << "";
    QTest::newRow("QT_QPA_PLATFORM=wayland") << none << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=GNOME", "QT_QPA_PLATFORM=wayland"}) << true << "";
    QTest::newRow("-platform wayland") << QStringList{"-platform", "wayland"} << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=GNOME"}) << true << "";
    QTest::newRow("--platform wayland") << QStringList{"--platform", "wayland"} << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=GNOME"}) << true << "";
    QTest::newRow("KDE on Wayland") << none << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=KDE"}) << true << "";
    QTest::newRow("sway") << none << (gnomeOnWayland + QStringList{"XDG_CURRENT_DESKTOP=sway"}) << true << "";
    QTest::newRow("GNOME on X11") << none << QStringList{"XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=GNOME", "DISPLAY=:0"} << true << "";
}

void DisplayCheckTest::choosesXwaylandUnderGnome()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(bool, xServerAnswers);
    QFETCH(QString, added);

    const DisplaySurroundings surroundings = surroundingsOf(variables, xServerAnswers, {});
    const QList<QByteArray> extra = defaultPlatformArguments(argumentsOf(arguments), surroundings);
    QCOMPARE(QString::fromLatin1(QByteArrayList(extra).join(' ')), added);
    // What Qt then tries, the check looks at too.
    const QByteArray expected = added.isEmpty() ? platformsQtTries(argumentsOf(arguments), surroundings).join(';') : QByteArray("xcb");
    QCOMPARE(platformsQtTries(argumentsOf(arguments) + extra, surroundings).join(';'), expected);
}

QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "display_check_test.moc"
