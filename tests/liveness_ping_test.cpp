// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// GNOME Shell and KWin ping a window when they ask it to close, and GNOME
// also when it gives it the focus; a window that does not answer in time
// they take for hung: GNOME dims it under its "not responding" dialog, KWin
// marks its caption, prompts to terminate an X11 program and ends a Wayland
// one. The tick's wait holds the window thread for half the tempo, far
// longer than the desktops' time-outs, which the sessions shorten here
// (gnome_session.sh --check-alive-timeout, kwin_session.sh
// --kill-ping-timeout) so that a short tempo shows it.
//
// Each case runs the program in the test's window thread and acts from a
// second thread while the window thread is held, as a user would: a close
// from the window manager, or a press of "Финиш" from assistive technology
// followed by a move of the focus from the help window to the trainer. That
// thread watches the desktop until shortly before the wait ends. No sign of
// a hang may show, and what was done during the wait must take effect only
// after it: the close ends the program, the press goes down.
//
// The desktop tells of a hang as follows, as the thread sees it: KWin's
// scripting reports each window's "unresponsive" and lists the terminate
// prompt's window; GNOME Shell draws its dialog over the dimmed window,
// seen as a change of the screen in the shell's own screenshots, since the
// program paints nothing during the wait.

#include "tests/support/eventloop.h"
#include "tests/support/kwinscript.h"
#include "tests/support/programundertest.h"
#include "tests/support/xclient.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/spinedit.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <unistd.h>

using namespace testsupport;

namespace {

// Half of it is the wait, which outlasts by far the ping time-out the
// session scripts are given (PING_TIMEOUT, in milliseconds: see
// CMakeLists.txt).
constexpr int tempo = 10000;
constexpr int pingTimeout = PING_TIMEOUT;
static_assert(tempo / 2 > 2 * pingTimeout, "the wait leaves the desktop time to show a hang, and the test to see it");
// How long before the wait ends the watching stops, so that a look that is
// under way does not see the program's own picture after the wait.
constexpr int watchMargin = 400;
// The screen below the shell's top bar, whose clock may change between two
// screenshots.
const QRect belowTopBar(0, 64, 1280, 1024 - 64);

bool onGnome()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"));
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QDBusMessage callShell(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// The screen as GNOME Shell shows it, or `area` of it; a null image when the
// shell took no shot. The shell answers only callers that own the name of
// GNOME's screenshot tool, which the test takes.
QImage gnomeScreen(const QTemporaryDir &dir, const QRect &area)
{
    static int shots = 0;
    const QString file = dir.filePath(QStringLiteral("shot-%1.png").arg(++shots));
    const QDBusMessage reply = callShell(QStringLiteral("/org/gnome/Shell/Screenshot"), QStringLiteral("org.gnome.Shell.Screenshot"),
                                         QStringLiteral("Screenshot"), {false, false, file});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() || !reply.arguments().constFirst().toBool())
        return {};
    return QImage(file).copy(area);
}

// Where two pictures of the same size differ, for the message of a failure.
QString changedArea(const QImage &before, const QImage &after)
{
    QRect changed;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(changed.width()).arg(changed.height()).arg(changed.x()).arg(changed.y());
}

// Keys typed through mutter's remote-desktop interface, which reach the
// focused window as the user's own do, natively on Wayland as well.
class RemoteKeyboard {
public:
    RemoteKeyboard()
    {
        const QDBusReply<QDBusObjectPath> session = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                           QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("CreateSession")));
        if (!session.isValid())
            return;
        m_session = session.value().path();
        m_ready = call(QStringLiteral("Start"), {}).type() == QDBusMessage::ReplyMessage;
    }
    ~RemoteKeyboard()
    {
        if (!m_session.isEmpty())
            call(QStringLiteral("Stop"), {});
    }

    bool isReady() const { return m_ready; }

    // Presses the keys in order and releases them in reverse.
    void press(const QList<uint> &keysyms)
    {
        for (const uint keysym : keysyms)
            call(QStringLiteral("NotifyKeyboardKeysym"), {keysym, true});
        for (auto key = keysyms.crbegin(); key != keysyms.crend(); ++key)
            call(QStringLiteral("NotifyKeyboardKeysym"), {*key, false});
    }

