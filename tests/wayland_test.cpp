// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The program as a native Wayland client, run by wayland_session.sh on a
// private headless weston: the trainer window shows at its designed size, a
// repaint reaches the compositor before the window thread goes on, the
// exercise cycle runs, the about and help windows open and hide, and closing
// the trainer window ends the event loop with 0. The X11-only calls of the
// platform layer must do nothing here. The program itself, started as a user
// would, must get past its check for a display, show its window on the
// compositor's screen and end with 0 when "Выход" is pressed.

#include "tests/support/displaychecks.h"
#include "tests/support/eventloop.h"
#include "tests/support/programprocess.h"
#include "tests/support/programundertest.h"
#include "tests/support/widgetlog.h"
#include "tests/support/windowguards.h"

#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"
#include "platform/desktop/waylanddesktop.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

using namespace testsupport;

namespace {

// The compositor's screen, taken by weston-screenshooter; a null image if it
// took none.
QImage compositorScreen()
{
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(dir.path()).entryList({QStringLiteral("*.png")});
    return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.front()));
}

} // namespace

class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void trainerShowsAtItsDesignedSize();
    void desktopIsWaylands();
    void repaintLeavesNothingUnsent();
    void exerciseCycleRuns();
    void infoWindowsOpenAndHide_data();
    void infoWindowsOpenAndHide();
    void closingTheTrainerEndsTheLoopWithZero();
    void programStartsOnWayland_data();
    void programStartsOnWayland();

private:
    ProgramUnderTest m_program;
};

void WaylandTest::initTestCase()
{
    // Fail rather than pass on some other window system.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    m_program.create();
}

void WaylandTest::cleanupTestCase()
{
    m_program.end();
}

void WaylandTest::trainerShowsAtItsDesignedSize()
{
    m_program.trainer()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_program.trainer()));
    QVERIFY(m_program.about()->isHidden() && m_program.help()->isHidden());
    // The compositor places the window, but its size, decoration included,
    // is still the layout's.
    QTRY_COMPARE(m_program.trainer()->frameGeometry().size(), QSize(600, 220));
}

void WaylandTest::desktopIsWaylands()
{
    Desktop &desktop = Desktop::current();
    QVERIFY(dynamic_cast<WaylandDesktop *>(&desktop));
    desktop.skipTaskbar(m_program.about());
    QCOMPARE(desktop.frameExtents(m_program.about()), std::nullopt);
    QVERIFY(m_program.about()->isHidden());
}

void WaylandTest::repaintLeavesNothingUnsent()
{
    auto *display = static_cast<wl_display *>(QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    QVERIFY(display);
    // As a tick does: show a display and repaint at once. Whatever the
    // repaint committed must already be on its way to the compositor, or the
    // window thread's wait that follows would hold it back.
    for (const bool shown : {true, false}) {
        m_program.trainer()->smallDisplay->setVisible(shown);
        m_program.trainer()->repaintNow();
        QCOMPARE(wl_display_flush(display), 0);
    }
}

void WaylandTest::exerciseCycleRuns()
{
    constexpr int tempo = 200;
    m_program.trainer()->tempoField->setValue(tempo);
    WidgetLog log;
    log.watch(m_program.trainer()->smallDisplay);
    log.watch(m_program.trainer()->largeDisplay);

    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Финиш"));
    QCOMPARE(m_program.trainer()->cycleTimer->interval(), tempo);
    // One tick: the small display is painted, then, half the tempo later,
    // the large one is shown in its place.
    const auto tickDone = [&] {
        return !log.times(m_program.trainer()->smallDisplay, QEvent::Paint).empty() && !log.times(m_program.trainer()->largeDisplay, QEvent::Paint).empty();
    };
    QVERIFY(runEventLoopUntil(tickDone, 5000));
    const Clock::time_point smallPainted = log.times(m_program.trainer()->smallDisplay, QEvent::Paint).front();
    const Clock::time_point largeShown = log.times(m_program.trainer()->largeDisplay, QEvent::Show).front();
    QVERIFY(millisecondsBetween(smallPainted, largeShown) >= tempo / 2 - 1);
    QVERIFY(m_program.trainer()->smallDisplay->isHidden());
    QVERIFY(m_program.trainer()->largeDisplay->isVisible());

    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Старт"));
    QVERIFY(!m_program.trainer()->cycleTimer->isEnabled());
    QVERIFY(m_program.trainer()->smallDisplay->isHidden() && m_program.trainer()->largeDisplay->isHidden());
}

void WaylandTest::infoWindowsOpenAndHide_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("about") << 2;
    QTest::newRow("help") << 3;
}

