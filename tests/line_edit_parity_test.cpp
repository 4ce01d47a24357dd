// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The two edit fields side by side with a plain QLineEdit, on a real X
// server: each row runs one sequence of input on both, and the field must end
// exactly as the line edit does, in its text, cursor and selection and in its
// whole undo history, walked back to the start and forward to the end. The
// sequences cover every editing key, every road of a paste (the paste keys,
// the context menu, the middle button, a drop), input-method events of every
// shape, a drag inside the field, and the context menu itself, read-only and
// editable. The input keeps out of the fields' own rules, except in the rows
// that state the difference: the phrase field's limit is then compared with
// a line edit given the same maximum length, and the tempo field's filter
// with a line edit given only the characters the filter lets through.

#include "tests/support/desktopsettled.h"
#include "tests/support/eventloop.h"
#include "tests/support/input.h"
#include "tests/support/trainerfields.h"

#include "platform/controls/limitedlineedit.h"
#include "platform/controls/spinedit.h"

#include <QHBoxLayout>
#include <QProcess>

using namespace testsupport;

namespace {

using Step = std::function<void(QLineEdit *)>;
using Steps = QList<Step>;

// The state a sequence leaves an edit in, and its undo history: the text and
// cursor after each undo back to the start, then after each redo to the end.
struct Outcome {
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    QString selected;
    QStringList undoWalk;
    QStringList redoWalk;
};

Outcome outcomeOf(QLineEdit *edit)
{
    Outcome outcome{edit->text(), edit->cursorPosition(), edit->selectionStart(), edit->selectedText(), {}, {}};
    const auto state = [edit] { return QStringLiteral("%1|%2").arg(edit->text()).arg(edit->cursorPosition()); };
    for (int steps = 0; edit->isUndoAvailable() && steps < 100; ++steps) {
        edit->undo();
        outcome.undoWalk.append(state());
    }
    for (int steps = 0; edit->isRedoAvailable() && steps < 100; ++steps) {
        edit->redo();
        outcome.redoWalk.append(state());
    }
    return outcome;
}

// What a context menu shows, item by item.
QStringList menuItems(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            items.append(QStringLiteral("----"));
        else
            items.append(QStringLiteral("%1 enabled=%2 icon=%3")
                             .arg(action->text())
                             .arg(action->isEnabled())
                             .arg(action->icon().isNull() ? QStringLiteral("-") : action->icon().name()));
    }
    return items;
}

// The steps of the sequences.
Step type(const QString &text)
{
    return [text](QLineEdit *edit) { QTest::keyClicks(edit, text); };
}

Step key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key, modifiers](QLineEdit *edit) { QTest::keyClick(edit, key, modifiers); };
}

Step select(int start, int length)
{
    return [start, length](QLineEdit *edit) { edit->setSelection(start, length); };
}

Step clipboard(const QString &text, QClipboard::Mode mode = QClipboard::Clipboard)
{
    return [text, mode](QLineEdit *) { QGuiApplication::clipboard()->setText(text, mode); };
}

Step middleClickPastTheText()
{
    return [](QLineEdit *edit) { QTest::mouseClick(edit, Qt::MiddleButton, {}, pastTheText(edit)); };
}

// Text dragged from another program, let go past the end of the text.
Step drop(const QString &text)
{
    return [text](QLineEdit *edit) { dropText(edit, pastTheText(edit), text); };
}

// An input method's event: a commit, perhaps replacing text around the
// cursor, with a pre-edit and attributes.
Step inputMethod(const QString &commit, int replacementStart = 0, int replacementLength = 0, const QString &preedit = {},
                 const QList<QInputMethodEvent::Attribute> &attributes = {})
{
    return [=](QLineEdit *edit) {
        QInputMethodEvent event(preedit, attributes);
        event.setCommitString(commit, replacementStart, replacementLength);
        QApplication::sendEvent(edit, &event);
    };
}

