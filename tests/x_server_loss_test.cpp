// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The program without its X server: started with no display at all, with
// one that no server answers, or with a Wayland socket that no compositor
// answers on, it says so, naming what it tried, and exits with 1, unless Qt's
// -platform argument names a platform that needs none; started on a
// private Xvfb that goes away, idle or in the middle of the exercise, it must
// end within a few seconds, say why on standard error and not hang, however
// the server ends.

#include "tests/support/displaychecks.h"
#include "tests/support/eventloop.h"
#include "tests/support/programprocess.h"
#include "tests/support/stalesocket.h"
#include "tests/support/xclient.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>

using namespace testsupport;

namespace {

// A private X server, stopped with it if the test does not stop it first.
class PrivateServer {
public:
    PrivateServer()
    {
        // Xvfb writes the display number it picked to the descriptor given.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        while (m_server.waitForReadyRead(10000) && !m_server.canReadLine()) { }
        if (m_server.canReadLine())
            m_display = ':' + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~PrivateServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    QString display() const { return m_display; }
    void stop(int signal)
    {
        ::kill(pid_t(m_server.processId()), signal);
        m_server.waitForFinished();
    }

private:
    QProcess m_server;
    QString m_display;
};

// The window that the program with process id `pid` shows on the screen, or
// none. With no window manager its windows are children of the root.
xcb_window_t shownWindow(XClient &server, pid_t pid)
{
    for (const xcb_window_t window : server.children(server.root())) {
        if (server.processOf(window) == pid && server.isViewable(window))
            return window;
    }
    return XCB_WINDOW_NONE;
}

} // namespace

class XServerLossTest : public QObject {
    Q_OBJECT

private slots:
    void programWithoutAServerSaysSo_data();
    void programWithoutAServerSaysSo();
    void programTakesThePlatformArgument_data();
    void programTakesThePlatformArgument();
    void programEndsWhenTheServerGoes_data();
    void programEndsWhenTheServerGoes();

private:
    // The environment of a program without a display: no X server, no
    // compositor, and a runtime directory without a Wayland socket.
    QProcessEnvironment environmentWithoutDisplay() const;

    QTemporaryDir m_emptyRuntimeDirectory;
    // A runtime directory whose wayland-0 is the socket a crashed
    // compositor left.
    QTemporaryDir m_staleRuntimeDirectory;
    // An X server that answers, for a program sent elsewhere.
    PrivateServer m_answeringServer;
};

QProcessEnvironment XServerLossTest::environmentWithoutDisplay() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_emptyRuntimeDirectory.path());
    return environment;
}

void XServerLossTest::programWithoutAServerSaysSo_data()
{
    QTest::addColumn<QString>("display"); // "answering": the test's own server
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("staleSocket");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("advice");

    // A display number that no X server has taken: no socket of its name.
    int unused = 4000;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
        ++unused;
    const QString notSet = QStringLiteral("(DISPLAY is not set)");
    const QString setDisplay = QStringLiteral("or set DISPLAY to a running X server");
    QTest::newRow("DISPLAY unset") << QString() << QString() << false << notSet << setDisplay;
    QTest::newRow("DISPLAY unset, X11 asked for") << QString() << QStringLiteral("xcb") << false << notSet << setDisplay;
    QTest::newRow("DISPLAY without a server") << QStringLiteral(":%1").arg(unused) << QString() << false
                                              << QStringLiteral("(the X server in DISPLAY (:%1) does not answer)").arg(unused) << setDisplay;
    QTest::newRow("Wayland asked for, no compositor") << QString() << QStringLiteral("wayland") << false
                                                      << QStringLiteral("(no Wayland compositor at %1/wayland-0)").arg(m_emptyRuntimeDirectory.path())
                                                      << setDisplay;
    QTest::newRow("Wayland asked for, stale socket")
        << QString() << QStringLiteral("wayland") << true
        << QStringLiteral("(the Wayland compositor at %1/wayland-0 does not answer)").arg(m_staleRuntimeDirectory.path()) << setDisplay;
    QTest::newRow("Wayland asked for, X server answers")
        << QStringLiteral("answering") << QStringLiteral("wayland") << false
        << QStringLiteral("(no Wayland compositor at %1/wayland-0)").arg(m_emptyRuntimeDirectory.path())
        << QStringLiteral("or start it with -platform xcb to use the X server in DISPLAY (%1)").arg(m_answeringServer.display());
}

