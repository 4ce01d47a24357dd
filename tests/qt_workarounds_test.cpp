// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The faults of Qt 6.4.2 that our controls and desktop classes work around,
// each shown on Qt's own class and expected to fail there, beside the same
// check on ours, which must pass. On a Qt that has mended a fault, its
// expected failure passes, the test fails for it, and the work-around it
// names can go. (The memo's word and the spin edit's auto-repeat have such
// tests beside their other tests, in accessibility_test and tempo_field_test.)
//
// The name change is read on a real AT-SPI bus: the test runs with Qt's
// accessibility bridge on, in the session bus of with-desktop.sh, which
// starts the accessibility bus on demand.

#include "platform/controls/editfield.h"
#include "platform/controls/spinedit.h"
#include "platform/desktop/accessibilityupdates.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/application.h"
#include "tests/support/eventloop.h"
#include "tests/support/input.h"

#include <QAccessible>
#include <QBackingStore>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QValidator>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <xcb/xcb.h>

#include <memory>

using namespace testsupport;

namespace {

// The rules of the fields in this test: an "x" never gets in.
QString withoutX(QString text)
{
    return text.remove(u'x');
}

// An edit field whose rules drop every "x" that comes in.
class NoXField : public EditField {
public:
    using EditField::EditField;
    using EditField::routeMenuPaste;

protected:
    QString admittedPart(Road, const QString &text, qsizetype) override { return withoutX(text); }
};

// The same rules as a validator of Qt's line edit, which may change the text
// it is given.
class NoXValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = withoutX(input);
        return Acceptable;
    }
};

// What a screen reader that builds a text from its attribute runs gets of
// it: each run starts where the one before it ended, and a run that ends
// where it starts ends the reading (Orca reads runs so, to find each run's
// language).
QString readRunByRun(QAccessibleTextInterface *text)
{
    QString read;
    int offset = 0;
    while (offset < text->characterCount()) {
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        if (start > offset || end <= offset)
            break;
        read += text->text(offset, end);
        offset = end;
    }
    return read;
}

xcb_connection_t *qtConnection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A window large enough for Qt to hand its pictures to the X server in
// shared memory, painted in one colour.
class PaintedWindow : public QWidget {
public:
    PaintedWindow()
    {
        resize(400, 300);
        setAutoFillBackground(true);
    }
};

// The AT-SPI object path of an accessible object, as Qt's bridge names it.
QString atspiPath(QObject *object)
{
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object)));
}

QSpiAccessibleBridge *atspiBridge()
{
    return dynamic_cast<QSpiAccessibleBridge *>(QGuiApplicationPrivate::platformIntegration()->accessibility());
}

// The name changes Qt's bridge sends for one object, heard on the
// accessibility bus through a connection of the test's own, registered with
// the AT-SPI registry as a screen reader registers for them.
class NameChangeListener : public QObject {
    Q_OBJECT

public:
    explicit NameChangeListener(const QString &path)
        : m_path(path)
    {
        const QDBusReply<QString> address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (!address.isValid())
            return;
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address.value(), QStringLiteral("name-change-listener")));
        m_bus->connect(QString(), m_path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"), this, SLOT(heard(QDBusMessage)));
        QDBusMessage registration = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                                                                   QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration << QStringLiteral("Object:PropertyChange:accessible-name") << QStringList() << QString();
        m_registered = m_bus->call(registration).type() == QDBusMessage::ReplyMessage;
    }
    ~NameChangeListener() override
    {
        if (m_bus)
            QDBusConnection::disconnectFromBus(m_bus->name());
    }

    bool isListening() const { return m_registered; }
    // The values of the name changes heard so far.
    const QVariantList &values() const { return m_values; }

private slots:
    void heard(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 4 || arguments.at(0).toString() != QLatin1String("accessible-name"))
            return;
        m_values.append(arguments.at(3).value<QDBusVariant>().variant());
    }

private:
    QString m_path;
    std::unique_ptr<QDBusConnection> m_bus;
    bool m_registered = false;
    QVariantList m_values;
};

} // namespace

class QtWorkaroundsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textReadRunByRun_data();
    void textReadRunByRun();
    void nameChangeCarriesTheName_data();
    void nameChangeCarriesTheName();
    void repaintLeavesNoRoundTripPending_data();
    void repaintLeavesNoRoundTripPending();
    void pasteChangedByRulesIsOneUndoStep_data();
    void pasteChangedByRulesIsOneUndoStep();
    void unknownMenuPasteFallsBackToQts();

private:
    std::unique_ptr<Application> m_app;
};

void QtWorkaroundsTest::initTestCase()
{
    m_app = std::make_unique<Application>();
}

void QtWorkaroundsTest::textReadRunByRun_data()
{
    QTest::addColumn<bool>("ours");
    QTest::addColumn<bool>("spin");
    QTest::addColumn<QString>("text");
    QTest::newRow("QLineEdit") << false << false << QStringLiteral("Ура спорту!");
    QTest::newRow("edit field") << true << false << QStringLiteral("Ура спорту!");
    QTest::newRow("QSpinBox") << false << true << QStringLiteral("1000");
    QTest::newRow("spin edit") << true << true << QStringLiteral("1000");
}

void QtWorkaroundsTest::textReadRunByRun()
{
    QFETCH(bool, ours);
    QFETCH(bool, spin);
    QFETCH(QString, text);
    QWidget window;
    QWidget *control = nullptr;
    if (spin && ours) {
        auto *spinEdit = new SpinEdit(&window);
        spinEdit->setRange(100, 60000);
        spinEdit->setValue(text.toInt());
        control = spinEdit;
    } else if (spin) {
        auto *spinBox = new QSpinBox(&window);
        spinBox->setRange(100, 60000);
        spinBox->setValue(text.toInt());
        control = spinBox;
    } else {
        auto *field = ours ? new EditField(&window) : new QLineEdit(&window);
        field->setText(text);
        control = field;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(control);
    QCOMPARE(interface->role(), spin ? QAccessible::SpinBox : QAccessible::EditableText);
    QAccessibleTextInterface *textInterface = interface->textInterface();
    QVERIFY(textInterface);
    QCOMPARE(textInterface->text(0, textInterface->characterCount()), text);
    if (!ours)
        QEXPECT_FAIL("", "Qt 6.4: a line edit's attribute run ends where it starts, so the text is read only up to the first run", Continue);
    QCOMPARE(readRunByRun(textInterface), text);
}

void QtWorkaroundsTest::nameChangeCarriesTheName_data()
{
    QTest::addColumn<bool>("mended");
    QTest::newRow("Qt's bridge") << false;
    QTest::newRow("mended") << true;
}

void QtWorkaroundsTest::nameChangeCarriesTheName()
{
    QFETCH(bool, mended);
    // Qt's own handling of its news, or ours, which the program installs.
    AccessibilityUpdates::install();
    const QAccessible::UpdateHandler program = QAccessible::installUpdateHandler(nullptr);
    QVERIFY(program);
    if (mended)
        QAccessible::installUpdateHandler(program);
    const auto restore = qScopeGuard([program] { QAccessible::installUpdateHandler(program); });

    QPushButton button(QStringLiteral("Старт"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The listener's call for the accessibility bus's address starts the
    // bus, which Qt's bridge waits for and then connects to.
    NameChangeListener listener(atspiPath(&button));
    QVERIFY2(listener.isListening(), "no AT-SPI registry to register with");
    QSpiAccessibleBridge *bridge = atspiBridge();
    QVERIFY2(bridge, "Qt's AT-SPI bridge is off: run with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
    QTRY_VERIFY(bridge->dBusConnection().isConnected());
    // Qt's bridge sends a name change only once the registry has told it
    // that someone listens; until then, each new caption goes unsent.
    const QStringList captions{QStringLiteral("Финиш"), QStringLiteral("Старт")};
    int changes = 0;
    QVERIFY(runEventLoopUntil(
        [&] {
            if (!listener.values().isEmpty())
                return true;
            button.setText(captions.at(changes++ % 2));
            return false;
        },
        10000));
    QVERIFY(runEventLoopUntil([&] { return listener.values().size() >= 1; }, 1000));
    const QVariant told = listener.values().constFirst();
    if (!mended)
        QEXPECT_FAIL("", "Qt 6.4: the bridge sends a new name as a reference to the object, which Orca refuses to speak", Continue);
    QCOMPARE(told, QVariant(captions.at((changes - 1) % 2)));
}

void QtWorkaroundsTest::repaintLeavesNoRoundTripPending_data()
{
    QTest::addColumn<bool>("synced");
    QTest::newRow("Qt's backing store") << false;
    QTest::newRow("synced by the desktop") << true;
}

void QtWorkaroundsTest::repaintLeavesNoRoundTripPending()
{
    QFETCH(bool, synced);
    xcb_connection_t *connection = qtConnection();
    QVERIFY2(connection, "not on an X server");
    PaintedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QBackingStore *store = window.backingStore();
    QVERIFY(store);

    // A repaint, painted and handed over to the server, as the trainer's
    // tick repaints its window.
    const QRegion painted = window.rect();
    window.repaint();
    if (synced)
        Desktop::current().sync(&window, painted);
    // The next paint into the same area: it should not have to wait for
    // the server to have read the last one.
    const uint64_t before = xcb_total_written(connection);
    store->beginPaint(painted);
    store->endPaint();
    const uint64_t sent = xcb_total_written(connection) - before;
    if (!synced)
        QEXPECT_FAIL("", "Qt 6.4: the backing store waits for the server to read a picture at the start of the next paint", Continue);
    QCOMPARE(sent, uint64_t(0));
}

void QtWorkaroundsTest::pasteChangedByRulesIsOneUndoStep_data()
{
    QTest::addColumn<bool>("ours");
    QTest::addColumn<Road>("road");
    const QList<std::pair<const char *, Road>> roads{{"Ctrl+V", Road::Paste}, {"context menu", Road::ContextMenu}, {"middle button", Road::MiddleButton}};
    for (const auto &[name, road] : roads) {
        QTest::addRow("QLineEdit with a validator, %s", name) << false << road;
        QTest::addRow("edit field, %s", name) << true << road;
    }
}

void QtWorkaroundsTest::pasteChangedByRulesIsOneUndoStep()
{
    QFETCH(bool, ours);
    QFETCH(Road, road);
    QWidget window;
    QLineEdit *field = ours ? new NoXField(&window) : new QLineEdit(&window);
    if (!ours)
        field->setValidator(new NoXValidator(field));
    field->setGeometry(10, 10, 200, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    typeText(field, QStringLiteral("ab"));
    QCOMPARE(field->text(), QStringLiteral("ab"));

    QVERIFY(putText(field, road, QStringLiteral("cxd")));
    QCOMPARE(field->text(), QStringLiteral("abcd"));
    // Undo takes the changed paste back, and only the paste.
    field->undo();
    if (!ours)
        QEXPECT_FAIL("", "Qt 6.4: a text its validator changed replaces the line edit's undo history", Continue);
    QCOMPARE(field->text(), QStringLiteral("ab"));
}

void QtWorkaroundsTest::unknownMenuPasteFallsBackToQts()
{
    // A menu whose Paste is connected as the field does not know: it is
    // left as it is, pasting as any line edit does, with one warning.
    QWidget window;
    auto *field = new NoXField(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu menu;
    QAction *paste = menu.addAction(QLineEdit::tr("&Paste"));
    connect(paste, &QAction::triggered, field, [field] { field->QLineEdit::paste(); });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("context menu.*Paste")));
    QVERIFY(!field->routeMenuPaste(&menu));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("context menu.*Paste")));
    QVERIFY(!field->routeMenuPaste(&menu));
    QGuiApplication::clipboard()->setText(QStringLiteral("cxd"));
    paste->trigger();
    QCOMPARE(field->text(), QStringLiteral("cxd"));

    // The menu the field makes is routed through its rules.
    std::unique_ptr<QMenu> standard(field->createStandardContextMenu());
    QVERIFY(field->routeMenuPaste(standard.get()));
    field->clear();
    menuAction(standard.get(), QLineEdit::tr("&Paste"))->trigger();
    QCOMPARE(field->text(), QStringLiteral("cd"));
}

QTEST_MAIN(QtWorkaroundsTest)
#include "qt_workarounds_test.moc"