// Opens the context menu and chooses the item that reads `item`.
Step menu(const char *item)
{
    return [item](QLineEdit *edit) {
        QMenu *opened = openContextMenu(edit);
        QVERIFY(opened);
        QAction *action = menuAction(opened, QLineEdit::tr(item));
        QVERIFY2(action, item);
        QVERIFY2(action->isEnabled(), item);
        QTest::mouseClick(opened, Qt::LeftButton, {}, opened->actionGeometry(action).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
    };
}

// Drags the first two characters with the left button, through the X
// server as a user does, and lets them go past the end of the text (a line
// edit drags its selection once dragging is enabled).
Step dragFirstTwoCharactersToTheEnd()
{
    return [](QLineEdit *edit) {
        // Pressed between the two characters, inside the selection.
        edit->setDragEnabled(true);
        edit->setCursorPosition(1);
        const QRect between = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        edit->setSelection(0, 2);
        const QPoint from = edit->mapToGlobal(QPoint(between.center().x(), edit->height() / 2));
        const QPoint to = edit->mapToGlobal(pastTheText(edit));
        QProcess xdotool;
        const auto at = [](const QPoint &point) { return QStringList{QString::number(point.x()), QString::number(point.y())}; };
        xdotool.start(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("mousemove")} + at(from)
                          + QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousedown"), QStringLiteral("1"),
                                        QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove")}
                          + at(from + QPoint(20, 0)) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove")} + at(to)
                          + QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mouseup"), QStringLiteral("1")});
        QVERIFY2(runEventLoopUntil([&xdotool] { return xdotool.state() == QProcess::NotRunning; }, 10000), "xdotool did not finish");
        QCOMPARE(xdotool.exitCode(), 0);
        // The drop is done once the program has handled the release.
        XClient desktop;
        QVERIFY2(programCaughtUp(desktop, xcb_window_t(edit->window()->winId())), "the program did not answer a ping");
    };
}

const QString startText = QStringLiteral("12 345");

} // namespace

Q_DECLARE_METATYPE(Steps)

class LineEditParityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sequenceEndsAsInALineEdit_data();
    void sequenceEndsAsInALineEdit();
    void contextMenuIsTheLineEditsOwn_data();
    void contextMenuIsTheLineEditsOwn();

private:
    QLineEdit *createField(Field field);

    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_field = nullptr;
};

void LineEditParityTest::initTestCase()
{
    QVERIFY2(QGuiApplication::clipboard()->supportsSelection(), "the X selection is needed: run on an X server");
}

void LineEditParityTest::init()
{
    m_window = std::make_unique<QWidget>();
    new QHBoxLayout(m_window.get());
    m_window->resize(400, 40);
}

void LineEditParityTest::cleanup()
{
    m_window.reset();
}

// The field as the trainer window's layout sets it up.
QLineEdit *LineEditParityTest::createField(Field field)
{
    if (field == Field::Tempo) {
        auto *tempo = new SpinEdit(m_window.get());
        tempo->setRange(100, 60000);
        tempo->setSingleStep(100);
        return tempo;
    }
    auto *phrase = new LimitedLineEdit(m_window.get());
    phrase->setTypingLimit(10);
    return phrase;
}

