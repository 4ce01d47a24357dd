// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// GUI test of the editing keys in the trainer window's two fields, pressed
// through the X server as a user presses them, so that each key event carries
// the text the X11 platform gives it. Every key that types nothing (Delete,
// BackSpace, Home, End, the arrows, Insert, and the Ctrl combinations that
// select, cut, copy, paste, undo and redo) does in either field what it does
// in any line edit, and neither field beeps for it. A typed letter and Enter,
// which the tempo field refuses with a beep, show that the bells are heard.

#include "tests/support/bellcounter.h"
#include "tests/support/input.h"
#include "tests/support/programundertest.h"
#include "tests/support/trainerfields.h"
#include "tests/support/xclient.h"

#include "platform/controls/button.h"

#include <QClipboard>

using namespace testsupport;

namespace {

// X11 keysyms of the keys the table presses.
constexpr uint32_t BackSpace = 0xff08;
constexpr uint32_t Return = 0xff0d;
constexpr uint32_t Home = 0xff50;
constexpr uint32_t Left = 0xff51;
constexpr uint32_t Right = 0xff53;
constexpr uint32_t End = 0xff57;
constexpr uint32_t Insert = 0xff63;
constexpr uint32_t Delete = 0xffff;
constexpr uint16_t Shift = XCB_MOD_MASK_SHIFT;
constexpr uint16_t Ctrl = XCB_MOD_MASK_CONTROL;

struct Key {
    uint32_t keysym = 0;
    uint16_t modifiers = 0;
};
using Keys = QList<Key>;

// Each row starts from this text with the cursor at its end, and with this
// text on the clipboard.
const QString startText = QStringLiteral("12 345");
const QString clipboardText = QStringLiteral("x y");

} // namespace

Q_DECLARE_METATYPE(Keys)

class EditKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysWorkAsInAnyEditField_data();
    void keysWorkAsInAnyEditField();

private:
    ProgramUnderTest m_program;
    std::unique_ptr<XClient> m_desktop;
    std::unique_ptr<BellCounter> m_bells;
};

void EditKeysTest::init()
{
    QVERIFY(m_program.start());
    m_desktop = std::make_unique<XClient>();
    QVERIFY(m_desktop->isConnected());
    m_bells = std::make_unique<BellCounter>();
    QVERIFY2(m_bells->isListening(), BellCounter::NotListening);
}

void EditKeysTest::cleanup()
{
    m_bells.reset();
    m_desktop.reset();
    m_program.end();
}

void EditKeysTest::keysWorkAsInAnyEditField_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("beeps");

    for (const Field field : {Field::Tempo, Field::Phrase}) {
        const char *prefix = fieldName(field);
        const auto row = [&](const char *name, const Keys &keys, const QString &text, int cursor, const QString &selected, const QString &clipboard) {
            QTest::addRow("%s: %s", prefix, name) << field << keys << text << cursor << selected << clipboard << 0;
        };
        row("Delete after Home", {{Home}, {Delete}}, "2 345", 0, "", clipboardText);
        row("Delete of a selection", {{Left, Shift}, {Left, Shift}, {Delete}}, "12 3", 4, "", clipboardText);
        row("Shift+Delete cuts", {{Left, Shift}, {Left, Shift}, {Delete, Shift}}, "12 3", 4, "", "45");
        row("Ctrl+Delete", {{Home}, {Delete, Ctrl}}, "345", 0, "", clipboardText);
        row("BackSpace", {{BackSpace}}, "12 34", 5, "", clipboardText);
        row("Ctrl+BackSpace", {{BackSpace, Ctrl}}, "12 ", 3, "", clipboardText);
        row("Home", {{Home}}, startText, 0, "", clipboardText);
        row("End", {{Home}, {End}}, startText, 6, "", clipboardText);
        row("Left and Right", {{Left}, {Left}, {Right}}, startText, 5, "", clipboardText);
        row("Shift+Left", {{Left, Shift}, {Left, Shift}}, startText, 4, "45", clipboardText);
        row("Shift+Right", {{Home}, {Right, Shift}}, startText, 1, "1", clipboardText);
        row("Shift+End", {{Home}, {End, Shift}}, startText, 6, startText, clipboardText);
        row("Ctrl+A", {{'a', Ctrl}}, startText, 6, startText, clipboardText);
        row("Ctrl+X", {{'a', Ctrl}, {'x', Ctrl}}, "", 0, "", startText);
        row("Ctrl+C", {{Left, Shift}, {'c', Ctrl}}, startText, 5, "5", "5");
        row("Ctrl+V", {{'v', Ctrl}}, startText + clipboardText, 9, "", clipboardText);
        row("Ctrl+V over a selection", {{Left, Shift}, {Left, Shift}, {'v', Ctrl}}, "12 3" + clipboardText, 7, "", clipboardText);
        row("Shift+Insert", {{Home}, {Insert, Shift}}, clipboardText + startText, 3, "", clipboardText);
        row("Ctrl+Z", {{BackSpace}, {'z', Ctrl}}, startText, 6, "", clipboardText);
        row("Ctrl+Shift+Z", {{BackSpace}, {'z', Ctrl}, {'z', Ctrl | Shift}}, "12 34", 5, "", clipboardText);
        row("Insert", {{Insert}}, startText, 6, "", clipboardText);
    }

    // Typed characters: the tempo field refuses a letter and Enter with a
    // beep; the phrase field takes the letter and ignores Enter silently.
    QTest::newRow("tempo: typed letter") << Field::Tempo << Keys{{'a'}} << startText << 6 << "" << clipboardText << 1;
    QTest::newRow("phrase: typed letter") << Field::Phrase << Keys{{'a'}} << QString(startText + "a") << 7 << "" << clipboardText << 0;
    QTest::newRow("tempo: typed digit") << Field::Tempo << Keys{{Home}, {'7'}} << QString("7" + startText) << 1 << "" << clipboardText << 0;
    QTest::newRow("tempo: Enter") << Field::Tempo << Keys{{Return}} << startText << 6 << "" << clipboardText << 1;
    QTest::newRow("phrase: Enter") << Field::Phrase << Keys{{Return}} << startText << 6 << "" << clipboardText << 0;
}

void EditKeysTest::keysWorkAsInAnyEditField()
{
    QFETCH(Field, field);
    QFETCH(Keys, keys);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    QFETCH(int, beeps);
    QLineEdit *edit = fieldOf(m_program.trainer(), field);

    edit->setFocus();
    edit->setText(startText);
    QGuiApplication::clipboard()->setText(clipboardText);
    m_bells->takeBells();
    for (const Key &key : keys)
        QVERIFY(pressKeyOnServer(*m_desktop, m_program.trainer(), key.keysym, key.modifiers));

    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), cursor);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(m_bells->takeBells(), beeps);
    // No key in the fields starts the exercise, Enter included.
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Старт"));
    QVERIFY(edit->hasFocus());
}

QTEST_MAIN(EditKeysTest)
#include "edit_keys_test.moc"
