// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Minimising the trainer window takes the about and help windows off the
// screen with it, and restoring it brings all three back where they were,
// as the desktop itself sees its windows. Run in KDE's KWin, natively on
// Wayland and under its Xwayland (kwin_session.sh): the test minimises and
// restores the trainer through KWin's scripting, as its title-bar button and
// task bar do, and reads every window's state from KWin. A Wayland client is
// never told that it was minimised, so there the compositor must do it.

#include "tests/support/eventloop.h"
#include "tests/support/kwinscript.h"
#include "tests/support/programundertest.h"

#include <QCoreApplication>
#include <QTest>

using namespace testsupport;

namespace {

// The program's windows, told apart by their width, which differs by far
// more than the frames KWin adds (its captions do not tell them apart: they
// are all "Маятница", with a number KWin adds).
using Widths = QMap<QString, int>;

QString nameByWidth(const Widths &widths, int width)
{
    for (auto window = widths.begin(); window != widths.end(); ++window) {
        if (std::abs(window.value() - width) < 20)
            return window.key();
    }
    return {};
}

// The windows of this process that KWin shows on the screen, by name, with
// their frames' positions. A window it does not list, lists minimised or
// hides is off the screen.
QMap<QString, QPoint> onScreen(const Widths &widths)
{
    const QString script = QStringLiteral(R"(
const clients = workspace.clientList();
for (let i = 0; i < clients.length; ++i) {
    const c = clients[i];
    if (c.pid == %1 && !c.minimized && !c.hidden)
        report([c.frameGeometry.width, c.frameGeometry.x, c.frameGeometry.y].join(" "));
}
)")
                               .arg(QCoreApplication::applicationPid());
    QMap<QString, QPoint> shown;
    for (const QString &line : runKWinScript(script)) {
        const QStringList fields = line.split(u' ');
        const QString name = fields.size() == 3 ? nameByWidth(widths, fields[0].toInt()) : QString();
        if (!name.isEmpty())
            shown.insert(name, QPoint(fields[1].toInt(), fields[2].toInt()));
    }
    return shown;
}

// What KWin says of every window of this process, for a failure's message.
QString describeWindows()
{
    return runKWinScript(QStringLiteral(R"(
const clients = workspace.clientList();
for (let i = 0; i < clients.length; ++i) {
    const c = clients[i];
    if (c.pid == %1)
        report([c.caption, "minimized:", c.minimized, "hidden:", c.hidden, "frame:", JSON.stringify(c.frameGeometry)].join(" "));
}
)")
                             .arg(QCoreApplication::applicationPid()))
        .join(QStringLiteral("; "));
}

// Minimises or restores the window `width` wide, as its title-bar button
// and the task bar do.
void setMinimised(int width, bool minimised)
{
    runKWinScript(QStringLiteral(R"(
const clients = workspace.clientList();
for (let i = 0; i < clients.length; ++i) {
    const c = clients[i];
    if (c.pid == %1 && Math.abs(c.frameGeometry.width - %2) < 20)
        c.minimized = %3;
}
)")
                      .arg(QCoreApplication::applicationPid())
                      .arg(width)
                      .arg(minimised ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace

class MinimiseTogetherTest : public QObject {
    Q_OBJECT

private slots:
    void otherWindowsFollowTheTrainer();
};

void MinimiseTogetherTest::otherWindowsFollowTheTrainer()
{
    ProgramUnderTest program;
    program.create();
    const auto end = qScopeGuard([&] { program.end(); });
    program.trainer()->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.trainer()));
    program.about()->showInFront();
    program.help()->showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(program.about()));
    QVERIFY(QTest::qWaitForWindowExposed(program.help()));

    const Widths widths = {{QStringLiteral("trainer"), program.trainer()->width()},
                           {QStringLiteral("about"), program.about()->width()},
                           {QStringLiteral("help"), program.help()->width()}};
    QMap<QString, QPoint> before;
    QVERIFY2(runEventLoopUntil([&] { return (before = onScreen(widths)).size() == 3; }, 10000), qPrintable(describeWindows()));

    // Two rounds: the second shows that a restore leaves things as the
    // first minimise found them.
    for (int round = 0; round < 2; ++round) {
        setMinimised(widths[QStringLiteral("trainer")], true);
        QMap<QString, QPoint> left;
        QVERIFY2(runEventLoopUntil([&] { return (left = onScreen(widths)).isEmpty(); }, 10000), qPrintable(describeWindows()));

        setMinimised(widths[QStringLiteral("trainer")], false);
        QMap<QString, QPoint> back;
        QVERIFY2(runEventLoopUntil([&] { return (back = onScreen(widths)).size() == 3; }, 10000), qPrintable(describeWindows()));
        QCOMPARE(back, before);
    }
}

QTEST_MAIN(MinimiseTogetherTest)
#include "minimise_together_test.moc"
