// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// How far ahead of a picture's deadline the window thread wakes, after a
// series of wake-ups whose time to the hand-over is known.

#include "platform/core/repaintlead.h"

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
    QTest::newRow("one time seen") << QList<int>{800} << 800;
    QTest::newRow("the shortest of several") << QList<int>{800, 500, 900} << 500;
    QTest::newRow("a short time is kept for eight pictures") << (QList<int>{100} + QList<int>(7, 800)) << 100;
    QTest::newRow("and forgotten after eight more") << (QList<int>{100} + QList<int>(8, 800)) << 800;
    QTest::newRow("a single slow repaint does not move it") << QList<int>{400, 400, 25000} << 400;
    QTest::newRow("never beyond 1 ms, however slow") << QList<int>(20, 50000) << 1000;
    QTest::newRow("down from the cap at once") << (QList<int>(20, 50000) << 500) << 500;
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
