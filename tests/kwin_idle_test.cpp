// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// In KDE's KWin, natively on Wayland (kwin_session.sh), the screen is held
// awake while the exercise runs and let go after it, as KWin itself judges
// idleness: a client of KWin's ext_idle_notifier_v1 of the test's own, on
// a connection apart from the program's, asks to be told after two seconds
// without input. Before "Старт" and after "Финиш" it is told; while the
// exercise runs, KWin's idle timer is held.

#include "tests/support/eventloop.h"
#include "tests/support/programundertest.h"

#include "platform/controls/button.h"
#include "platform/controls/spinedit.h"
#include "platform/desktop/desktop.h"

#include "wayland-ext-idle-notify-v1-client-protocol.h"

#include <QRegion>
#include <QTest>

#include <wayland-client.h>

#include <cstring>

using namespace testsupport;

namespace {

constexpr uint32_t idleTimeoutMs = 2000;
// Long enough for KWin to have called the session idle had nothing held it
// off.
constexpr int severalTimeouts = 3 * idleTimeoutMs;

// A connection to the compositor of the test's own, with the idle notifier
// and the seat whose idleness it reports.
class IdleWatcher {
public:
    IdleWatcher()
        : m_display(wl_display_connect(nullptr))
    {
        if (!m_display)
            return;
        m_registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener = {bindGlobal, [](void *, wl_registry *, uint32_t) {}};
        wl_registry_add_listener(m_registry, &listener, this);
        wl_display_roundtrip(m_display);
    }

    ~IdleWatcher()
    {
        if (m_notification)
            ext_idle_notification_v1_destroy(m_notification);
        if (m_notifier)
            ext_idle_notifier_v1_destroy(m_notifier);
        if (m_seat)
            wl_seat_destroy(m_seat);
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_display)
            wl_display_disconnect(m_display);
    }

    bool isReady() const { return m_notifier && m_seat; }

    // Asks afresh to be told when the seat has been idle for the timeout.
    void watch()
    {
        if (m_notification)
            ext_idle_notification_v1_destroy(m_notification);
        m_idle = false;
        m_notification = ext_idle_notifier_v1_get_idle_notification(m_notifier, idleTimeoutMs, m_seat);
        static const ext_idle_notification_v1_listener listener = {
            [](void *data, ext_idle_notification_v1 *) { static_cast<IdleWatcher *>(data)->m_idle = true; },
            [](void *data, ext_idle_notification_v1 *) { static_cast<IdleWatcher *>(data)->m_idle = false; },
        };
        ext_idle_notification_v1_add_listener(m_notification, &listener, this);
        wl_display_roundtrip(m_display);
    }

    // Whether KWin has said that the seat is idle, after reading what it
    // has sent.
    bool idle()
    {
        wl_display_roundtrip(m_display);
        return m_idle;
    }

private:
    static void bindGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
    {
        auto *watcher = static_cast<IdleWatcher *>(data);
        if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
            watcher->m_notifier = static_cast<ext_idle_notifier_v1 *>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !watcher->m_seat)
            watcher->m_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    ext_idle_notifier_v1 *m_notifier = nullptr;
    wl_seat *m_seat = nullptr;
    ext_idle_notification_v1 *m_notification = nullptr;
    bool m_idle = false;
};

} // namespace

class KWinIdleTest : public QObject {
    Q_OBJECT

private slots:
    void screenHeldAwakeOnlyDuringExercise();
};

void KWinIdleTest::screenHeldAwakeOnlyDuringExercise()
{
    IdleWatcher watcher;
    QVERIFY2(watcher.isReady(), "the compositor offers no ext_idle_notifier_v1 and seat");
    ProgramUnderTest program;
    program.create();
    const auto end = qScopeGuard([&] { program.end(); });
    TrainerWindow *trainer = program.trainer();
    trainer->tempoField->setValue(200);
    trainer->show();
    QVERIFY(QTest::qWaitForWindowExposed(trainer));

    // Before "Старт" KWin's own rules hold.
    watcher.watch();
    QVERIFY2(runEventLoopUntil([&] { return watcher.idle(); }, severalTimeouts), "KWin never called the seat idle before the exercise");

    // Two exercises in a row: each holds the idle timer, "Финиш" lets it go.
    for (int exercise = 0; exercise < 2; ++exercise) {
        QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
        QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Финиш"));
        // The program's inhibitor reaches KWin before the watcher asks afresh:
        // a round trip on the program's own connection.
        Desktop::current().sync(trainer, {});
        watcher.watch();
        QVERIFY2(!runEventLoopUntil([&] { return watcher.idle(); }, severalTimeouts), "KWin called the seat idle during the exercise");
        QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
        QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Старт"));
        watcher.watch();
        QVERIFY2(runEventLoopUntil([&] { return watcher.idle(); }, severalTimeouts), "the seat stayed awake after \"Финиш\"");
    }
}

QTEST_MAIN(KWinIdleTest)
#include "kwin_idle_test.moc"
