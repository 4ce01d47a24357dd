// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The program on a desktop whose services fail, tried from outside as a
// user meets it: the real program on the test's X server, on a session bus
// of the test's own that the test kills or freezes, with the real desktop
// portal or with a screen saver service of the test's that answers badly,
// or with no bus at all. Whatever fails, the exercise cycle starts and
// stops at once, the displays keep the layout's colours unless the desktop
// has asked for high contrast, the X server's screen saver stays off while
// it runs, and "Выход" ends the program with 0.

#include "tests/support/displaychecks.h"
#include "tests/support/eventloop.h"
#include "tests/support/gnomesettings.h"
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
#include <optional>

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

    void UnInhibit(uint) { }

private:
    QDBusConnection m_bus;
    Answer m_answer;
    bool m_registered = false;
};

// The screen saver service the test runs on the bus, if any, by how it
// answers.
using ScreenSaverAnswer = std::optional<FaultyScreenSaver::Answer>;
constexpr ScreenSaverAnswer noScreenSaver;

// Where the program is told its session bus is.
enum class BusAddress {
    Private, // the test's own bus
    Dead, // a socket path nothing listens on
    Unset, // no address at all, and no bus in the runtime folder
};

// Which of the desktop's settings the user changes while the program is
// idle, through the portal on the test's bus.
enum class LiveSetting { None, ReducedMotion, HighContrast };

// What befalls the desktop's services while the exercise runs.
enum class MidCycle { Nothing, KillBus, FreezeBus, KillPortal };

// The process that owns a name on the bus, or 0.
uint ownerProcess(const QDBusConnection &bus, const QString &name)
{
    const QDBusReply<uint> pid = bus.interface()->servicePid(name);
    return pid.isValid() ? pid.value() : 0;
}

// The program's environment: the bus at `address` as `busAddress` says,
// `runtime` for its runtime folder, assistive technology on if
// `accessibility`, and Wayland tried first on `runtime`'s wayland-0 if
// `wayland`.
QProcessEnvironment programEnvironment(BusAddress busAddress, const QString &address, const QTemporaryDir &runtime, bool accessibility, bool wayland)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    switch (busAddress) {
    case BusAddress::Private:
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        break;
    case BusAddress::Dead:
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + runtime.filePath(QStringLiteral("no-bus")));
        break;
    case BusAddress::Unset:
        // Without an address and without a bus in the runtime folder,
        // libdbus tries to start a bus through dbus-launch, which the test
        // desktop lacks.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        break;
    }
    if (accessibility)
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    if (wayland) {
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;xcb"));
    }
    return environment;
}

// Turns the desktop's animations off while the program with process id
// `pid` is idle, and says whether the change reached it, through the portal
// on the bus at `address`: the tempo field's range tells it, as a screen
// reader reads it.
bool animationsTurnOffLive(pid_t pid, const QString &address)
{
    if (!setAnimations(false))
        return false;
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment readerEnvironment = QProcessEnvironment::systemEnvironment();
    readerEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    reader.setProcessEnvironment(readerEnvironment);
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ACCESSIBLE_DESCRIPTION_SCRIPT), QString::number(pid), QStringLiteral("от 334 до 60000")});
    return reader.waitForFinished(30000) && reader.exitCode() == 0;
}

// Does to the bus or the portal on it what `fault` says; false if there was
// no portal to kill.
bool breakMidCycle(MidCycle fault, PrivateSessionBus &bus, const QDBusConnection &watcher)
{
    switch (fault) {
    case MidCycle::Nothing:
        break;
    case MidCycle::KillBus:
        bus.kill();
        break;
    case MidCycle::FreezeBus:
        bus.freeze();
        break;
    case MidCycle::KillPortal: {
        const uint portal = ownerProcess(watcher, QStringLiteral("org.freedesktop.portal.Desktop"));
        return portal != 0 && ::kill(pid_t(portal), SIGKILL) == 0;
    }
    }
    return true;
}

// How the large display is told on a grab: the ground it covers the window
// with, and the phrase's ink where the ground alone does not tell it (a
// window not painted yet is black as well).
struct DisplayLook {
    bool (*ground)(QRgb);
    bool (*ink)(QRgb);
};
constexpr DisplayLook layoutLook{isDisplayGreen, nullptr};
constexpr DisplayLook highContrastLook{isHighContrastDisplayGround, isHighContrastDisplayInk};

} // namespace

