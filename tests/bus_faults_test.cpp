// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The program on a desktop whose services fail, tried from outside as a
// user meets it: the real program on the test's X server, on a session bus
// of the test's own that the test kills or freezes, with the real desktop
// portal or with a screen saver service of the test's that answers badly,
// or with no bus at all. Whatever fails, the exercise cycle starts and
// stops at once, the X server's screen saver stays off while it runs, and
// "Выход" ends the program with 0.

#include "tests/support/animationsetting.h"
#include "tests/support/displaychecks.h"
#include "tests/support/eventloop.h"
#include "tests/support/privatesessionbus.h"
#include "tests/support/programprocess.h"
#include "tests/support/screensaverwatch.h"
#include "tests/support/stalesocket.h"
#include "tests/support/xclient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace testsupport;

namespace {

constexpr int saverTimeoutSeconds = 2;
// Long enough for the saver to have come on had nothing held it off, with
// the server's once-a-second check of the timeout allowed for.
constexpr int severalTimeouts = 3 * saverTimeoutSeconds * 1000 + 1000;
// How long a press may take to show, on a machine that may be busy: far
// below the bus's own 25 s time-out for a call, which a window thread
// waiting for a hung bus would wait.
constexpr int promptly = 10000;

constexpr uint32_t spaceKey = 0x20;
constexpr uint32_t tabKey = 0xff09;

enum class Fault {
    BusKilledMidCycle,
    BusFrozenMidCycle,
    PortalKilledMidCycle,
    ScreenSaverSilent,
    ScreenSaverFails,
    ScreenSaverVanishes,
    ReducedMotionWithAccessibility,
    StaleWaylandSocket,
    NoBus,
    NoBusAddress,
};

// The session's screen saver service, for a desktop without the portal, as
// a faulty desktop runs it: it never answers, answers with an error, or
// leaves the bus while the program waits for its answer.
class FaultyScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    enum class Answer { Never, Error, Vanish };

    FaultyScreenSaver(const QString &address, Answer answer)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("faulty-screen-saver")))
        , m_answer(answer)
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this, QDBusConnection::ExportAllSlots);
        m_registered = m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }

    ~FaultyScreenSaver() override { QDBusConnection::disconnectFromBus(QStringLiteral("faulty-screen-saver")); }

    bool isRegistered() const { return m_registered; }
    int asked = 0;

public slots:
    uint Inhibit(const QString &, const QString &)
    {
        ++asked;
        switch (m_answer) {
        case Answer::Never:
            setDelayedReply(true);
            break;
        case Answer::Error:
            sendErrorReply(QDBusError::Failed, QStringLiteral("the screen saver cannot inhibit"));
            break;
        case Answer::Vanish:
            setDelayedReply(true);
            QMetaObject::invokeMethod(
                this, [] { QDBusConnection::disconnectFromBus(QStringLiteral("faulty-screen-saver")); }, Qt::QueuedConnection);
            break;
        }
        return 0;
    }

    void UnInhibit(uint) {}

private:
    QDBusConnection m_bus;
    Answer m_answer;
    bool m_registered = false;
};

// The process that owns a name on the bus, or 0.
uint ownerProcess(const QDBusConnection &bus, const QString &name)
{
    const QDBusReply<uint> pid = bus.interface()->servicePid(name);
    return pid.isValid() ? pid.value() : 0;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class BusFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exerciseOutlivesTheFault_data();
    void exerciseOutlivesTheFault();

private:
    // The trainer window of the program with process id `pid` once the
    // window manager has activated it, or none.
    xcb_window_t trainerWindow(pid_t pid);
    // Whether the large display comes and goes again within `milliseconds`:
    // the cycle runs and the window thread paints it.
    bool cycleRuns(xcb_window_t trainer, int milliseconds);
    // Whether the large display goes and stays away for longer than the
    // tempo, as it does once the cycle has stopped.
    bool cycleStops(xcb_window_t trainer);
    bool largeDisplayShown(xcb_window_t trainer);

    XClient m_desktop;
    ScreenSaverWatch m_saver;
};

void BusFaultsTest::initTestCase()
{
    QVERIFY(m_desktop.isConnected());
    m_saver.setTimeout(saverTimeoutSeconds);
}

