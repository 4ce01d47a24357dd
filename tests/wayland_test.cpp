// The program as a native Wayland client, run by wayland_session.sh on a
// private headless weston: the trainer window shows at its designed size, a
// repaint reaches the compositor before the window thread goes on, the
// exercise cycle runs, the about and help windows open and hide, and closing
// the trainer window ends the event loop with 0. The X11-only calls of the
// platform layer must do nothing here, and the program's check for a display
// must not stop it from starting on Wayland.

#include "guitest.h"

#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/button.h"
#include "platform/label.h"
#include "platform/spinedit.h"
#include "platform/timer.h"
#include "platform/waylanddesktop.h"

#include <QGuiApplication>
#include <QProcess>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

using namespace guitest;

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
    std::unique_ptr<Application> m_program;
    WindowSet m_windows{};
};

void WaylandTest::initTestCase()
{
    // Fail rather than pass on some other window system.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    m_program = createProgram(m_windows);
}

void WaylandTest::cleanupTestCase()
{
    m_program.reset();
}

void WaylandTest::trainerShowsAtItsDesignedSize()
{
    m_windows.trainer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_windows.trainer));
    QVERIFY(m_windows.about->isHidden() && m_windows.help->isHidden());
    // The compositor places the window, but its size, decoration included,
    // is still the layout's.
    QTRY_COMPARE(m_windows.trainer->frameGeometry().size(), QSize(600, 220));
}

void WaylandTest::desktopIsWaylands()
{
    Desktop &desktop = Desktop::current();
    QVERIFY(dynamic_cast<WaylandDesktop *>(&desktop));
    desktop.skipTaskbar(m_windows.about);
    QCOMPARE(desktop.frameExtents(m_windows.about), std::nullopt);
    QVERIFY(m_windows.about->isHidden());
}

void WaylandTest::repaintLeavesNothingUnsent()
{
    auto *display = static_cast<wl_display *>(QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    QVERIFY(display);
    // As a tick does: show a display and repaint at once. Whatever the
    // repaint committed must already be on its way to the compositor, or the
    // window thread's wait that follows would hold it back.
    for (const bool shown : {true, false}) {
        m_windows.trainer->smallDisplay->setVisible(shown);
        m_windows.trainer->repaintNow();
        QCOMPARE(wl_display_flush(display), 0);
    }
}

void WaylandTest::exerciseCycleRuns()
{
    constexpr int tempo = 200;
    m_windows.trainer->tempoField->setValue(tempo);
    WidgetLog log;
    log.watch(m_windows.trainer->smallDisplay);
    log.watch(m_windows.trainer->largeDisplay);

    QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
    QCOMPARE(m_windows.trainer->startStopButton->text(), QStringLiteral("Финиш"));
    QCOMPARE(m_windows.trainer->cycleTimer->interval(), tempo);
    // One tick: the small display is painted, then, half the tempo later,
    // the large one is shown in its place.
    const auto tickDone = [&] { return !log.times(m_windows.trainer->smallDisplay, QEvent::Paint).empty() && !log.times(m_windows.trainer->largeDisplay, QEvent::Paint).empty(); };
    QVERIFY(runEventLoopUntil(tickDone, 5000));
    const Clock::time_point smallPainted = log.times(m_windows.trainer->smallDisplay, QEvent::Paint).front();
    const Clock::time_point largeShown = log.times(m_windows.trainer->largeDisplay, QEvent::Show).front();
    QVERIFY(millisecondsBetween(smallPainted, largeShown) >= tempo / 2 - 1);
    QVERIFY(m_windows.trainer->smallDisplay->isHidden());
    QVERIFY(m_windows.trainer->largeDisplay->isVisible());

    QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
    QCOMPARE(m_windows.trainer->startStopButton->text(), QStringLiteral("Старт"));
    QVERIFY(!m_windows.trainer->cycleTimer->isEnabled());
    QVERIFY(m_windows.trainer->smallDisplay->isHidden() && m_windows.trainer->largeDisplay->isHidden());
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
    Button *open = window == 2 ? m_windows.trainer->aboutButton : m_windows.trainer->helpButton;
    Form *form = window == 2 ? static_cast<Form *>(m_windows.about) : m_windows.help;
    Button *ok = window == 2 ? m_windows.about->okButton : m_windows.help->okButton;

    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(form->isHidden());
    QVERIFY(m_windows.trainer->isVisible());
}

void WaylandTest::closingTheTrainerEndsTheLoopWithZero()
{
    bool timedOut = false;
    const WindowGuards guards(m_windows);
    QTimer::singleShot(0, [this] { QTest::mouseClick(m_windows.trainer->exitButton, Qt::LeftButton); });
    QTimer::singleShot(10000, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    QCOMPARE(m_program->run(), 0);
    QVERIFY(!timedOut);
    QVERIFY(guards.allDestroyed());
}

void WaylandTest::programStartsOnWayland_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("Wayland named") << QStringLiteral("wayland");
    QTest::newRow("Qt's choice") << QString();
    QTest::newRow("X11 first, then Wayland") << QStringLiteral("xcb;wayland");
}

void WaylandTest::programStartsOnWayland()
{
    QFETCH(QString, platform);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MAYATNITSA_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // Without a display the program would have ended at once; the compositor
    // offers no way to close its window from outside, so it is stopped here.
    const bool running = !program.waitForFinished(1500);
    program.kill();
    program.waitForFinished();
    QVERIFY2(running, program.readAllStandardError().constData());
}

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"
