// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The desktop's wish for reduced motion, read through the real XDG desktop
// portal and its GTK back-end on a private session bus (see
// desktop_settings_session.sh), with GNOME's animations turned off and on by
// `gsettings` as its settings panel does. While animations are off the tempo
// field's lowest value is 334 ms: typed or set lower, it is pulled up as an
// out-of-range number is, its arrows stop there and the start runs at least
// 334 ms. A change while the exercise runs counts from the next start. What
// each portal setting says is a table of its own.

#include "tests/support/eventloop.h"
#include "tests/support/gnomesettings.h"
#include "tests/support/input.h"
#include "tests/support/programundertest.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"
#include "platform/desktop/motionpreference.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QToolButton>

#include <optional>

using namespace testsupport;

namespace {

QString accessibleDescription(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// The range assistive technology is told the tempo field has.
QString toldRange(int minimum)
{
    return QStringLiteral("от %1 до 60000").arg(minimum);
}

// Waits until the tempo field's lowest value is `minimum`, as the portal's
// answer or its news of a change makes it, read as assistive technology
// reads it.
bool waitForLowestTempo(TrainerWindow *trainer, int minimum)
{
    return runEventLoopUntil([trainer, minimum] { return accessibleDescription(trainer->tempoField) == toldRange(minimum); }, 20000);
}

void clickStartStop(TrainerWindow *trainer)
{
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
}

} // namespace

using OptionalBool = std::optional<bool>;
Q_DECLARE_METATYPE(OptionalBool)

class ReducedMotionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void whatEachSettingSays_data();
    void whatEachSettingSays();
    void lowTempoRaisedWhileAnimationsAreOff_data();
    void lowTempoRaisedWhileAnimationsAreOff();
    void arrowsStopAtTheRaisedLowestValue();
    void changeDuringTheExerciseCountsFromTheNextStart();
    void changeFromAnotherClientIsIgnored();

private:
    ProgramUnderTest m_program;
};

void ReducedMotionTest::initTestCase()
{
    // Off before the program starts, so that its first reading finds it so.
    QVERIFY2(setAnimations(false), "gsettings could not turn animations off");
}

void ReducedMotionTest::init()
{
    QVERIFY(m_program.start());
}

void ReducedMotionTest::cleanup()
{
    m_program.end();
}

void ReducedMotionTest::whatEachSettingSays_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<OptionalBool>("asks");

    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
    const OptionalBool nothing;
    QTest::newRow("reduced motion") << appearance << "reduced-motion" << QVariant(1u) << OptionalBool(true);
    QTest::newRow("no preference") << appearance << "reduced-motion" << QVariant(0u) << OptionalBool(false);
    QTest::newRow("reduced motion, not a number") << appearance << "reduced-motion" << QVariant(QStringLiteral("reduce")) << nothing;
    QTest::newRow("animations off") << gnome << "enable-animations" << QVariant(false) << OptionalBool(true);
    QTest::newRow("animations on") << gnome << "enable-animations" << QVariant(true) << OptionalBool(false);
    QTest::newRow("animations, not a boolean") << gnome << "enable-animations" << QVariant(QStringLiteral("false")) << nothing;
    QTest::newRow("KDE animations instant") << kde << "AnimationDurationFactor" << QVariant(0.0) << OptionalBool(true);
    QTest::newRow("KDE animations instant, as text") << kde << "AnimationDurationFactor" << QVariant(QStringLiteral("0")) << OptionalBool(true);
    QTest::newRow("KDE animations slowed") << kde << "AnimationDurationFactor" << QVariant(0.5) << OptionalBool(false);
    QTest::newRow("KDE animations normal") << kde << "AnimationDurationFactor" << QVariant(1.0) << OptionalBool(false);
    QTest::newRow("another setting of the group") << gnome << "color-scheme" << QVariant(QStringLiteral("prefer-dark")) << nothing;
    QTest::newRow("the key in another group") << kde << "enable-animations" << QVariant(false) << nothing;
}

void ReducedMotionTest::whatEachSettingSays()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(OptionalBool, asks);
    QCOMPARE(MotionPreference::asksForReducedMotion(group, key, value), asks);
}

void ReducedMotionTest::lowTempoRaisedWhileAnimationsAreOff_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("interval");

    // Typed text is pulled in as the click on "Старт" takes the focus; text
    // set by assistive technology, with the focus elsewhere, by the start.
    // clang-format off
    QTest::newRow("100, typed") << true << "100" << "334" << 334;
    QTest::newRow("333, typed") << true << "333" << "334" << 334;
    QTest::newRow("334, typed") << true << "334" << "334" << 334;
    QTest::newRow("100, set by assistive technology") << false << "100" << "334" << 334;
    QTest::newRow("above the range, typed") << true << "70000" << "60000" << 60000;
    QTest::newRow("empty, typed") << true << "" << "" << 334;
    QTest::newRow("not a number, set by assistive technology") << false << "сто" << "сто" << 334;
    // clang-format on
}

