// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The screen stays awake on GNOME while the exercise runs, and only then, as
// GNOME's session manager judges it: a real gnome-session on the session
// bus, asked IsInhibited(8) and GetInhibitors from outside the program. GNOME
// has no other route that holds: mutter has no idle-inhibit extension and
// ignores the X server's screen-saver suspension, and the portal's GTK
// back-end forwards an unsandboxed program's inhibition with an empty
// application id, which the session manager refuses. The test runs on X11
// and on a Wayland compositor, as GNOME runs the program both ways.

#include "tests/support/eventloop.h"
#include "tests/support/gnomesessionmanager.h"
#include "tests/support/programundertest.h"

#include "platform/controls/button.h"
#include "platform/controls/spinedit.h"

#include <QGuiApplication>
#include <QTest>

using namespace testsupport;

namespace {

const QString reason = QStringLiteral("Идёт упражнение");

void pressStartStop(TrainerWindow *trainer)
{
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
}

} // namespace

class SessionManagerInhibitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void idleInhibitedWhileCycleRuns();
    void earlyStopsReleaseWhatWasTaken_data();
    void earlyStopsReleaseWhatWasTaken();

private:
    bool startProgram();

    std::unique_ptr<GnomeSessionManager> m_sessionManager;
    ProgramUnderTest m_program;
};

void SessionManagerInhibitTest::initTestCase()
{
    m_sessionManager = std::make_unique<GnomeSessionManager>();
    QVERIFY2(m_sessionManager->isRunning(), "gnome-session did not start");
    QVERIFY(!m_sessionManager->idleInhibited());
}

void SessionManagerInhibitTest::cleanup()
{
    m_program.end();
    QVERIFY2(runEventLoopUntil([this] { return m_sessionManager->inhibitors().isEmpty(); }, 10000), "an inhibition outlived the window set");
}

bool SessionManagerInhibitTest::startProgram()
{
    m_program.create();
    // A short tempo keeps the window thread's blocked half-periods short.
    m_program.trainer()->tempoField->setValue(200);
    return m_program.showTrainer();
}

void SessionManagerInhibitTest::idleInhibitedWhileCycleRuns()
{
    QVERIFY(startProgram());
    TrainerWindow *trainer = m_program.trainer();

    // Two exercises in a row: each holds the session awake from "Старт" to
    // "Финиш", under the program's own application id and reason.
    for (int exercise = 0; exercise < 2; ++exercise) {
        pressStartStop(trainer);
        QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Финиш"));
        QVERIFY2(runEventLoopUntil([this] { return m_sessionManager->idleInhibited(); }, 10000), "the session was not inhibited during the exercise");
        const QList<GnomeSessionManager::Inhibitor> inhibitors = m_sessionManager->inhibitors();
        QCOMPARE(inhibitors.size(), 1);
        QCOMPARE(inhibitors.front().applicationId, QGuiApplication::desktopFileName());
        QCOMPARE(inhibitors.front().reason, reason);
        QCOMPARE(inhibitors.front().flags, 8u);
        // On X11 the inhibition names the trainer window, as GTK's do.
        const uint window = QGuiApplication::platformName() == QLatin1String("xcb") ? uint(trainer->winId()) : 0;
        QCOMPARE(inhibitors.front().window, window);

        pressStartStop(trainer);
        QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Старт"));
        QVERIFY2(runEventLoopUntil([this] { return !m_sessionManager->idleInhibited(); }, 10000), "the session stayed inhibited after \"Финиш\"");
        QCOMPARE(m_sessionManager->inhibitors().size(), 0);
    }
}

void SessionManagerInhibitTest::earlyStopsReleaseWhatWasTaken_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("closesWindowSet");
    QTest::addColumn<int>("heldAfter");

    // Presses of the start/stop button, all before the session manager's
    // answers can arrive, and the window set closing after them or not; an
    // odd number of presses leaves the cycle running.
    QTest::newRow("Старт, Финиш") << 2 << false << 0;
    QTest::newRow("Старт, Финиш, Старт") << 3 << false << 1;
    QTest::newRow("Старт, Финиш, Старт, Финиш") << 4 << false << 0;
    QTest::newRow("Старт, window set closes") << 1 << true << 0;
}

void SessionManagerInhibitTest::earlyStopsReleaseWhatWasTaken()
{
    QFETCH(int, presses);
    QFETCH(bool, closesWindowSet);
    QFETCH(int, heldAfter);

    QVERIFY(startProgram());
    for (int press = 0; press < presses; ++press)
        pressStartStop(m_program.trainer());
    if (closesWindowSet)
        m_program.end();
    // Every inhibition granted to a "Старт" already stopped is handed back as
    // its cookie arrives; the running exercise keeps exactly one.
    QVERIFY(runEventLoopUntil([&] { return m_sessionManager->inhibitors().size() == heldAfter; }, 10000));
    // And it stays so. No answer says that no late call is on its way, so
    // this check that nothing more comes waits a fixed time.
    QTest::qWait(500);
    QCOMPARE(m_sessionManager->inhibitors().size(), heldAfter);
    QCOMPARE(m_sessionManager->idleInhibited(), heldAfter > 0);
}

QTEST_MAIN(SessionManagerInhibitTest)
#include "session_manager_inhibit_test.moc"