Q_DECLARE_METATYPE(PrivateSessionBus::Services)
Q_DECLARE_METATYPE(ScreenSaverAnswer)
Q_DECLARE_METATYPE(BusAddress)
Q_DECLARE_METATYPE(LiveSetting)
Q_DECLARE_METATYPE(MidCycle)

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
    // Whether the large display shows, as `look` paints it.
    bool largeDisplayShown(xcb_window_t trainer, DisplayLook look);
    // Where turning high contrast on stopped short of the displays: the
    // portal on `watcher`'s bus, the program, or the cycle.
    QString whyHighContrastIsMissing(xcb_window_t trainer, const QDBusConnection &watcher);

    XClient m_desktop;
    ScreenSaverWatch m_saver;
    // The layout's look, which a failing desktop leaves the large display,
    // unless the row's desktop asks for high contrast.
    DisplayLook m_look = layoutLook;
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
    const auto largeShown = [&] { return largeDisplayShown(trainer, m_look); };
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    const auto left = [&] { return std::max(0, int(millisecondsBetween(Clock::now(), end))); };
    return runEventLoopUntil(largeShown, left()) && runEventLoopUntil([&] { return !largeShown(); }, left()) && runEventLoopUntil(largeShown, left());
}

bool BusFaultsTest::cycleStops(xcb_window_t trainer)
{
    const auto largeShown = [&] { return largeDisplayShown(trainer, m_look); };
    // The tempo is the default 1000 ms: a running cycle shows the large
    // display every second.
    return runEventLoopUntil([&] { return !largeShown(); }, promptly) && !runEventLoopUntil(largeShown, 1500);
}

bool BusFaultsTest::largeDisplayShown(xcb_window_t trainer, DisplayLook look)
{
    // A window that has gone, with a program that crashed, shows nothing.
    const QRect frame = m_desktop.frameGeometry(trainer);
    if (frame.isEmpty())
        return false;
    // The large display covers far more than any other area of its ground's
    // colour on the window.
    const QImage window = m_desktop.grab(frame);
    return countPixels(window, window.rect(), look.ground) > 20000 && (!look.ink || countPixels(window, window.rect(), look.ink) > 100);
}

QString BusFaultsTest::whyHighContrastIsMissing(xcb_window_t trainer, const QDBusConnection &watcher)
{
    QDBusMessage read = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.gnome.desktop.a11y.interface") << QStringLiteral("high-contrast");
    const QDBusMessage answer = watcher.call(read, QDBus::Block, 5000);
    QString portalSays = answer.errorMessage();
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
        // The value comes wrapped in one variant or, from older portals, two.
        QVariant value = answer.arguments().constFirst();
        while (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        portalSays = value.toString();
    }
    const bool runsInLayoutColours = runEventLoopUntil([&] { return largeDisplayShown(trainer, layoutLook); }, 3000);
    return QStringLiteral("turning high contrast on never reached the displays; the portal reads it as \"%1\"; the large display %2; the program said: ")
        .arg(portalSays, runsInLayoutColours ? QStringLiteral("shows in the layout's colours") : QStringLiteral("never shows"));
}

void BusFaultsTest::exerciseOutlivesTheFault_data()
{
    QTest::addColumn<PrivateSessionBus::Services>("services");
    QTest::addColumn<ScreenSaverAnswer>("screenSaver");
    QTest::addColumn<BusAddress>("busAddress");
    QTest::addColumn<bool>("staleWaylandSocket");
    QTest::addColumn<LiveSetting>("liveSetting");
    QTest::addColumn<MidCycle>("midCycle");

    using Services = PrivateSessionBus::Services;
    using Answer = FaultyScreenSaver::Answer;
    QTest::newRow("bus daemon killed mid-cycle") << Services::Installed << noScreenSaver << BusAddress::Private << false << LiveSetting::None
                                                 << MidCycle::KillBus;
    QTest::newRow("bus daemon frozen mid-cycle") << Services::Installed << noScreenSaver << BusAddress::Private << false << LiveSetting::None
                                                 << MidCycle::FreezeBus;
    QTest::newRow("portal killed mid-cycle") << Services::Installed << noScreenSaver << BusAddress::Private << false << LiveSetting::None
                                             << MidCycle::KillPortal;
    QTest::newRow("screen saver never answers") << Services::None << ScreenSaverAnswer(Answer::Never) << BusAddress::Private << false << LiveSetting::None
                                                << MidCycle::Nothing;
    QTest::newRow("screen saver answers with an error")
        << Services::None << ScreenSaverAnswer(Answer::Error) << BusAddress::Private << false << LiveSetting::None << MidCycle::Nothing;
    QTest::newRow("screen saver leaves the bus") << Services::None << ScreenSaverAnswer(Answer::Vanish) << BusAddress::Private << false << LiveSetting::None
                                                 << MidCycle::Nothing;
    QTest::newRow("accessibility on, reduced motion asked live")
        << Services::Installed << noScreenSaver << BusAddress::Private << false << LiveSetting::ReducedMotion << MidCycle::Nothing;
    QTest::newRow("high contrast asked live, bus daemon frozen mid-cycle")
        << Services::Installed << noScreenSaver << BusAddress::Private << false << LiveSetting::HighContrast << MidCycle::FreezeBus;
    QTest::newRow("stale Wayland socket, X11 next") << Services::None << noScreenSaver << BusAddress::Private << true << LiveSetting::None << MidCycle::Nothing;
    QTest::newRow("no session bus") << Services::None << noScreenSaver << BusAddress::Dead << false << LiveSetting::None << MidCycle::Nothing;
    QTest::newRow("no session bus address, none started")
        << Services::None << noScreenSaver << BusAddress::Unset << false << LiveSetting::None << MidCycle::Nothing;
}