void XServerLossTest::programWithoutAServerSaysSo()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(bool, staleSocket);
    QFETCH(QString, reason);
    QFETCH(QString, advice);

    QProcessEnvironment environment = environmentWithoutDisplay();
    if (display == QLatin1String("answering")) {
        QVERIFY(!m_answeringServer.display().isEmpty());
        display = m_answeringServer.display();
    }
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (staleSocket) {
        const QString socket = m_staleRuntimeDirectory.filePath(QStringLiteral("wayland-0"));
        QVERIFY(QFile::exists(socket) || leaveStaleSocket(socket));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_staleRuntimeDirectory.path());
    }
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM), environment);
    QVERIFY(program.launch());
    QVERIFY2(program.waitForFinished(10000), "the program still runs without a display");
    const QString message = QString::fromLocal8Bit(program.readAllStandardError()).trimmed();

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(message, QStringLiteral("mayatnitsa: no graphical display is available %1. Start it from a desktop session, %2.").arg(reason, advice));
}

void XServerLossTest::programTakesThePlatformArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM

    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << QString();
    QTest::newRow("--platform offscreen") << QStringList{"--platform", "offscreen"} << QString();
    QTest::newRow("-platform over QT_QPA_PLATFORM") << QStringList{"-platform", "offscreen"} << QStringLiteral("xcb");
}

void XServerLossTest::programTakesThePlatformArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);

    QProcessEnvironment environment = environmentWithoutDisplay();
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM), environment);
    QVERIFY(program.launch(arguments));

    // Refused, it would say so and end at once, before Qt starts; on the
    // offscreen platform it runs until it is ended.
    QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
    QVERIFY2(!program.readAllStandardError().contains("no graphical display"), "the program refused the platform it was given");
}

void XServerLossTest::programEndsWhenTheServerGoes_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("signal");

    QTest::newRow("idle, server killed") << false << int(SIGKILL);
    QTest::newRow("idle, server terminated") << false << int(SIGTERM);
    QTest::newRow("running, server killed") << true << int(SIGKILL);
}

void XServerLossTest::programEndsWhenTheServerGoes()
{
    QFETCH(bool, running);
    QFETCH(int, signal);

    PrivateServer server;
    QVERIFY(!server.display().isEmpty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM), environment);
    QVERIFY(program.launch());

    XClient desktop(qPrintable(server.display()));
    QVERIFY(desktop.isConnected());
    xcb_window_t window = XCB_WINDOW_NONE;
    QTRY_VERIFY_WITH_TIMEOUT((window = shownWindow(desktop, pid_t(program.processId()))) != XCB_WINDOW_NONE, 10000);

    if (running) {
        // The focus starts on "Старт"; Space presses it. Once the first tick
        // has come the screen shows a green display.
        desktop.pressKey(window, ' ');
        QTRY_VERIFY_WITH_TIMEOUT(countPixels(desktop.grab(QRect(0, 0, 800, 600)), QRect(0, 0, 800, 600), isDisplayGreen) > 0, 5000);
    }

    const Clock::time_point stopped = Clock::now();
    server.stop(signal);
    const bool ended = program.waitForFinished(5000);
    const double took = millisecondsBetween(stopped, Clock::now());
    const QByteArray message = program.readAllStandardError().trimmed();
    qInfo("the program ended after %.0f ms with exit code %d, saying: %s", took, program.exitCode(), message.constData());

    QVERIFY2(ended, "the program still runs 5 s after its X server went away");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
    // Qt's X11 platform reports the broken connection itself and exits.
    QVERIFY2(message.contains("X11 connection broke"), message.constData());
}

QTEST_GUILESS_MAIN(XServerLossTest)
#include "x_server_loss_test.moc"
