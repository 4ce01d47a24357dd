// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Which signals the program takes as its desktop service's: those its owner
// sent, and only those, also when Qt delivers one before the answer to who
// the owner is. A bus daemon of the test's own carries the signals of two
// connections, the name's owner and another.

#include "tests/support/eventloop.h"
#include "tests/support/privatesessionbus.h"

#include "platform/desktop/busnameowner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

using namespace testsupport;

namespace {

const QString serviceName = QStringLiteral("org.example.Service");
const QString signalPath = QStringLiteral("/org/example/Service");
const QString signalInterface = QStringLiteral("org.example.Service");

// Keeps the signals that reach a connection, whoever sent them.
class SignalCatcher : public QObject {
    Q_OBJECT

public:
    explicit SignalCatcher(QDBusConnection bus)
    {
        // Qt does not wait for the bus to add the subscription, and the bus
        // takes it in turn with this connection's later messages only, not
        // with a sender's: an answered call tells that it is in place.
        const QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                                 QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        connected = bus.connect(QString(), signalPath, signalInterface, QStringLiteral("Changed"), this, SLOT(caught(QDBusMessage)))
            && bus.call(ping).type() == QDBusMessage::ReplyMessage;
    }

    bool connected = false;
    QList<QDBusMessage> signalsCaught;

public slots:
    void caught(const QDBusMessage &message) { signalsCaught.append(message); }
};

} // namespace

class BusNameOwnerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void takesOnlyTheOwnersMessages_data();
    void takesOnlyTheOwnersMessages();

private:
    // A signal as the listening connection received it from `sender`.
    QDBusMessage receivedFrom(QDBusConnection sender);

    std::unique_ptr<PrivateSessionBus> m_bus;
};

void BusNameOwnerTest::initTestCase()
{
    m_bus = std::make_unique<PrivateSessionBus>(PrivateSessionBus::Services::None);
    QVERIFY2(!m_bus->address().isEmpty(), "the bus daemon did not start");
    for (const char *name : {"listener", "owner", "other"})
        QVERIFY(QDBusConnection::connectToBus(m_bus->address(), QString::fromLatin1(name)).isConnected());
    QVERIFY(QDBusConnection(QStringLiteral("owner")).registerService(serviceName));
}

void BusNameOwnerTest::cleanupTestCase()
{
    for (const char *name : {"listener", "owner", "other"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    m_bus.reset();
}

QDBusMessage BusNameOwnerTest::receivedFrom(QDBusConnection sender)
{
    SignalCatcher catcher(QDBusConnection(QStringLiteral("listener")));
    if (!catcher.connected || !sender.send(QDBusMessage::createSignal(signalPath, signalInterface, QStringLiteral("Changed"))))
        return {};
    runEventLoopUntil([&] { return !catcher.signalsCaught.isEmpty(); }, 10000);
    return catcher.signalsCaught.value(0);
}

void BusNameOwnerTest::takesOnlyTheOwnersMessages_data()
{
    QTest::addColumn<bool>("ownerKnownFirst");
    QTest::addColumn<QStringList>("senders");
    QTest::addColumn<QStringList>("taken");

    // Every row ends with a message of the owner's, which shows that the
    // owner's answer has come and been used.
    const QStringList both{QStringLiteral("other"), QStringLiteral("owner")};
    const QStringList owner{QStringLiteral("owner")};
    QTest::newRow("owner's, before the owner is known") << false << owner << owner;
    QTest::newRow("another's, before the owner is known") << false << both << owner;
    QTest::newRow("owner's, once the owner is known") << true << owner << owner;
    QTest::newRow("another's, once the owner is known") << true << both << owner;
    QTest::newRow("owner's twice, before the owner is known, in order")
        << false << QStringList{QStringLiteral("owner"), QStringLiteral("owner")} << QStringList{QStringLiteral("owner"), QStringLiteral("owner")};
}

void BusNameOwnerTest::takesOnlyTheOwnersMessages()
{
    QFETCH(bool, ownerKnownFirst);
    QFETCH(QStringList, senders);
    QFETCH(QStringList, taken);

    QList<QDBusMessage> messages;
    for (const QString &sender : senders) {
        messages.append(receivedFrom(QDBusConnection(sender)));
        QCOMPARE(messages.back().type(), QDBusMessage::SignalMessage);
    }

    QObject parent;
    auto *owner = new BusNameOwner(QDBusConnection(QStringLiteral("listener")), serviceName, &parent);
    QVERIFY(owner->followsChanges());
    if (ownerKnownFirst) {
        // The owner's own message is taken once its answer is in.
        bool known = false;
        owner->takeFromOwner(receivedFrom(QDBusConnection(QStringLiteral("owner"))), [&known] { known = true; });
        QVERIFY(runEventLoopUntil([&known] { return known; }, 10000));
    }

    QStringList takenFrom;
    for (qsizetype index = 0; index < messages.size(); ++index)
        owner->takeFromOwner(messages[index], [&takenFrom, sender = senders[index]] { takenFrom.append(sender); });
    if (ownerKnownFirst) {
        // Known already: the owner's messages are taken at once.
        QCOMPARE(takenFrom, taken);
        return;
    }
    QVERIFY2(takenFrom.isEmpty(), "a message was judged before the owner was known");
    QVERIFY(runEventLoopUntil([&] { return takenFrom.size() == taken.size(); }, 10000));
    QCOMPARE(takenFrom, taken);
}

QTEST_GUILESS_MAIN(BusNameOwnerTest)
#include "bus_name_owner_test.moc"