void LineEditParityTest::sequenceEndsAsInALineEdit_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Steps>("steps");
    // What the line edit gets instead of `steps`, where the field's rules
    // make a difference; and the line edit's maximum length (0: none).
    QTest::addColumn<Steps>("lineEditSteps");
    QTest::addColumn<int>("lineEditMaxLength");

    const QString pasted = QStringLiteral("6 7");
    const QList<std::pair<const char *, Steps>> pasteRoads = {
        {"Ctrl+V", {clipboard(pasted), key(Qt::Key_V, Qt::ControlModifier)}},
        {"Shift+Insert", {clipboard(pasted), key(Qt::Key_Insert, Qt::ShiftModifier)}},
        {"Ctrl+Shift+Insert",
         {clipboard(QStringLiteral("0")), clipboard(pasted, QClipboard::Selection), key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier)}},
        {"menu Paste", {clipboard(pasted), menu("&Paste")}},
        {"middle button", {clipboard(pasted, QClipboard::Selection), middleClickPastTheText()}},
        {"drop", {drop(pasted)}},
    };

    for (const Field field : {Field::Tempo, Field::Phrase}) {
        const char *name = fieldName(field);
        const auto row = [&](const char *what, const Steps &steps) { QTest::addRow("%s: %s", name, what) << field << startText << steps << Steps{} << 0; };

        // Editing keys, each after a few typed characters so that its undo
        // step shows.
        const QList<std::pair<const char *, Steps>> keys = {
            {"Backspace", {key(Qt::Key_Backspace), key(Qt::Key_Backspace)}},
            {"Delete", {key(Qt::Key_Home), key(Qt::Key_Delete), key(Qt::Key_Delete)}},
            {"Ctrl+Backspace", {key(Qt::Key_Backspace, Qt::ControlModifier)}},
            {"Ctrl+Delete", {key(Qt::Key_Home), key(Qt::Key_Delete, Qt::ControlModifier)}},
            {"Home, End and the arrows",
             {key(Qt::Key_Home), key(Qt::Key_Right), key(Qt::Key_Right), type("8"), key(Qt::Key_End), key(Qt::Key_Left), type("9")}},
            {"Ctrl+arrows", {key(Qt::Key_Left, Qt::ControlModifier), type("8"), key(Qt::Key_Right, Qt::ControlModifier), type("9")}},
            {"Shift+arrows select", {key(Qt::Key_Left, Qt::ShiftModifier), key(Qt::Key_Left, Qt::ShiftModifier), type("8")}},
            {"Shift+Home selects", {key(Qt::Key_Home, Qt::ShiftModifier), type("8")}},
            {"Ctrl+A", {key(Qt::Key_A, Qt::ControlModifier), type("8")}},
            {"Ctrl+X and Ctrl+V", {select(0, 2), key(Qt::Key_X, Qt::ControlModifier), key(Qt::Key_End), key(Qt::Key_V, Qt::ControlModifier)}},
            {"Shift+Delete and Shift+Insert", {select(0, 2), key(Qt::Key_Delete, Qt::ShiftModifier), key(Qt::Key_End), key(Qt::Key_Insert, Qt::ShiftModifier)}},
            {"Ctrl+C and Ctrl+Insert",
             {select(0, 2), key(Qt::Key_C, Qt::ControlModifier), key(Qt::Key_End), key(Qt::Key_V, Qt::ControlModifier), select(3, 1),
              key(Qt::Key_Insert, Qt::ControlModifier), key(Qt::Key_Home), key(Qt::Key_V, Qt::ControlModifier)}},
            {"Ctrl+Z and Ctrl+Y", {key(Qt::Key_Backspace), key(Qt::Key_Z, Qt::ControlModifier), key(Qt::Key_Y, Qt::ControlModifier), type("8")}},
            {"Ctrl+Shift+Z", {key(Qt::Key_Backspace), key(Qt::Key_Z, Qt::ControlModifier), key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}},
            {"Insert", {key(Qt::Key_Insert), type("8")}},
            {"Escape", {key(Qt::Key_Escape), type("8")}},
        };
        for (const auto &[what, steps] : keys)
            row(what, Steps{type("0")} + steps);

        // Each road of a paste is one undo step of its own, between typing
        // before and after it, and replaces a selection.
        for (const auto &[road, steps] : pasteRoads) {
            QTest::addRow("%s: %s between typing", name, road)
                << field << QStringLiteral("1 2") << (Steps{type("89")} + steps + Steps{type("0")}) << Steps{} << 0;
            QTest::addRow("%s: %s over a selection", name, road) << field << startText << (Steps{type("8"), select(1, 2)} + steps) << Steps{} << 0;
        }
        row("menu Undo and Redo", {type("89"), menu("&Undo"), menu("&Redo")});
        row("menu Cut", {select(1, 2), menu("Cu&t")});
        row("menu Delete", {type("8"), select(1, 2), menu("Delete"), type("9")});
        row("menu Select All", {menu("Select All"), type("8")});

        // Input-method events of every shape.
        using Attribute = QInputMethodEvent::Attribute;
        row("input method: commit", {type("8"), inputMethod(QStringLiteral("7"))});
        row("input method: commit over a selection", {select(1, 3), inputMethod(QStringLiteral("7"))});
        row("input method: commit replacing the two characters before the cursor", {inputMethod(QStringLiteral("7"), -2, 2)});
        row("input method: commit replacing around the cursor", {key(Qt::Key_Left), key(Qt::Key_Left), inputMethod(QStringLiteral("7"), -1, 2)});
        row("input method: commit with a selection attribute",
            {inputMethod(QStringLiteral("7"), 0, 0, {}, {Attribute(QInputMethodEvent::Selection, 1, 2, {})})});
        row("input method: commit with a cursor moved back",
            {inputMethod(QStringLiteral("7"), 0, 0, {}, {Attribute(QInputMethodEvent::Selection, 2, 0, {})}), type("8")});
        row("input method: commit with a new pre-edit",
            {inputMethod(QStringLiteral("7"), 0, 0, QStringLiteral("9"), {Attribute(QInputMethodEvent::Cursor, 1, 1, {})}), inputMethod(QStringLiteral("9"))});
        row("input method: pre-edit, then commit", {inputMethod({}, 0, 0, QStringLiteral("8")), inputMethod(QStringLiteral("8"))});

        // A drag of selected text inside the field drops a copy and selects it.
        row("drag inside the field", {dragFirstTwoCharactersToTheEnd(), type("9")});
    }

    // The phrase field stops typing and pasting at 10 characters, as a line
    // edit with that maximum length does.
    const QString eight = QStringLiteral("abcdefgh");
    QTest::newRow("phrase: typing at the limit") << Field::Phrase << eight << Steps{type("xyz"), key(Qt::Key_Backspace), type("12")} << Steps{} << 10;
    QTest::newRow("phrase: typing at the limit after a cursor move")
        << Field::Phrase << eight << Steps{type("xy"), key(Qt::Key_Left), type("z"), key(Qt::Key_Backspace), type("12")} << Steps{} << 10;
    QTest::newRow("phrase: typing over a selection at the limit") << Field::Phrase << eight << Steps{type("xy"), select(2, 3), type("123")} << Steps{} << 10;
    for (const auto &[road, steps] : pasteRoads) {
        QTest::addRow("phrase: %s cut at the limit", road)
            << Field::Phrase << eight << (Steps{type("1")} + steps + Steps{key(Qt::Key_Backspace), type("2")}) << Steps{} << 10;
        QTest::addRow("phrase: %s over a selection cut at the limit", road)
            << Field::Phrase << QStringLiteral("abcdefghij") << (Steps{select(8, 1)} + steps) << Steps{} << 10;
    }
    QTest::newRow("phrase: input method cut at the limit") << Field::Phrase << eight << Steps{inputMethod(QStringLiteral("123"), -1, 0)} << Steps{} << 10;

    // The tempo field drops a typed character that cannot make up a number,
    // as if it had not been typed, by key or by an input method.
    QTest::newRow("tempo: typed letters") << Field::Tempo << startText << Steps{type("1a2"), key(Qt::Key_Left), type("b")}
                                          << Steps{type("12"), key(Qt::Key_Left)} << 0;
    QTest::newRow("tempo: typed letter after a cursor move")
        << Field::Tempo << startText << Steps{type("12"), key(Qt::Key_Left), type("a3")} << Steps{type("12"), key(Qt::Key_Left), type("3")} << 0;
    QTest::newRow("tempo: typed letter over a selection")
        << Field::Tempo << startText << Steps{type("1"), select(1, 2), type("x")} << Steps{type("1"), select(1, 2)} << 0;
    QTest::newRow("tempo: input method") << Field::Tempo << startText << Steps{inputMethod(QStringLiteral("1a2"), -1, 1)}
                                         << Steps{inputMethod(QStringLiteral("12"), -1, 1)} << 0;
}

