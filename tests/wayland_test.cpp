// The program as a native Wayland client, run by wayland_session.sh on a
// private headless weston: the trainer window shows at its designed size, a
// repaint reaches the compositor before the window thread goes on, the
// exercise cycle runs, the about and help windows open and hide, and closing
// the trainer window ends the event loop with 0. The X11-only calls of the
// platform layer must do nothing here, and the program's check for a display
// must not stop it from starting on Wayland.

#include "guitest.h"

#include "info/unit2.h"
#include "info/unit3.h"
#include "platform/button.h"
#include "platform/label.h"
#include "platform/spinedit.h"
#include "platform/timer.h"
#include "platform/x11desktop.h"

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
    void x11OnlyCallsDoNothing();
    void repaintLeavesNothingUnsent();
    void exerciseCycleRuns();
    void infoWindowsOpenAndHide_data();
    void infoWindowsOpenAndHide();
    void closingTheTrainerEndsTheLoopWithZero();
    void programStartsOnWayland_data();
    void programStartsOnWayland();

private:
    std::unique_ptr<Application> m_program;
};

void WaylandTest::initTestCase()
{
    // Fail rather than pass on some other window system.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    m_program = createProgram();
}

void WaylandTest::cleanupTestCase()
{
    m_program.reset();
}

void WaylandTest::trainerShowsAtItsDesignedSize()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(Form2->isHidden() && Form3->isHidden());
    // The compositor places the window, but its size, decoration included,
    // is still the layout's.
    QTRY_COMPARE(Form1->frameGeometry().size(), QSize(600, 220));
}

void WaylandTest::x11OnlyCallsDoNothing()
{
    X11Desktop::skipTaskbar(Form2);
    QCOMPARE(X11Desktop::frameExtents(Form2), std::nullopt);
    X11Desktop::sync();
    QVERIFY(Form2->isHidden());
}

void WaylandTest::repaintLeavesNothingUnsent()
{
    auto *display = static_cast<wl_display *>(QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    QVERIFY(display);
    // As a tick does: show a display and repaint at once. Whatever the
    // repaint committed must already be on its way to the compositor, or the
    // window thread's wait that follows would hold it back.
    for (const bool shown : {true, false}) {
        Form1->Label1->setVisible(shown);
        Form1->repaintNow();
        QCOMPARE(wl_display_flush(display), 0);
    }
}

void WaylandTest::exerciseCycleRuns()
{
    constexpr int tempo = 200;
    Form1->SpinEdit1->setValue(tempo);
    WidgetLog log;
    log.watch(Form1->Label1);
    log.watch(Form1->Label6);

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(Form1->Button1->text(), QStringLiteral("Финиш"));
    QCOMPARE(Form1->Timer1->interval(), tempo);
    // One tick: the small display is painted, then, half the tempo later,
    // the large one is shown in its place.
    const auto tickDone = [&] { return !log.times(Form1->Label1, QEvent::Paint).empty() && !log.times(Form1->Label6, QEvent::Paint).empty(); };
    QVERIFY(runEventLoopUntil(tickDone, 5000));
    const Clock::time_point smallPainted = log.times(Form1->Label1, QEvent::Paint).front();
    const Clock::time_point largeShown = log.times(Form1->Label6, QEvent::Show).front();
    QVERIFY(millisecondsBetween(smallPainted, largeShown) >= tempo / 2 - 1);
    QVERIFY(Form1->Label1->isHidden());
    QVERIFY(Form1->Label6->isVisible());

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(Form1->Button1->text(), QStringLiteral("Старт"));
    QVERIFY(!Form1->Timer1->isEnabled());
    QVERIFY(Form1->Label1->isHidden() && Form1->Label6->isHidden());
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
    Button *open = window == 2 ? Form1->Button2 : Form1->Button3;
    Form *form = window == 2 ? static_cast<Form *>(Form2) : Form3;
    Button *ok = window == 2 ? Form2->Button1 : Form3->Button1;

    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(form->isHidden());
    QVERIFY(Form1->isVisible());
}

void WaylandTest::closingTheTrainerEndsTheLoopWithZero()
{
    bool timedOut = false;
    QTimer::singleShot(0, [] { QTest::mouseClick(Form1->Button4, Qt::LeftButton); });
    QTimer::singleShot(10000, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    QCOMPARE(m_program->run(), 0);
    QVERIFY(!timedOut);
    QVERIFY(!Form1 && !Form2 && !Form3);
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
