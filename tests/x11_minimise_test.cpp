// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// On X11, minimising the trainer window through the window manager takes
// the about and help windows off the screen, and restoring it brings all
// three back where they were, frames included, round after round. Seen by
// an X client of the test's own, as a task bar sees the windows: a window
// is on the screen when its ICCCM WM_STATE is normal and it is viewable
// (mutter keeps a minimised window's X window mapped, so the map state
// alone does not tell). Run on openbox (with-desktop.sh), under KWin's
// Xwayland (kwin_session.sh --xwayland) and under GNOME's Xwayland
// (gnome_session.sh), whose window managers each handle the frames their
// own way.

#include "tests/support/eventloop.h"
#include "tests/support/programundertest.h"
#include "tests/support/xclient.h"

#include <QGuiApplication>
#include <QTest>

using namespace testsupport;

namespace {

constexpr uint32_t normalState = 1;

bool onScreen(XClient &desktop, QWidget *window)
{
    const auto id = xcb_window_t(window->winId());
    const std::vector<uint32_t> state = desktop.cardinals(id, "WM_STATE");
    return !state.empty() && state.front() == normalState && desktop.isViewable(id);
}

QList<QRect> frames(XClient &desktop, const QList<QWidget *> &windows)
{
    QList<QRect> geometries;
    for (QWidget *window : windows)
        geometries.append(desktop.frameGeometry(xcb_window_t(window->winId())));
    return geometries;
}

// Waits until the window manager has finished placing and framing the
// windows: their frames have read the same five times in a row, a tenth of a
// second apart. Each window manager frames in its own steps, so there is no
// one message to wait for.
bool framesSettled(XClient &desktop, const QList<QWidget *> &windows)
{
    QList<QRect> last = frames(desktop, windows);
    int sameReads = 0;
    for (int read = 0; read < 100 && sameReads < 5; ++read) {
        QTest::qWait(100);
        const QList<QRect> now = frames(desktop, windows);
        sameReads = now == last ? sameReads + 1 : 0;
        last = now;
    }
    return sameReads == 5;
}

} // namespace

class X11MinimiseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsComeBackWhereTheyWere();
};

void X11MinimiseTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void X11MinimiseTest::windowsComeBackWhereTheyWere()
{
    XClient desktop;
    QVERIFY(desktop.isConnected());
    ProgramUnderTest program;
    QVERIFY(program.start());
    const auto end = qScopeGuard([&] { program.end(); });
    program.about()->showInFront();
    program.help()->showInFront();
    const QList<QWidget *> windows = {program.trainer(), program.about(), program.help()};
    QVERIFY(runEventLoopUntil([&] { return std::all_of(windows.begin(), windows.end(), [&](QWidget *w) { return onScreen(desktop, w); }); }, 10000));
    QVERIFY(framesSettled(desktop, windows));
    const QList<QRect> before = frames(desktop, windows);

    const auto trainer = xcb_window_t(program.trainer()->winId());
    for (int round = 1; round <= 3; ++round) {
        desktop.minimise(trainer);
        QVERIFY2(runEventLoopUntil([&] { return std::none_of(windows.begin(), windows.end(), [&](QWidget *w) { return onScreen(desktop, w); }); }, 10000),
                 qPrintable(QStringLiteral("round %1: a window stayed on the screen").arg(round)));
        desktop.activate(trainer);
        QVERIFY2(runEventLoopUntil([&] { return std::all_of(windows.begin(), windows.end(), [&](QWidget *w) { return onScreen(desktop, w); }); }, 10000),
                 qPrintable(QStringLiteral("round %1: a window did not come back").arg(round)));
        QTRY_COMPARE_WITH_TIMEOUT(frames(desktop, windows), before, 10000);
    }
}

QTEST_MAIN(X11MinimiseTest)
#include "x11_minimise_test.moc"
