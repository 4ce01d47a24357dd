// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// On a Wayland compositor with the idle-inhibit extension (sway, see
// wayland_session.sh --sway), the trainer window inhibits idleness while the
// exercise cycle runs, and only then, as the compositor itself reports it
// over its IPC socket.

#include "tests/support/eventloop.h"
#include "tests/support/programundertest.h"
#include "tests/support/widgetlog.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/spinedit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace testsupport;

namespace {

// The compositor's node for a window of this process with `title`, found in
// the tree swaymsg prints; empty when there is none.
QJsonObject findView(const QJsonObject &node, const QString &title)
{
    if (node.value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid() && node.value(QStringLiteral("name")).toString() == title)
        return node;
    for (const char *key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray()) {
            const QJsonObject found = findView(child.toObject(), title);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

// What sway says of the trainer window: whether it is on the screen and
// whether it inhibits idleness. Empty when sway does not list it.
std::optional<bool> trainerInhibitsIdle()
{
    QProcess tree;
    tree.start(QStringLiteral("swaymsg"), {QStringLiteral("--raw"), QStringLiteral("--type"), QStringLiteral("get_tree")});
    if (!tree.waitForFinished(5000) || tree.exitCode() != 0)
        return std::nullopt;
    const QJsonObject view = findView(QJsonDocument::fromJson(tree.readAllStandardOutput()).object(), QStringLiteral("Маятница"));
    if (view.isEmpty())
        return std::nullopt;
    return view.value(QStringLiteral("inhibit_idle")).toBool();
}

} // namespace

class WaylandIdleInhibitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void trainerSurfaceInhibitsOnlyWhileCycleRuns();
    void inhibitionEndsWithWindowSet();

private:
    ProgramUnderTest m_program;
};

void WaylandIdleInhibitTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY2(!qEnvironmentVariableIsEmpty("SWAYSOCK"), "this test runs in wayland_session.sh --sway");
}

void WaylandIdleInhibitTest::trainerSurfaceInhibitsOnlyWhileCycleRuns()
{
    m_program.create();
    TrainerWindow *trainer = m_program.trainer();
    trainer->tempoField->setValue(200);
    trainer->show();
    QVERIFY(QTest::qWaitForWindowExposed(trainer));
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>(false));

    WidgetLog ticks;
    ticks.watch(trainer->smallDisplay);
    trainer->startStopButton->click();
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>(true));
    // Still so a few ticks on; each tick paints the small display.
    const size_t ticksSeen = ticks.times(trainer->smallDisplay, QEvent::Paint).size();
    QVERIFY(runEventLoopUntil([&] { return ticks.times(trainer->smallDisplay, QEvent::Paint).size() >= ticksSeen + 3; }, 10000));
    QCOMPARE(trainerInhibitsIdle(), std::optional<bool>(true));

    trainer->startStopButton->click();
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>(false));

    // A second exercise inhibits again.
    trainer->startStopButton->click();
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>(true));
    trainer->startStopButton->click();
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>(false));
    m_program.end();
}

void WaylandIdleInhibitTest::inhibitionEndsWithWindowSet()
{
    m_program.create();
    m_program.trainer()->tempoField->setValue(200);
    m_program.trainer()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_program.trainer()));
    m_program.trainer()->startStopButton->click();
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>(true));

    // "Выход" in the middle of an exercise: the window goes with its
    // inhibitor, and the program's connection stays usable.
    m_program.trainer()->exitButton->click();
    m_program.end();
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>());
    m_program.create();
    m_program.trainer()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_program.trainer()));
    QTRY_COMPARE(trainerInhibitsIdle(), std::optional<bool>(false));
    m_program.end();
}

QTEST_MAIN(WaylandIdleInhibitTest)
#include "wayland_idle_inhibit_test.moc"
