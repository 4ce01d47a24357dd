// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The screen stays awake while the exercise cycle runs, and only then. Seen
// from outside the program, as a desktop sees it: the X server's own screen
// saver, set to a timeout of two seconds, read by an X client of the test's
// own; and the session's screen saver service on the session bus, where the
// desktop portal forwards the program's inhibition, or the program asks it
// directly where no portal runs. On X11 the program loads no library of
// Wayland's for any of it.

#include "tests/support/eventloop.h"
#include "tests/support/privatesessionbus.h"
#include "tests/support/processfigures.h"
#include "tests/support/programprocess.h"
#include "tests/support/programundertest.h"
#include "tests/support/screensaverwatch.h"
#include "tests/support/xclient.h"

#include "platform/controls/button.h"
#include "platform/controls/spinedit.h"
#include "platform/desktop/idleinhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>

#include <csignal>

using namespace testsupport;

namespace {

constexpr int saverTimeoutSeconds = 2;
constexpr int saverTimeoutMilliseconds = saverTimeoutSeconds * 1000;
// Long enough for the saver to have come on had nothing held it off, with
// the server's once-a-second check of the timeout allowed for.
constexpr int severalTimeouts = 3 * saverTimeoutMilliseconds + 1000;

// How long a test watches for a call that must not come. No answer or
// signal says that none is on its way, so this wait alone is fixed.
constexpr int watchForStrayCalls = 500;

const QString reason = QStringLiteral("Идёт упражнение");

// The session's screen saver service, on a bus connection of its own as a
// desktop's would be: it grants each inhibition a cookie and notes who asked
// for it, and which cookies were handed back.
class ScreenSaverService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    struct Inhibition {
        QString caller;
        QString application;
        QString reason;
        uint cookie;
    };

    explicit ScreenSaverService(const QDBusConnection &bus)
        : m_bus(bus)
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this, QDBusConnection::ExportAllSlots);
        m_registered = m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }

    ~ScreenSaverService() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

    bool isRegistered() const { return m_registered; }

    QList<Inhibition> granted;
    QList<uint> handedBack;
    // Runs when a call to Inhibit comes, before its cookie goes out.
    std::function<void()> onInhibit;

    // How many inhibitions are held now.
    qsizetype held() const
    {
        return std::count_if(granted.begin(), granted.end(), [this](const Inhibition &inhibition) { return !handedBack.contains(inhibition.cookie); });
    }

    // The cookies granted and those handed back, for a failure message.
    QString describe() const
    {
        QStringList given;
        for (const Inhibition &inhibition : granted)
            given << QString::number(inhibition.cookie);
        QStringList back;
        for (const uint cookie : handedBack)
            back << QString::number(cookie);
        return QStringLiteral("cookies granted: %1; handed back: %2").arg(given.join(u' '), back.join(u' '));
    }

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        const uint cookie = 100 + uint(granted.size());
        granted.append({message().service(), application, reason, cookie});
        if (onInhibit)
            onInhibit();
        return cookie;
    }

    void UnInhibit(uint cookie) { handedBack.append(cookie); }

private:
    QDBusConnection m_bus;
    bool m_registered = false;
};

// Presses "Старт" or "Финиш", as a click does.
void pressStartStop(TrainerWindow *trainer)
{
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
}

} // namespace

class IdleInhibitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saverHeldOffOnlyWhileCycleRuns();
    void saverReturnsWhenWindowSetCloses();
    void saverAndSessionReturnWhenProgramIsKilled();
    void portalForwardsInhibitionToSession();
    void answerAfterStopIsReleased_data();
    void answerAfterStopIsReleased();
    void screenSaverServiceAskedWithoutPortal_data();
    void screenSaverServiceAskedWithoutPortal();

private:
    bool startProgram();

    ScreenSaverWatch m_saver;
    std::unique_ptr<ScreenSaverService> m_session;
    ProgramUnderTest m_program;
};

void IdleInhibitTest::initTestCase()
{
    m_saver.setTimeout(saverTimeoutSeconds);
    // The desktop's screen saver service, on a connection apart from the
    // program's, so that the program's own calls reach it over the bus.
    m_session = std::make_unique<ScreenSaverService>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop")));
    QVERIFY(m_session->isRegistered());
}

void IdleInhibitTest::init()
{
    m_session->granted.clear();
    m_session->handedBack.clear();
}

void IdleInhibitTest::cleanup()
{
    m_program.end();
    m_saver.wake();
}