private:
    QDBusMessage call(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), m_session,
                                                              QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message);
    }

    QString m_session;
    bool m_ready = false;
};

constexpr uint altKey = 0xffe9;
constexpr uint f4Key = 0xffc1;

const QString windowWent = QStringLiteral("the trainer window went during the wait");

// What KWin's scripting tells of the program's windows that shows a hang:
// a window marked unresponsive, a caption saying so, or KWin's prompt to
// terminate the program; or that the program handled a close during the
// wait: its window is gone, which starts with `windowWent` and names the
// windows KWin has instead. Empty while there is none.
QStringList kwinHangSigns()
{
    return runKWinScript(QStringLiteral(R"(
let shown = false;
const captions = [];
for (const c of workspace.clientList()) {
    captions.push(JSON.stringify(c.caption));
    if (c.caption == "Маятница")
        shown = true;
    if (c.unresponsive)
        report("unresponsive: " + c.caption);
    if (c.caption.indexOf("Not Responding") >= 0 || c.caption.indexOf("Window Manager") >= 0)
        report("caption: " + c.caption);
}
if (!shown)
    report("%1; the windows KWin has: " + (captions.length ? captions.join(", ") : "none"));
)")
                             .arg(windowWent));
}

// Asks KWin to close the window captioned `caption`, as its title-bar
// button and Alt+F4 do.
void kwinClose(const QString &caption)
{
    runKWinScript(QStringLiteral(R"(
for (const c of workspace.clientList()) {
    if (c.caption == "%1")
        c.closeWindow();
}
)")
                      .arg(caption));
}

// The accessible object of `widget` as assistive technology reaches it:
// the bus name of the program's connection to the accessibility bus and
// the object's path there.
struct AccessibleAddress {
    QString service;
    QString path;
};

} // namespace

class LivenessPingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { m_program.end(); }
    void closeDuringTheWait();
    void focusMovedDuringTheWait();

private:
    // Starts the program with the trainer in front, runs `beforeStart` on
    // the window thread, presses "Старт" and calls `duringWait` on a second
    // thread once the first tick has shown the small display, with the time
    // at which the wait ends. Runs the program's event loop until the
    // program ends itself, which the case makes it do when `duringWait`
    // closes nothing, and returns whether it did so before the test gave up
    // on it.
    bool runFirstTick(const std::function<void()> &beforeStart, const std::function<void(Clock::time_point)> &duringWait);
    // Does `ask`, and returns what shows from then until `until` that the
    // desktop took the program for hung; empty when nothing does. On GNOME
    // that is any change of `area` of the screen.
    QStringList watchForHang(const std::function<void()> &ask, const QRect &area, Clock::time_point until);
    AccessibleAddress accessibleAddress(QWidget *widget);

    ProgramUnderTest m_program;
    QTemporaryDir m_shots;
    QDBusConnection m_accessibilityBus{QString()};
    Clock::time_point m_waitEnds;
    Clock::time_point m_loopEnded;
};