void LineEditParityTest::sequenceEndsAsInALineEdit()
{
    QFETCH(Field, field);
    QFETCH(QString, text);
    QFETCH(Steps, steps);
    QFETCH(Steps, lineEditSteps);
    QFETCH(int, lineEditMaxLength);

    m_reference = new QLineEdit(m_window.get());
    if (lineEditMaxLength > 0)
        m_reference->setMaxLength(lineEditMaxLength);
    m_field = createField(field);
    m_window->layout()->addWidget(m_reference);
    m_window->layout()->addWidget(m_field);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    std::vector<Outcome> outcomes;
    for (QLineEdit *edit : {m_reference, m_field}) {
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setText(text);
        for (const Step &step : edit == m_reference && !lineEditSteps.isEmpty() ? lineEditSteps : steps) {
            step(edit);
            if (QTest::currentTestFailed())
                return;
        }
        outcomes.push_back(outcomeOf(edit));
    }
    const Outcome &expected = outcomes[0];
    const Outcome &actual = outcomes[1];
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.cursor, expected.cursor);
    QCOMPARE(actual.selectionStart, expected.selectionStart);
    QCOMPARE(actual.selected, expected.selected);
    QCOMPARE(actual.undoWalk, expected.undoWalk);
    QCOMPARE(actual.redoWalk, expected.redoWalk);
}

void LineEditParityTest::contextMenuIsTheLineEditsOwn_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("selection");

    for (const Field field : {Field::Tempo, Field::Phrase}) {
        const char *name = fieldName(field);
        for (const bool readOnly : {false, true}) {
            for (const bool selection : {false, true})
                QTest::addRow("%s, %s, %s", name, readOnly ? "read-only" : "editable", selection ? "selection" : "no selection")
                    << field << readOnly << selection;
        }
    }
}

void LineEditParityTest::contextMenuIsTheLineEditsOwn()
{
    QFETCH(Field, field);
    QFETCH(bool, readOnly);
    QFETCH(bool, selection);

    m_reference = new QLineEdit(m_window.get());
    m_field = createField(field);
    m_window->layout()->addWidget(m_reference);
    m_window->layout()->addWidget(m_field);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QGuiApplication::clipboard()->setText(QStringLiteral("67"));

    QList<QStringList> menus;
    for (QLineEdit *edit : {m_reference, m_field}) {
        edit->setText(startText);
        edit->setReadOnly(readOnly);
        // Undo has a step to take back.
        if (!readOnly) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        if (selection)
            edit->setSelection(1, 2);
        QMenu *menu = openContextMenu(edit);
        QVERIFY(menu);
        menus.append(menuItems(menu));
        menu->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    QVERIFY(!menus[0].isEmpty());
    QCOMPARE(menus[1], menus[0]);
}

QTEST_MAIN(LineEditParityTest)
#include "line_edit_parity_test.moc"