xcb_window_t BusFaultsTest::trainerWindow(pid_t pid)
{
    const std::vector<uint32_t> active = m_desktop.cardinals(m_desktop.root(), "_NET_ACTIVE_WINDOW");
    for (const uint32_t window : m_desktop.cardinals(m_desktop.root(), "_NET_CLIENT_LIST")) {
        const std::vector<uint32_t> owner = m_desktop.cardinals(window, "_NET_WM_PID");
        if (!owner.empty() && pid_t(owner.front()) == pid && active == std::vector<uint32_t>{window})
            return window;
    }
    return XCB_WINDOW_NONE;
}

bool BusFaultsTest::cycleRuns(xcb_window_t trainer, int milliseconds)
{
    // The keys the test sends are not input to the screen saver, which may
    // have come on between a "Финиш" and the next "Старт".
    m_saver.wake();
    const auto largeShown = [&] { return largeDisplayShown(trainer); };
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    const auto left = [&] { return std::max(0, int(millisecondsBetween(Clock::now(), end))); };
    return runEventLoopUntil(largeShown, left()) && runEventLoopUntil([&] { return !largeShown(); }, left()) && runEventLoopUntil(largeShown, left());
}

bool BusFaultsTest::cycleStops(xcb_window_t trainer)
{
    const auto largeShown = [&] { return largeDisplayShown(trainer); };
    // The tempo is the default 1000 ms: a running cycle shows the large
    // display every second.
    return runEventLoopUntil([&] { return !largeShown(); }, promptly) && !runEventLoopUntil(largeShown, 1500);
}

bool BusFaultsTest::largeDisplayShown(xcb_window_t trainer)
{
    // A window that has gone, with a program that crashed, shows nothing.
    const QRect frame = m_desktop.frameGeometry(trainer);
    if (frame.isEmpty())
        return false;
    // The large display covers far more than any other green on the window.
    const QImage window = m_desktop.grab(frame);
    return countPixels(window, window.rect(), isDisplayGreen) > 20000;
}

void BusFaultsTest::exerciseOutlivesTheFault_data()
{
    QTest::addColumn<Fault>("fault");

    QTest::newRow("bus daemon killed mid-cycle") << Fault::BusKilledMidCycle;
    QTest::newRow("bus daemon frozen mid-cycle") << Fault::BusFrozenMidCycle;
    QTest::newRow("portal killed mid-cycle") << Fault::PortalKilledMidCycle;
    QTest::newRow("screen saver never answers") << Fault::ScreenSaverSilent;
    QTest::newRow("screen saver answers with an error") << Fault::ScreenSaverFails;
    QTest::newRow("screen saver leaves the bus") << Fault::ScreenSaverVanishes;
    QTest::newRow("accessibility on, reduced motion asked live") << Fault::ReducedMotionWithAccessibility;
    QTest::newRow("stale Wayland socket, X11 next") << Fault::StaleWaylandSocket;
    QTest::newRow("no session bus") << Fault::NoBus;
    QTest::newRow("no session bus address, none started") << Fault::NoBusAddress;
}