void LivenessPingTest::initTestCase()
{
    QVERIFY(m_shots.isValid());
    if (onGnome()) {
        QVERIFY(QDBusConnection::sessionBus().interface()->registerService(QStringLiteral("org.gnome.Screenshot")).isValid());
        // The shell may still be in its overview, where it shows the windows
        // small and no key closes one.
        const auto overviewActive = [] {
            const QDBusMessage reply = callShell(QStringLiteral("/org/gnome/Shell"), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                                 {QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive")});
            return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
        };
        callShell(QStringLiteral("/org/gnome/Shell"), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                  {QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive"), QVariant::fromValue(QDBusVariant(false))});
        QVERIFY(runEventLoopUntil([&] { return !overviewActive(); }, 10000));
    }
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    QVERIFY2(address.isValid(), "no accessibility bus");
    // The launcher hands out the address as it starts that bus, which on a
    // busy machine may not take connections yet.
    const QString connectionName = QStringLiteral("assistive technology");
    const auto connected = [&] {
        if (!m_accessibilityBus.isConnected()) {
            QDBusConnection::disconnectFromBus(connectionName);
            m_accessibilityBus = QDBusConnection::connectToBus(address.value(), connectionName);
        }
        return m_accessibilityBus.isConnected();
    };
    QVERIFY2(runEventLoopUntil(connected, 10000), "the accessibility bus takes no connections");
}

bool LivenessPingTest::runFirstTick(const std::function<void()> &beforeStart, const std::function<void(Clock::time_point)> &duringWait)
{
    m_program.create();
    TrainerWindow *trainer = m_program.trainer();
    trainer->tempoField->setValue(tempo);
    if (!m_program.showTrainer())
        return false;
    beforeStart();

    QSemaphore smallShown;
    struct SmallDisplayWatch : QObject {
        std::function<void()> shown;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && shown)
                std::exchange(shown, nullptr)();
            return false;
        }
    } watch;
    watch.shown = [&] {
        m_waitEnds = Clock::now() + std::chrono::milliseconds(tempo / 2);
        smallShown.release();
    };
    trainer->smallDisplay->installEventFilter(&watch);
    std::unique_ptr<QThread> user(QThread::create([&] {
        if (smallShown.tryAcquire(1, tempo * 2))
            duringWait(m_waitEnds);
    }));
    user->start();
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    // Should the program never end, the test ends it rather than hang.
    bool timedOut = false;
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    safety.start(tempo * 3);
    // The program's own end: its event loop returns and its windows go.
    const int status = m_program.application().run();
    m_loopEnded = Clock::now();
    user->wait();
    return status == 0 && !timedOut;
}

QStringList LivenessPingTest::watchForHang(const std::function<void()> &ask, const QRect &area, Clock::time_point until)
{
    // Checks that nothing happens, so it looks again and again until the
    // time is up.
    QStringList signs;
    if (onGnome()) {
        // The screen is taken once the compositor shows the small display,
        // as the first shot that equals the one before it.
        QImage before = gnomeScreen(m_shots, area);
        for (QImage next; !before.isNull() && (next = gnomeScreen(m_shots, area)) != before;)
            before = next;
        if (before.isNull())
            return {QStringLiteral("the shell took no screenshot")};
        ask();
        while (Clock::now() < until && signs.isEmpty()) {
            const QImage now = gnomeScreen(m_shots, area);
            if (now != before)
                signs.append(QStringLiteral("the screen changed during the wait, within %1").arg(changedArea(before, now)));
        }
    } else {
        ask();
        while (Clock::now() < until && signs.isEmpty()) {
            signs = kwinHangSigns();
            // KWin may run a look after the wait, when the program rightly
            // closes the window: only a look answered in time tells that it
            // went during the wait.
            const Clock::time_point answered = Clock::now();
            const auto went = [](const QString &sign) { return sign.startsWith(windowWent); };
            if (answered >= until)
                signs.removeIf(went);
            for (QString &sign : signs) {
                if (went(sign))
                    sign += QStringLiteral(" (seen %1 ms before the wait's end)").arg(millisecondsBetween(answered, m_waitEnds), 0, 'f', 0);
            }
        }
    }
    return signs;
}

AccessibleAddress LivenessPingTest::accessibleAddress(QWidget *widget)
{
    // The program's own connection to the accessibility bus is the one of
    // this process that is not the test's.
    AccessibleAddress address;
    const QStringList names = m_accessibilityBus.interface()->registeredServiceNames().value();
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char(':')) && name != m_accessibilityBus.baseService()
            && m_accessibilityBus.interface()->servicePid(name).value() == uint(getpid()))
            address.service = name;
    }
    address.path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
    return address;
}

