// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// How far ahead of a picture's deadline the window thread wakes, after a
// series of wake-ups whose time to the hand-over is known.

#include "platform/repaintlead.h"

#include <QTest>

using namespace std::chrono_literals;

class RepaintLeadTest : public QObject {
    Q_OBJECT

private slots:
    void leadFollowsTheTimesTaken_data();
    void leadFollowsTheTimesTaken();
};

void RepaintLeadTest::leadFollowsTheTimesTaken_data()
{
    QTest::addColumn<QList<int>>("takenMicroseconds");
    QTest::addColumn<int>("leadMicroseconds");

    QTest::newRow("nothing seen yet: wakes at the deadline") << QList<int>{} << 0;
    QTest::newRow("rises by an eighth of the way") << QList<int>{800} << 100;
    QTest::newRow("goes on rising toward a steady time") << QList<int>{800, 800} << 187;
    QTest::newRow("a time equal to the lead keeps it") << QList<int>{800, 100} << 100;
    QTest::newRow("falls at once to a shorter time") << QList<int>{800, 800, 800, 40} << 40;
    QTest::newRow("one slow repaint moves it by an eighth only") << QList<int>{800, 800, 800, 40, 2040} << 290;
    QTest::newRow("never beyond 3 ms, however slow") << QList<int>(60, 50000) << 3000;
    QTest::newRow("down from the cap at once") << (QList<int>(60, 50000) << 500) << 500;
}

void RepaintLeadTest::leadFollowsTheTimesTaken()
{
    QFETCH(QList<int>, takenMicroseconds);
    QFETCH(int, leadMicroseconds);

    RepaintLead lead;
    for (const int taken : takenMicroseconds)
        lead.observe(std::chrono::microseconds(taken));
    QCOMPARE(std::chrono::duration_cast<std::chrono::microseconds>(lead.value()).count(), leadMicroseconds);
}

QTEST_APPLESS_MAIN(RepaintLeadTest)
#include "repaint_lead_test.moc"