void ReducedMotionTest::lowTempoRaisedWhileAnimationsAreOff()
{
    QFETCH(bool, typed);
    QFETCH(QString, input);
    QFETCH(QString, left);
    QFETCH(int, interval);
    TrainerWindow *trainer = m_program.trainer();
    QVERIFY2(waitForLowestTempo(trainer, 334), "the portal's settings never raised the lowest tempo");
    // Assistive technology is told the range the field has now.
    QCOMPARE(accessibleDescription(trainer->tempoField), QStringLiteral("от 334 до 60000"));

    if (typed)
        retype(trainer->tempoField, input);
    else
        QAccessible::queryAccessibleInterface(trainer->tempoField)->setText(QAccessible::Value, input);
    QCOMPARE(trainer->tempoField->text(), input);
    clickStartStop(trainer);
    QCOMPARE(trainer->tempoField->text(), left);
    QCOMPARE(trainer->cycleTimer->interval(), interval);
}

void ReducedMotionTest::arrowsStopAtTheRaisedLowestValue()
{
    TrainerWindow *trainer = m_program.trainer();
    QVERIFY2(waitForLowestTempo(trainer, 334), "the portal's settings never raised the lowest tempo");
    retype(trainer->tempoField, QStringLiteral("500"));
    QTest::keyClick(trainer->tempoField, Qt::Key_Down);
    QCOMPARE(trainer->tempoField->text(), QStringLiteral("400"));
    QTest::keyClick(trainer->tempoField, Qt::Key_Down);
    QCOMPARE(trainer->tempoField->text(), QStringLiteral("334"));

    QToolButton *down = nullptr;
    for (QToolButton *arrow : trainer->tempoField->findChildren<QToolButton *>()) {
        if (arrow->accessibleName() == QStringLiteral("Меньше"))
            down = arrow;
    }
    QVERIFY(down);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(trainer->tempoField->text(), QStringLiteral("334"));
}

void ReducedMotionTest::changeDuringTheExerciseCountsFromTheNextStart()
{
    TrainerWindow *trainer = m_program.trainer();
    QVERIFY2(waitForLowestTempo(trainer, 334), "the portal's settings never raised the lowest tempo");

    // Animations on again: 100 ms runs as before.
    QVERIFY(setAnimations(true));
    QVERIFY2(waitForLowestTempo(trainer, 100), "turning animations on never reached the program");
    QCOMPARE(accessibleDescription(trainer->tempoField), QStringLiteral("от 100 до 60000"));
    retype(trainer->tempoField, QStringLiteral("100"));
    clickStartStop(trainer);
    QCOMPARE(trainer->cycleTimer->interval(), 100);

    // Off while the exercise runs: it goes on at 100 ms with the field as
    // it was, ticks included.
    auto *preference = trainer->findChild<MotionPreference *>();
    QVERIFY(preference);
    QVERIFY(setAnimations(false));
    QVERIFY2(runEventLoopUntil([preference] { return preference->asked(); }, 20000), "turning animations off never reached the program");
    QVERIFY(runEventLoopUntil([trainer] { return trainer->largeDisplay->isVisible(); }, 5000));
    QCOMPARE(trainer->cycleTimer->interval(), 100);
    QCOMPARE(accessibleDescription(trainer->tempoField), toldRange(100));
    QCOMPARE(trainer->tempoField->text(), QStringLiteral("100"));

    // The next start runs at 334 ms.
    clickStartStop(trainer);
    QCOMPARE(accessibleDescription(trainer->tempoField), toldRange(334));
    clickStartStop(trainer);
    QCOMPARE(trainer->tempoField->text(), QStringLiteral("334"));
    QCOMPARE(trainer->cycleTimer->interval(), 334);
}

void ReducedMotionTest::changeFromAnotherClientIsIgnored()
{
    TrainerWindow *trainer = m_program.trainer();
    QVERIFY2(waitForLowestTempo(trainer, 334), "the portal's settings never raised the lowest tempo");

    // Any client of the bus can send a signal that looks like the portal's;
    // only the portal's own count.
    const QString name = QStringLiteral("impostor");
    const auto disconnect = qScopeGuard([&name] { QDBusConnection::disconnectFromBus(name); });
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    QVERIFY(impostor.isConnected());
    QDBusMessage change = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    change << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations") << QVariant::fromValue(QDBusVariant(true));
    QVERIFY(impostor.send(change));
    QVERIFY2(!runEventLoopUntil([trainer] { return accessibleDescription(trainer->tempoField) == toldRange(100); }, 2000),
             "a signal from another client than the portal was taken for the desktop's setting");
    QCOMPARE(accessibleDescription(trainer->tempoField), toldRange(334));
}

QTEST_MAIN(ReducedMotionTest)
#include "reduced_motion_test.moc"
