// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The desktop's reduced-motion setting followed live by a MotionPreference
// made first thing in a fresh process, through the real XDG desktop portal
// and its GTK back-end (see desktop_settings_session.sh). Nothing else in
// the process has touched the session bus before, so nothing has happened
// to make Qt know the D-Bus types the preference's subscription takes; a
// subscription that depended on that would hear no change.

#include "tests/support/eventloop.h"
#include "tests/support/gnomesettings.h"

#include "platform/desktop/motionpreference.h"

#include <QTest>

using namespace testsupport;

class MotionPreferenceTest : public QObject {
    Q_OBJECT

private slots:
    void changesFollowedFromTheFirstSubscription();
};

void MotionPreferenceTest::changesFollowedFromTheFirstSubscription()
{
    QVERIFY2(setAnimations(false), "gsettings could not turn animations off");
    QObject owner;
    auto *preference = new MotionPreference(&owner);
    QVERIFY2(runEventLoopUntil([preference] { return preference->asked(); }, 20000), "the portal's settings were never read");

    QVERIFY(setAnimations(true));
    QVERIFY2(runEventLoopUntil([preference] { return !preference->asked(); }, 20000), "turning animations on never reached the preference");
    QVERIFY(setAnimations(false));
    QVERIFY2(runEventLoopUntil([preference] { return preference->asked(); }, 20000), "turning animations off never reached the preference");
}

QTEST_GUILESS_MAIN(MotionPreferenceTest)
#include "motion_preference_test.moc"
