// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// What assistive technology is told of our own controls, in process: a label
// is static text and a link a link, named by the text they show, and a
// display tells when its text changes; a field is named by the labels its
// layout gives it (the compiler sees that they are labels, layout_loader_test
// that the layout creates them).
// The whole program's tree, read over AT-SPI, is checked by
// accessibility_tree.py.

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/forms/layoutloader.h"
#include "platform/controls/linklabel.h"
#include "platform/controls/limitedlineedit.h"
#include "trainer/trainerwindow.h"

#include <QAccessible>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

namespace {

using namespace layout;

// A window with two labels, a link and a field, as a layout builds it. The
// field is labelled by the first label, or by both.
struct LabelledForm : Form {
    Label *caption = nullptr;
    Label *unit = nullptr;
    LinkLabel *link = nullptr;
    LimitedLineEdit *field = nullptr;

    void apply(std::u16string_view labelText, bool bothLabels)
    {
        const Labels<LabelledForm> labels = bothLabels ? Labels<LabelledForm>{&LabelledForm::caption, &LabelledForm::unit} : Labels<LabelledForm>{&LabelledForm::caption};
        const Control<LabelledForm> controls[] = {
            control<&LabelledForm::caption>({.geometry = {0, 0, 10, 10}, .text = labelText}),
            control<&LabelledForm::unit>({.geometry = {0, 10, 10, 10}, .text = u"(мс)"}),
            control<&LabelledForm::link>({.geometry = {0, 20, 10, 10}, .text = u"a&&b.example", .url = "http://a&b.example"}),
            control<&LabelledForm::field>({.geometry = {0, 40, 10, 10}, .tabOrder = 0}, labels),
        };
        LayoutLoader::apply(*this, FormLayout<LabelledForm>{.caption = u"", .geometry = {0, 0, 100, 100}, .controls = controls});
    }
};

QAccessibleInterface *interfaceOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The objects whose accessible name changed, in the order they told it, while
// a NameChangeLog is alive. Qt passes such news on only while the platform
// says assistive technology listens, as it does for the log's lifetime.
class NameChangeLog {
public:
    NameChangeLog()
        : m_platform(QGuiApplicationPrivate::platformIntegration()->accessibility())
        , m_wasActive(m_platform->isActive())
    {
        s_changed.clear();
        m_platform->setActive(true);
        m_previous = QAccessible::installUpdateHandler(&NameChangeLog::record);
    }
    ~NameChangeLog()
    {
        QAccessible::installUpdateHandler(m_previous);
        m_platform->setActive(m_wasActive);
    }
    NameChangeLog(const NameChangeLog &) = delete;
    NameChangeLog &operator=(const NameChangeLog &) = delete;

    const QList<QObject *> &changed() const { return s_changed; }

private:
    static void record(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::NameChanged)
            s_changed.append(event->object());
    }

    static inline QList<QObject *> s_changed;
    QPlatformAccessibility *m_platform;
    bool m_wasActive;
    QAccessible::UpdateHandler m_previous;
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void labelsAndLinks_data();
    void labelsAndLinks();
    void fieldNamedByItsLabels_data();
    void fieldNamedByItsLabels();
    void displaysTellTheirNewPhrase_data();
    void displaysTellTheirNewPhrase();

private:
    std::unique_ptr<Application> m_app;
};

void AccessibilityTest::initTestCase()
{
    m_app = std::make_unique<Application>();
}

void AccessibilityTest::labelsAndLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("Фраза ") << QStringLiteral("Фраза ");
    QTest::newRow("accelerator") << QStringLiteral("&Фраза") << QStringLiteral("Фраза");
    QTest::newRow("ampersand") << QStringLiteral("a && b") << QStringLiteral("a & b");
    QTest::newRow("lone mark") << QStringLiteral("&") << QString();
}

void AccessibilityTest::labelsAndLinks()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    LabelledForm form;
    form.apply(u"", false);
    form.caption->setText(text);

    QAccessibleInterface *label = interfaceOf(form.caption);
    QVERIFY(label);
    QCOMPARE(label->role(), QAccessible::StaticText);
    QCOMPARE(label->text(QAccessible::Name), name);
    QVERIFY(label->actionInterface()->actionNames().isEmpty());

    QAccessibleInterface *link = interfaceOf(form.link);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("a&b.example"));
    QVERIFY(link->state().linked);
    // Pressing the link as assistive technology does is a click.
    int clicks = 0;
    connect(form.link, &Label::clicked, this, [&clicks] { ++clicks; });
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks, 1);
}

void AccessibilityTest::fieldNamedByItsLabels_data()
{
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<bool>("bothLabels");
    QTest::addColumn<QString>("name");
    QTest::newRow("one label, blank trimmed") << QStringLiteral("Фраза ") << false << QStringLiteral("Фраза");
    QTest::newRow("two labels, joined") << QStringLiteral("Время одного") << true << QStringLiteral("Время одного (мс)");
    QTest::newRow("accelerator mark") << QStringLiteral("&Фраза") << false << QStringLiteral("Фраза");
}

void AccessibilityTest::fieldNamedByItsLabels()
{
    QFETCH(QString, labelText);
    QFETCH(bool, bothLabels);
    QFETCH(QString, name);
    LabelledForm form;
    const std::u16string text = labelText.toStdU16String();
    form.apply(text, bothLabels);

    QAccessibleInterface *field = interfaceOf(form.field);
    QCOMPARE(field->text(QAccessible::Name), name);
    // Each label says which field it names.
    const auto labelled = interfaceOf(form.caption)->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.front().first, field);
    QCOMPARE(interfaceOf(form.unit)->relations(QAccessible::Labelled).size(), bothLabels ? 1 : 0);
    QVERIFY(interfaceOf(form.link)->relations(QAccessible::Labelled).isEmpty());
}

void AccessibilityTest::displaysTellTheirNewPhrase_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain phrase") << QStringLiteral("Привет") << QStringLiteral("Привет");
    QTest::newRow("phrase with a mark") << QStringLiteral("&Шаг") << QStringLiteral("Шаг");
}

void AccessibilityTest::displaysTellTheirNewPhrase()
{
    QFETCH(QString, phrase);
    QFETCH(QString, name);
    TrainerWindow trainer;
    trainer.phraseField->setText(phrase);

    // "Старт" copies the phrase into both displays, which must tell
    // assistive technology that their names changed.
    const NameChangeLog log;
    trainer.startStopButton->click();
    for (Label *display : {trainer.smallDisplay, trainer.largeDisplay}) {
        QCOMPARE(log.changed().count(display), 1);
        QCOMPARE(interfaceOf(display)->text(QAccessible::Name), name);
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