void LivenessPingTest::closeDuringTheWait()
{
    QStringList hangSigns;
    Clock::time_point closed;
    std::unique_ptr<RemoteKeyboard> keyboard;
    // The connection goes with the case, as does the time it notes.
    QObject connections;
    const bool ended = runFirstTick(
        [&] {
            connect(qApp, &QCoreApplication::aboutToQuit, &connections, [&] { closed = Clock::now(); });
            if (onGnome()) {
                keyboard = std::make_unique<RemoteKeyboard>();
                QVERIFY2(keyboard->isReady(), "mutter's remote desktop did not start");
            }
        },
        [&](Clock::time_point waitEnds) {
            // A close through the desktop, as the user asks for it: KWin's
            // own, Alt+F4 on GNOME.
            const auto close = [&] {
                if (!onGnome())
                    kwinClose(QStringLiteral("Маятница"));
                else if (keyboard->isReady())
                    keyboard->press({altKey, f4Key});
            };
            hangSigns = watchForHang(close, belowTopBar, waitEnds - std::chrono::milliseconds(watchMargin));
        });

    // Whether the program itself closed early tells a fault of its own from
    // a wrong look.
    const QString closeTaken = closed == Clock::time_point()
        ? QStringLiteral("the program never closed")
        : QStringLiteral("the program closed %1 ms after the wait's end").arg(millisecondsBetween(m_waitEnds, closed), 0, 'f', 0);
    QVERIFY2(hangSigns.isEmpty(), qPrintable(hangSigns.join(QLatin1String("; ")) + QLatin1String("; ") + closeTaken));
    QVERIFY2(ended, "the close did not end the program");
    QVERIFY2(closed >= m_waitEnds, "the close took effect during the wait");
}

void LivenessPingTest::focusMovedDuringTheWait()
{
    if (!onGnome())
        QSKIP("KWin pings a window only when it asks it to close");
    if (!onX11())
        QSKIP("The test moves the focus as a pager does, by asking the window manager as an X client, which works under Xwayland only");
    QStringList hangSigns;
    xcb_window_t trainerWindow = 0;
    AccessibleAddress stopButton;
    Clock::time_point pressed;
    QRect trainerContent;
    QObject connections;
    const bool ended = runFirstTick(
        [&] {
            trainerWindow = xcb_window_t(m_program.trainer()->winId());
            stopButton = accessibleAddress(m_program.trainer()->startStopButton);
            QVERIFY2(!stopButton.service.isEmpty(), "the program is not on the accessibility bus");
            // A button pressed by assistive technology goes down at once
            // and clicks a moment later, by which time the case has ended the
            // program: its going down is the press.
            connect(m_program.trainer()->startStopButton, &Button::pressed, &connections, [&] { pressed = Clock::now(); });
            // The help window beside the trainer, so that a change of the
            // focus changes only the windows' frames, and the trainer's
            // content stays as it is unless the desktop covers it.
            trainerContent = QRect(m_program.trainer()->mapToGlobal(QPoint(0, 0)), m_program.trainer()->size());
            m_program.help()->setOuterGeometry(QRect(QPoint(trainerContent.right() + 50, trainerContent.top()), QSize(226, 300)));
            m_program.help()->showInFront();
            QVERIFY(QTest::qWaitForWindowActive(m_program.help()));
        },
        [&](Clock::time_point waitEnds) {
            // A press of "Финиш" from assistive technology, answered only
            // once the window thread runs again, so it is sent without
            // waiting for the answer; then a click on the trainer, as far as
            // the window manager is concerned, which gives it the focus.
            QDBusMessage press
                = QDBusMessage::createMethodCall(stopButton.service, stopButton.path, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"));
            press.setArguments({0});
            m_accessibilityBus.asyncCall(press, tempo * 2);
            XClient desktop;
            hangSigns = watchForHang([&] { desktop.activate(trainerWindow); }, trainerContent, waitEnds - std::chrono::milliseconds(watchMargin));
            // The case ends the program itself, after what was done in the
            // wait has been handled.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
    QVERIFY2(hangSigns.isEmpty(), qPrintable(hangSigns.join(QLatin1String("; "))));
    QVERIFY(ended);
    QVERIFY(m_loopEnded >= m_waitEnds);
    QVERIFY2(pressed >= m_waitEnds, "the press took effect during the wait, or never");
}

QTEST_MAIN(LivenessPingTest)
#include "liveness_ping_test.moc"