void BusFaultsTest::exerciseOutlivesTheFault()
{
    QFETCH(Fault, fault);

    const bool withPortal = fault == Fault::BusKilledMidCycle || fault == Fault::BusFrozenMidCycle || fault == Fault::PortalKilledMidCycle ||
                            fault == Fault::ReducedMotionWithAccessibility;
    PrivateSessionBus bus(withPortal ? PrivateSessionBus::Services::Installed : PrivateSessionBus::Services::None);
    QVERIFY2(!bus.address().isEmpty(), "the bus daemon did not start");
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); });
    const QDBusConnection watcher = QDBusConnection::connectToBus(bus.address(), QStringLiteral("watcher"));
    QVERIFY(watcher.isConnected());

    std::unique_ptr<FaultyScreenSaver> screenSaver;
    if (fault == Fault::ScreenSaverSilent || fault == Fault::ScreenSaverFails || fault == Fault::ScreenSaverVanishes) {
        const auto answer = fault == Fault::ScreenSaverSilent  ? FaultyScreenSaver::Answer::Never
                          : fault == Fault::ScreenSaverFails ? FaultyScreenSaver::Answer::Error
                                                               : FaultyScreenSaver::Answer::Vanish;
        screenSaver = std::make_unique<FaultyScreenSaver>(bus.address(), answer);
        QVERIFY(screenSaver->isRegistered());
    }
    if (fault == Fault::ReducedMotionWithAccessibility)
        QVERIFY2(setAnimations(true), "gsettings could not turn animations on");
    const auto animationsBack = qScopeGuard([fault] {
        if (fault == Fault::ReducedMotionWithAccessibility)
            setAnimations(true);
    });

    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (fault == Fault::NoBus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + runtime.filePath(QStringLiteral("no-bus")));
    // Without an address and without a bus in the runtime folder, libdbus
    // tries to start a bus through dbus-launch, which the test desktop
    // lacks.
    if (fault == Fault::NoBusAddress)
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (fault == Fault::ReducedMotionWithAccessibility)
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // A compositor's socket that nobody listens on any more, as one that
    // crashed leaves it; Qt is to try Wayland and then X11.
    if (fault == Fault::StaleWaylandSocket) {
        QVERIFY(leaveStaleSocket(runtime.filePath(QStringLiteral("wayland-0"))));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;xcb"));
    }

    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM), environment);
    QVERIFY(program.launch());
    // Everything the program has said so far; a failure's message reads it
    // too, so it is gathered rather than read away.
    QByteArray said;
    const auto saidSoFar = [&] { return said += program.readAllStandardError(); };
    const auto pid = pid_t(program.processId());
    xcb_window_t trainer = XCB_WINDOW_NONE;
    QVERIFY2(runEventLoopUntil([&] { return (trainer = trainerWindow(pid)) != XCB_WINDOW_NONE; }, 15000),
             saidSoFar().constData());

    if (fault == Fault::ReducedMotionWithAccessibility) {
        // The change reaches the program while it is idle, through the
        // portal, and the tempo field's range tells it.
        QVERIFY(setAnimations(false));
        QProcess reader;
        reader.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment readerEnvironment = QProcessEnvironment::systemEnvironment();
        readerEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        reader.setProcessEnvironment(readerEnvironment);
        reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ACCESSIBLE_DESCRIPTION_SCRIPT), QString::number(pid), QStringLiteral("от 334 до 60000")});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(reader.exitCode() == 0, "turning animations off never reached the program");
    }

    // "Старт" has the focus when the window opens; the space bar presses it.
    m_desktop.pressKey(trainer, spaceKey);
    QVERIFY2(cycleRuns(trainer, promptly), "the exercise did not start");

    switch (fault) {
    case Fault::BusKilledMidCycle:
        bus.kill();
        break;
    case Fault::BusFrozenMidCycle:
        bus.freeze();
        break;
    case Fault::PortalKilledMidCycle: {
        const uint portal = ownerProcess(watcher, QStringLiteral("org.freedesktop.portal.Desktop"));
        QVERIFY2(portal != 0, "the program's exercise started no desktop portal");
        QCOMPARE(::kill(pid_t(portal), SIGKILL), 0);
        break;
    }
    default:
        break;
    }
    // "Финиш", then "Старт" again: the start asks the session for the
    // inhibition anew, of what is left of it. The presses go apart, as
    // Qt takes a press that follows a release at once for the key's
    // auto-repeat.
    m_desktop.pressKey(trainer, spaceKey);
    QVERIFY2(cycleStops(trainer), qPrintable("the exercise did not stop after the fault; the program said: " + saidSoFar()));
    m_desktop.pressKey(trainer, spaceKey);
    QVERIFY2(cycleRuns(trainer, promptly), qPrintable("the exercise did not start again after the fault; the program said: " + saidSoFar()));
    if (screenSaver)
        QVERIFY2(runEventLoopUntil([&] { return screenSaver->asked > 0; }, promptly), "the program never met the faulty screen saver");

    // What is left holds the X server's screen saver off.
    m_saver.wake();
    QVERIFY2(!runEventLoopUntil([this] { return m_saver.isBlanked(); }, severalTimeouts), "the screen saver came on while the exercise ran");
    QVERIFY(program.state() == QProcess::Running);

    // "Выход" comes before "Старт" in the focus chain's circle.
    m_desktop.pressKey(trainer, tabKey, XCB_MOD_MASK_SHIFT);
    m_desktop.pressKey(trainer, spaceKey);
    QVERIFY2(program.waitForFinished(10000), "the program still runs after \"Выход\"");
    const QByteArray errors = saidSoFar();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, errors.constData());
    QVERIFY2(!errors.contains("invalid path"), errors.constData());
}

QTEST_GUILESS_MAIN(BusFaultsTest)
#include "bus_faults_test.moc"