void BusFaultsTest::exerciseOutlivesTheFault()
{
    QFETCH(PrivateSessionBus::Services, services);
    QFETCH(ScreenSaverAnswer, screenSaver);
    QFETCH(BusAddress, busAddress);
    QFETCH(bool, staleWaylandSocket);
    QFETCH(LiveSetting, liveSetting);
    QFETCH(MidCycle, midCycle);

    PrivateSessionBus bus(services);
    QVERIFY2(!bus.address().isEmpty(), "the bus daemon did not start");
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); });
    const QDBusConnection watcher = QDBusConnection::connectToBus(bus.address(), QStringLiteral("watcher"));
    QVERIFY(watcher.isConnected());

    std::unique_ptr<FaultyScreenSaver> faultySaver;
    if (screenSaver) {
        faultySaver = std::make_unique<FaultyScreenSaver>(bus.address(), *screenSaver);
        QVERIFY(faultySaver->isRegistered());
    }
    // The change of a setting is made live, from its default.
    if (liveSetting == LiveSetting::ReducedMotion)
        QVERIFY2(setAnimations(true), "gsettings could not turn animations on");
    if (liveSetting == LiveSetting::HighContrast)
        QVERIFY2(setHighContrast(false), "gsettings could not turn high contrast off");
    const auto settingsBack = qScopeGuard([liveSetting] {
        if (liveSetting == LiveSetting::ReducedMotion)
            setAnimations(true);
        if (liveSetting == LiveSetting::HighContrast)
            setHighContrast(false);
    });

    QTemporaryDir runtime;
    // A compositor's socket that nobody listens on any more, as one that
    // crashed leaves it; Qt is to try Wayland and then X11.
    if (staleWaylandSocket)
        QVERIFY(leaveStaleSocket(runtime.filePath(QStringLiteral("wayland-0"))));
    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM),
                           programEnvironment(busAddress, bus.address(), runtime, liveSetting == LiveSetting::ReducedMotion, staleWaylandSocket));
    QVERIFY(program.launch());
    // Everything the program has said so far; a failure's message reads it
    // too, so it is gathered rather than read away.
    QByteArray said;
    const auto saidSoFar = [&] { return said += program.readAllStandardError(); };
    const auto pid = pid_t(program.processId());
    xcb_window_t trainer = XCB_WINDOW_NONE;
    QVERIFY2(runEventLoopUntil([&] { return (trainer = trainerWindow(pid)) != XCB_WINDOW_NONE; }, 15000), saidSoFar().constData());
    // The change reaches the program while it is idle; high contrast shows
    // on the large display once the exercise runs.
    if (liveSetting == LiveSetting::ReducedMotion)
        QVERIFY2(animationsTurnOffLive(pid, bus.address()), "turning animations off never reached the program");
    if (liveSetting == LiveSetting::HighContrast)
        QVERIFY2(setHighContrast(true), "gsettings could not turn high contrast on");

    // "Старт" has the focus when the window opens; the space bar presses it.
    m_desktop.pressKey(trainer, spaceKey);
    m_look = liveSetting == LiveSetting::HighContrast ? highContrastLook : layoutLook;
    if (liveSetting == LiveSetting::HighContrast) {
        if (!runEventLoopUntil([&] { return largeDisplayShown(trainer, m_look); }, promptly))
            QFAIL(qPrintable(whyHighContrastIsMissing(trainer, watcher) + saidSoFar()));
    }
    QVERIFY2(cycleRuns(trainer, promptly), "the exercise did not start");
    QVERIFY2(breakMidCycle(midCycle, bus, watcher), "the program's exercise started no desktop portal");
    // "Финиш", then "Старт" again: the start asks the session for the
    // inhibition anew, of what is left of it. The presses go apart, as
    // Qt takes a press that follows a release at once for the key's
    // auto-repeat.
    m_desktop.pressKey(trainer, spaceKey);
    QVERIFY2(cycleStops(trainer), qPrintable("the exercise did not stop after the fault; the program said: " + saidSoFar()));
    m_desktop.pressKey(trainer, spaceKey);
    QVERIFY2(cycleRuns(trainer, promptly), qPrintable("the exercise did not start again after the fault; the program said: " + saidSoFar()));
    if (faultySaver)
        QVERIFY2(runEventLoopUntil([&] { return faultySaver->asked > 0; }, promptly), "the program never met the faulty screen saver");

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
