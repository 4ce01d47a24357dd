// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// In GNOME Shell natively on Wayland (gnome_session.sh --no-x11), minimising
// the trainer window takes the about and help windows off the screen with
// it, as the shell itself lists the windows (org.gnome.Shell.Introspect's
// GetWindows, whose is-hidden says whether a window is on the screen). The
// trainer is minimised as the minimise button of the title bar Qt draws
// there does it: Qt's platform window sends xdg_toplevel.set_minimized,
// and neither Qt nor the program hears that the window has gone, so the
// shell must take the other two along. Restoring is left to KWin's
// test: the headless shell offers a test no way to restore a window.

#include "tests/support/eventloop.h"
#include "tests/support/programundertest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTest>
#include <qpa/qplatformwindow.h>

using namespace testsupport;

namespace {

struct ShellWindow {
    QString appId;
    int width = 0;
    bool hidden = false;
};

// The windows the shell lists. The shell answers only callers that own the
// name of GNOME's portal back-end, which the test takes.
QList<ShellWindow> shellWindows()
{
    const QDBusMessage reply
        = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell/Introspect"),
                                                                            QStringLiteral("org.gnome.Shell.Introspect"), QStringLiteral("GetWindows")));
    QList<ShellWindow> windows;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return windows;
    const QDBusArgument map = reply.arguments().constFirst().value<QDBusArgument>();
    map.beginMap();
    while (!map.atEnd()) {
        quint64 id = 0;
        QVariantMap properties;
        map.beginMapEntry();
        map >> id >> properties;
        map.endMapEntry();
        windows.append({properties.value(QStringLiteral("app-id")).toString() + properties.value(QStringLiteral("wm-class")).toString(),
                        properties.value(QStringLiteral("width")).toInt(), properties.value(QStringLiteral("is-hidden")).toBool()});
    }
    map.endMap();
    return windows;
}

// How many of the program's windows the shell shows, and how many it lists.
std::pair<int, int> programWindowsShown()
{
    int shown = 0;
    int listed = 0;
    for (const ShellWindow &window : shellWindows()) {
        if (!window.appId.contains(QGuiApplication::desktopFileName()))
            continue;
        ++listed;
        if (!window.hidden)
            ++shown;
    }
    return {shown, listed};
}

} // namespace

class GnomeMinimiseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void otherWindowsLeaveWithTheTrainer();
};

void GnomeMinimiseTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY(QDBusConnection::sessionBus().interface()->registerService(QStringLiteral("org.freedesktop.impl.portal.desktop.gnome")).isValid());
}

void GnomeMinimiseTest::otherWindowsLeaveWithTheTrainer()
{
    ProgramUnderTest program;
    program.create();
    const auto end = qScopeGuard([&] { program.end(); });
    program.trainer()->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.trainer()));
    program.about()->showInFront();
    program.help()->showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(program.about()));
    QVERIFY(QTest::qWaitForWindowExposed(program.help()));
    // Right after the name is taken the shell may still refuse for a moment.
    std::pair<int, int> windows;
    QVERIFY2(runEventLoopUntil([&] { return (windows = programWindowsShown()) == std::pair(3, 3); }, 10000),
             qPrintable(QStringLiteral("%1 of %2 shown").arg(windows.first).arg(windows.second)));

    program.trainer()->windowHandle()->handle()->setWindowState(Qt::WindowMinimized);
    QVERIFY2(runEventLoopUntil([&] { return (windows = programWindowsShown()).first == 0; }, 10000),
             qPrintable(QStringLiteral("%1 of %2 still shown").arg(windows.first).arg(windows.second)));
}

QTEST_MAIN(GnomeMinimiseTest)
#include "gnome_minimise_test.moc"
