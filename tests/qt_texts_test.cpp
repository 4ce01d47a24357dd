// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// GUI test of the texts Qt draws itself. Started as the program starts,
// with Qt's Russian translation loaded, the context menus of the trainer
// window's two fields, of the help text and of its scroll bar read in Russian, as assistive
// technology hears them (the menu items' accessible names), whatever the
// locale the test runs under (CTest runs it under LANG=C and en_US.UTF-8);
// the error box keeps its one button. Without the translation, the program
// runs with Qt's English texts.

#include "tests/support/input.h"
#include "tests/support/messagebox.h"
#include "tests/support/programundertest.h"

#include "app/qttranslation.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/memo.h"
#include "platform/controls/spinedit.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace testsupport;

namespace {

// The accessible names of a menu's items, separators left out.
QStringList accessibleItemNames(QMenu *menu)
{
    QStringList names;
    QAccessibleInterface *menuInterface = QAccessible::queryAccessibleInterface(menu);
    if (!menuInterface)
        return names;
    for (int i = 0; i < menuInterface->childCount(); ++i) {
        QAccessibleInterface *item = menuInterface->child(i);
        if (item && item->role() != QAccessible::Separator)
            names.append(item->text(QAccessible::Name));
    }
    return names;
}

// Whether each name, up to the shortcut after the tab, is Russian words alone.
bool allRussian(const QStringList &names)
{
    static const QRegularExpression russian(QStringLiteral("^[А-Яа-яЁё ]+$"));
    return std::all_of(names.begin(), names.end(), [](const QString &name) { return russian.match(name.section(u'\t', 0, 0)).hasMatch(); });
}

enum class Menu { PhraseField, TempoField, HelpText };

} // namespace

Q_DECLARE_METATYPE(Menu)

class QtTextsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void withoutTheTranslationQtStaysEnglish();
    void translationLoadsWhateverTheLocale();
    void contextMenusReadInRussian_data();
    void contextMenusReadInRussian();
    void scrollBarMenuReadsInRussian();
    void errorBoxKeepsOneButton();

private:
    QMenu *openMenu(Menu which);

    ProgramUnderTest m_program;
};

void QtTextsTest::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    m_program.end();
}

QMenu *QtTextsTest::openMenu(Menu which)
{
    m_program.create();
    if (which == Menu::HelpText) {
        m_program.help()->show();
        if (!QTest::qWaitForWindowExposed(m_program.help()))
            return nullptr;
        // The text box's menu opens from its viewport, where the click lands.
        return openContextMenu(m_program.help()->helpText->viewport());
    }
    if (!m_program.showTrainer())
        return nullptr;
    QLineEdit *field = which == Menu::PhraseField ? static_cast<QLineEdit *>(m_program.trainer()->phraseField) : m_program.trainer()->tempoField;
    field->setFocus();
    field->selectAll();
    return openContextMenu(field);
}

void QtTextsTest::withoutTheTranslationQtStaysEnglish()
{
    // Runs first, before any translation is installed in this process.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QVERIFY(!installQtRussianTexts(empty.path()));

    QMenu *menu = openMenu(Menu::PhraseField);
    QVERIFY(menu);
    QVERIFY(menuAction(menu, QStringLiteral("&Paste")));
}

void QtTextsTest::translationLoadsWhateverTheLocale()
{
    qInfo("LANG=%s, system locale %s", qgetenv("LANG").constData(), qPrintable(QLocale::system().name()));
    QVERIFY2(installQtRussianTexts(), "Qt's Russian translation is missing: install the Debian package qt6-translations-l10n");
}

void QtTextsTest::contextMenusReadInRussian_data()
{
    QTest::addColumn<Menu>("menu");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("paste");

    // Undo, Redo, Cut, Copy, Paste, Delete, Select All in an edit field; the
    // read-only help text offers Copy and Select All.
    QTest::newRow("phrase field") << Menu::PhraseField << 7 << QStringLiteral("Вставить");
    QTest::newRow("tempo field") << Menu::TempoField << 7 << QStringLiteral("Вставить");
    QTest::newRow("help text") << Menu::HelpText << 2 << QString();
}

void QtTextsTest::contextMenusReadInRussian()
{
    QFETCH(Menu, menu);
    QFETCH(int, items);
    QFETCH(QString, paste);

    QMenu *opened = openMenu(menu);
    QVERIFY(opened);
    const QStringList names = accessibleItemNames(opened);
    QCOMPARE(names.size(), items);
    QVERIFY2(allRussian(names), qPrintable(names.join(QStringLiteral(", "))));
    if (!paste.isEmpty())
        QVERIFY2(std::any_of(names.begin(), names.end(), [&paste](const QString &name) { return name.section(u'\t', 0, 0) == paste; }),
                 qPrintable(names.join(QStringLiteral(", "))));
}

void QtTextsTest::scrollBarMenuReadsInRussian()
{
    m_program.create();
    m_program.help()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_program.help()));
    QScrollBar *bar = m_program.help()->helpText->verticalScrollBar();
    QVERIFY(bar->isVisible());

    // The scroll bar runs its menu in a loop of its own: it is read and
    // closed from there.
    QStringList names;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&names] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            names = accessibleItemNames(menu);
            menu->close();
        }
    });
    watch.start(20);
    const QPoint at(bar->width() / 2, bar->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &click);
    watch.stop();

    QVERIFY2(!names.isEmpty(), "the scroll bar showed no menu");
    QVERIFY2(allRussian(names), qPrintable(names.join(QStringLiteral(", "))));
}

void QtTextsTest::errorBoxKeepsOneButton()
{
    m_program.create();
    MessageBoxSeen box;
    answerNextMessageBox(&box);
    Application::instance()->invokeHandler([] { throw std::runtime_error("Not enough timers available"); });
    QVERIFY(box.shown);
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(QtTextsTest)
#include "qt_texts_test.moc"