bool IdleInhibitTest::startProgram()
{
    m_program.create();
    // A short tempo keeps the window thread's blocked half-periods short.
    m_program.trainer()->tempoField->setValue(200);
    return m_program.showTrainer();
}

void IdleInhibitTest::saverHeldOffOnlyWhileCycleRuns()
{
    QVERIFY(startProgram());
    TrainerWindow *trainer = m_program.trainer();

    // Before "Старт" the server's rules hold: the saver comes on.
    m_saver.wake();
    QVERIFY2(runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts), "the screen saver never came on before the exercise");

    m_saver.wake();
    pressStartStop(trainer);
    QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Финиш"));
    QVERIFY2(!runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts), "the screen saver came on while the cycle ran");

    pressStartStop(trainer);
    QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Старт"));
    QVERIFY2(runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts), "the screen saver stayed off after \"Финиш\"");

    // And a second exercise holds it off again.
    m_saver.wake();
    pressStartStop(trainer);
    QVERIFY(!runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts));
    pressStartStop(trainer);
    QVERIFY(runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts));
}

void IdleInhibitTest::saverReturnsWhenWindowSetCloses()
{
    QVERIFY(startProgram());
    m_saver.wake();
    pressStartStop(m_program.trainer());
    QVERIFY(runEventLoopUntil([this] { return m_session->held() == 1; }, 10000));

    // "Выход" in the middle of an exercise: the program's windows go, and
    // with them every inhibition, while the process and its connections
    // live on.
    m_program.trainer()->exitButton->click();
    m_program.end();
    QVERIFY2(runEventLoopUntil([this] { return m_saver.isBlanked() && m_session->held() == 0; }, severalTimeouts), "an inhibition outlived the window set");
}

void IdleInhibitTest::saverAndSessionReturnWhenProgramIsKilled()
{
    XClient desktop;
    QVERIFY(desktop.isConnected());
    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM));
    QVERIFY(program.launch());
    const auto pid = uint32_t(program.processId());
    xcb_window_t trainer = XCB_WINDOW_NONE;
    const auto trainerShown = [&] {
        for (const uint32_t window : desktop.cardinals(desktop.root(), "_NET_CLIENT_LIST")) {
            const std::vector<uint32_t> owner = desktop.cardinals(window, "_NET_WM_PID");
            if (!owner.empty() && owner.front() == pid && desktop.cardinals(desktop.root(), "_NET_ACTIVE_WINDOW") == std::vector<uint32_t>{window})
                trainer = window;
        }
        return trainer != XCB_WINDOW_NONE;
    };
    QVERIFY(runEventLoopUntil(trainerShown, 10000));

    // "Старт" has the focus when the window opens; the space bar presses it.
    m_saver.wake();
    desktop.pressKey(trainer, ' ');
    QVERIFY2(runEventLoopUntil([this] { return m_session->held() == 1; }, 10000), "the program's exercise reached no screen saver service");
    QVERIFY2(!runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts), "the screen saver came on while the program's cycle ran");

    // The inhibition on X11 took the screen saver's library and nothing of
    // Wayland's: neither its client library nor libffi, which that pulls in.
    const QStringList libraries = mappedFileNames(pid_t(pid));
    QVERIFY2(!libraries.filter(QStringLiteral("libxcb-screensaver.so")).isEmpty(), qPrintable(libraries.join(u' ')));
    for (const QString &library : libraries)
        QVERIFY2(!library.startsWith(QStringLiteral("libwayland-")) && !library.startsWith(QStringLiteral("libffi")), qPrintable(library));

    // A crash: the X server and the bus end what the program held.
    program.kill();
    QVERIFY(program.waitForFinished(5000));
    QVERIFY2(runEventLoopUntil([this] { return m_saver.isBlanked() && m_session->held() == 0; }, severalTimeouts), "an inhibition outlived the program");
}

void IdleInhibitTest::portalForwardsInhibitionToSession()
{
    QVERIFY(startProgram());
    TrainerWindow *trainer = m_program.trainer();
    pressStartStop(trainer);
    QVERIFY2(runEventLoopUntil([this] { return !m_session->granted.empty(); }, 10000), "no inhibition reached the screen saver service");

    // The inhibition came through the desktop portal's back-end, with the
    // program's reason, and the program asked nothing of the service itself.
    const QString portalBackEnd = QDBusConnection::sessionBus().interface()->serviceOwner(QStringLiteral("org.freedesktop.impl.portal.desktop.gtk"));
    QVERIFY(!portalBackEnd.isEmpty());
    // Nor does it later: no second call comes.
    QTest::qWait(watchForStrayCalls);
    QCOMPARE(m_session->granted.size(), 1);
    QCOMPARE(m_session->granted.front().caller, portalBackEnd);
    QCOMPARE(m_session->granted.front().reason, reason);
    QCOMPARE(m_session->held(), 1);

    pressStartStop(trainer);
    QVERIFY2(runEventLoopUntil([this] { return m_session->held() == 0; }, 10000), "the inhibition was kept after \"Финиш\"");
    QCOMPARE(m_session->handedBack, QList<uint>{m_session->granted.front().cookie});
}