void WaylandTest::infoWindowsOpenAndHide()
{
    QFETCH(int, window);
    Button *open = window == 2 ? m_program.trainer()->aboutButton : m_program.trainer()->helpButton;
    Form *form = window == 2 ? static_cast<Form *>(m_program.about()) : m_program.help();
    Button *ok = window == 2 ? m_program.about()->okButton : m_program.help()->okButton;

    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(form->isHidden());
    QVERIFY(m_program.trainer()->isVisible());
}

void WaylandTest::closingTheTrainerEndsTheLoopWithZero()
{
    bool timedOut = false;
    const WindowGuards guards(m_program.windows());
    QTimer::singleShot(0, [this] { QTest::mouseClick(m_program.trainer()->exitButton, Qt::LeftButton); });
    // The safety net goes with this function, so that it cannot fire into a
    // later one.
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    safety.start(10000);
    QCOMPARE(m_program.application().run(), 0);
    QVERIFY(!timedOut);
    QVERIFY(guards.allDestroyed());
}

void WaylandTest::programStartsOnWayland_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, unset when empty
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("defaultSocket"); // WAYLAND_DISPLAY unset, the compositor at wayland-0
    QTest::newRow("Wayland named") << QStringLiteral("wayland") << QStringList() << false;
    QTest::newRow("Qt's choice") << QString() << QStringList() << false;
    QTest::newRow("X11 first, then Wayland") << QStringLiteral("xcb;wayland") << QStringList() << false;
    QTest::newRow("-platform wayland over QT_QPA_PLATFORM") << QStringLiteral("xcb") << QStringList{"-platform", "wayland"} << false;
    QTest::newRow("Wayland named, default socket") << QStringLiteral("wayland") << QStringList() << true;
}

void WaylandTest::programStartsOnWayland()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(bool, defaultSocket);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter")).isEmpty(),
             "weston-screenshooter is missing; install the Debian package weston");
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
             "no D-Bus session; run the test with wayland_session.sh, which needs the Debian package dbus");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // The Wayland client library connects to wayland-0 in the runtime
    // directory when WAYLAND_DISPLAY is unset: a directory of its own whose
    // wayland-0 leads to the session's compositor.
    QTemporaryDir runtimeDirectory;
    if (defaultSocket) {
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + qEnvironmentVariable("WAYLAND_DISPLAY");
        QVERIFY(QFile::link(socket, runtimeDirectory.filePath(QStringLiteral("wayland-0"))));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory.path());
    }
    // The program offers its controls to assistive technology, through
    // which "Выход" is pressed: the compositor has no input of its own.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM), environment);
    program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QVERIFY(program.launch(arguments));

    // The trainer window reached the compositor: its face, in the program's
    // window colour, covers most of its 600 x 220 on the screen (no window
    // of this test is shown now).
    const QRgb face = QApplication::palette().color(QPalette::Window).rgb();
    int facePixels = 0;
    const auto windowOnScreen = [&] {
        const QImage screen = compositorScreen().convertToFormat(QImage::Format_RGB32);
        facePixels = countPixels(screen, screen.rect(), [face](QRgb pixel) { return (pixel & 0xffffff) == (face & 0xffffff); });
        return facePixels >= 500 * 150 || program.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(windowOnScreen(), 10000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    qInfo("%d pixels of the window's face on the compositor's screen", facePixels);

    // A screen reader reads the window, presses "Выход", and the program ends
    // as it does when the user closes it.
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ACCESSIBILITY_TREE_SCRIPT), QString::number(program.processId())});
    QVERIFY2(reader.waitForFinished(30000), "the screen reader did not finish");
    QCOMPARE(reader.exitCode(), 0);
    QVERIFY2(program.waitForFinished(10000), "the program still runs after \"Выход\"");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"