void IdleInhibitTest::answerAfterStopIsReleased_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("closesWindowSet");
    QTest::addColumn<int>("heldAfter");

    // Presses of the start/stop button, all before the portal's answers can
    // arrive, and the window set closing after them or not; an odd number of
    // presses leaves the cycle running.
    QTest::newRow("Старт, Финиш") << 2 << false << 0;
    QTest::newRow("Старт, Финиш, Старт") << 3 << false << 1;
    QTest::newRow("Старт, Финиш, Старт, Финиш") << 4 << false << 0;
    QTest::newRow("Старт, window set closes") << 1 << true << 0;
}

void IdleInhibitTest::answerAfterStopIsReleased()
{
    QFETCH(int, presses);
    QFETCH(bool, closesWindowSet);
    QFETCH(int, heldAfter);

    QVERIFY(startProgram());
    for (int press = 0; press < presses; ++press)
        pressStartStop(m_program.trainer());
    if (closesWindowSet)
        m_program.end();
    // One inhibition for each "Старт"; whatever the answers bring is let go
    // once it arrives, unless the cycle runs.
    const qsizetype starts = (presses + 1) / 2;
    QVERIFY2(runEventLoopUntil([&] { return m_session->granted.size() == starts && m_session->held() == heldAfter; }, 10000),
             qPrintable(m_session->describe()));
    // And it stays so: no late call takes or hands back another.
    QTest::qWait(watchForStrayCalls);
    QCOMPARE(m_session->held(), heldAfter);
    QCOMPARE(m_session->granted.size(), starts);

    if (heldAfter) {
        pressStartStop(m_program.trainer());
        QVERIFY(runEventLoopUntil([this] { return m_session->held() == 0; }, 10000));
    }
}

void IdleInhibitTest::screenSaverServiceAskedWithoutPortal_data()
{
    QTest::addColumn<bool>("releasedBeforeAnswer");

    QTest::newRow("released while held") << false;
    QTest::newRow("released before the cookie comes") << true;
}

void IdleInhibitTest::screenSaverServiceAskedWithoutPortal()
{
    QFETCH(bool, releasedBeforeAnswer);

    PrivateSessionBus bare(PrivateSessionBus::Services::None);
    QVERIFY2(!bare.address().isEmpty(), "the bus daemon did not start");
    const QDBusConnection programBus = QDBusConnection::connectToBus(bare.address(), QStringLiteral("program"));
    QVERIFY(programBus.isConnected());
    const auto disconnect = qScopeGuard([] {
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-without-portal"));
    });
    ScreenSaverService session(QDBusConnection::connectToBus(bare.address(), QStringLiteral("desktop-without-portal")));
    QVERIFY(session.isRegistered());

    QVERIFY(startProgram());
    IdleInhibitor inhibitor(m_program.trainer(), programBus);
    if (releasedBeforeAnswer)
        session.onInhibit = [&inhibitor] { inhibitor.release(); };
    inhibitor.acquire();
    if (releasedBeforeAnswer) {
        QVERIFY(runEventLoopUntil([&] { return session.granted.size() == 1 && session.held() == 0; }, 10000));
        // No second inhibition follows the one handed back.
        QTest::qWait(watchForStrayCalls);
        QCOMPARE(session.granted.size(), 1);
        QCOMPARE(session.held(), 0);
        return;
    }
    QVERIFY2(runEventLoopUntil([&] { return session.held() == 1; }, 10000), "the screen saver service was not asked");
    QCOMPARE(session.granted.front().caller, programBus.baseService());
    QCOMPARE(session.granted.front().application, QGuiApplication::applicationDisplayName());
    QCOMPARE(session.granted.front().reason, reason);
    m_saver.wake();
    QVERIFY(!runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts));

    inhibitor.release();
    QVERIFY2(runEventLoopUntil([&] { return session.held() == 0; }, 10000), "the cookie was not handed back");
    QVERIFY(runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts));
}

QTEST_MAIN(IdleInhibitTest)
#include "idle_inhibit_test.moc"
