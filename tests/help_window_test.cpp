// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The help window as the user meets it: the shape of the help text, a box
// that can be read, scrolled, selected and copied but not changed, the focus
// and keyboard rules, and the state the text keeps while the window is hidden.

#include "tests/support/input.h"
#include "tests/support/programundertest.h"

#include "info/helpwindow.h"
#include "platform/controls/button.h"
#include "platform/controls/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <memory>

using MemoAction = std::function<void(Memo *)>;
// Lets a std::function pass through QTest::addColumn and QFETCH, which store each cell as a
// QVariant. The macro belongs at global scope and ahead of the first use as a column type, so it
// stands before the anonymous namespace.
Q_DECLARE_METATYPE(MemoAction)

namespace {

// Counts the key presses of one key that reach a window past its controls.
class KeyWatch : public QObject {
public:
    // The watch keeps a raw pointer and uses it again in its destructor, so the window must
    // outlive it.
    KeyWatch(QWidget *window, int key)
        : m_window(window)
        , m_key(key)
    {
        window->installEventFilter(this);
    }
    ~KeyWatch() override { m_window->removeEventFilter(this); }

    int count() const { return m_count; }

protected:
    // A key press that the focused control ignores is passed on to its parents, and the filter
    // sees it when it arrives at the window. A press the control accepts stops there and is not
    // counted. Returning false lets the window handle the event as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++m_count;
        return false;
    }

private:
    QWidget *m_window;
    int m_key;
    int m_count = 0;
};

// Selects `length` characters of the text from `start`, as a drag would.
void select(Memo *memo, int start, int length)
{
    QTextCursor cursor(memo->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

} // namespace

// All tests share one running program, and Qt Test runs the slots in the order declared here, with
// each `_data` slot supplying the rows of its namesake. Focus, selection and scroll position carry
// over from test to test, so a test that depends on them sets them itself.
// focusStartsInTextOnFirstShow has to stay ahead of every other test that shows the window.
class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void focusStartsInTextOnFirstShow();
    void helpTextShape_data();
    void helpTextShape();
    void textCannotBeChanged_data();
    void textCannotBeChanged();
    void selectAndCopy_data();
    void selectAndCopy();
    void enterAndEscStayInText_data();
    void enterAndEscStayInText();
    void okButtonHidesWindow_data();
    void okButtonHidesWindow();
    void closeHidesWindow();
    void stateSurvivesHideAndShow_data();
    void stateSurvivesHideAndShow();
    void cleanupTestCase();

private:
    // Shows the help window as "Справка" does and waits until it is active.
    [[nodiscard]] bool showHelp();

    testsupport::ProgramUnderTest m_program;
};

// Returns the result instead of checking it here, because a failed QVERIFY leaves only the
// function it stands in. The caller's QVERIFY(showHelp()) ends the test itself if the window does
// not become active in time.
bool HelpWindowTest::showHelp()
{
    m_program.trainer()->helpButton->click();
    return QTest::qWaitForWindowActive(m_program.help());
}

void HelpWindowTest::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the other tests, so they can rely on a
    // started program.
    QVERIFY(m_program.start());
    QVERIFY(!m_program.help()->isVisible());
}

void HelpWindowTest::focusStartsInTextOnFirstShow()
{
    QVERIFY(showHelp());
    // No setFocus comes before this check, so it sees the focus the program itself chose.
    QCOMPARE(QApplication::focusWidget(), m_program.help()->helpText);
}

void HelpWindowTest::helpTextShape_data()
{
    // `first` and `last` are line numbers counted from 1, both included. A null `fixedText` means
    // that the row prescribes no exact wording and relies on `mentions`.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("fixedText");
    QTest::addColumn<bool>("lastEndsWithBlank");
    QTest::addColumn<QStringList>("mentions");

    // The paragraphs in order; together they cover every line. Only the
    // warning's last line keeps a blank after its paragraph ends.
    QTest::newRow("title") << 1 << 1 << "МАЯТНИЦА." << false << QStringList();
    QTest::newRow("purpose") << 2 << 7 << QString() << false << QStringList{"компьютер", "спины", "живота"};
    QTest::newRow("how to use") << 8 << 15 << QString() << false << QStringList{"10 символов", "от 100 до 60000 миллисекунд", "0,1 секунды", "1 минуты"};
    QTest::newRow("bends") << 16 << 25 << QString() << false << QStringList{"маленькой", "большой", "наклоны", "пояснице"};
    QTest::newRow("wish") << 26 << 26 << "Успехов в спорте и в жизни!" << false << QStringList();
    QTest::newRow("thanks") << 27 << 31 << QString() << false << QStringList{"благодарит", "тренера"};
    QTest::newRow("attention") << 32 << 32 << "ВНИМАНИЕ!" << false << QStringList();
    QTest::newRow("flicker warning") << 33 << 38 << QString() << true << QStringList{"противопоказана", "мерцания", "эпилепсии"};
    QTest::newRow("closing empty line") << 39 << 39 << "" << false << QStringList();
}

void HelpWindowTest::helpTextShape()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, fixedText);
    QFETCH(bool, lastEndsWithBlank);
    QFETCH(QStringList, mentions);

    Memo *memo = m_program.help()->helpText;
    const QStringList lines = memo->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 39);
    // The total agrees with the rows: the paragraphs of several lines give 5 + 7 + 9 + 4 blanks
    // before their last lines, and the warning gives 6, which makes 31. A change to the text's
    // line breaks has to update this number, the 39 above and the row ranges together.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral(" $"))).size(), 31);

    QString paragraph;
    for (int number = first; number <= last; ++number) {
        const QString &line = lines[number - 1];
        const bool endsParagraph = number == last;
        QVERIFY2(line.endsWith(u' ') == (endsParagraph ? lastEndsWithBlank : true), qPrintable(QStringLiteral("line %1: \"%2\"").arg(number).arg(line)));
        QVERIFY2(!line.startsWith(u' ') && !line.contains(QStringLiteral("  ")), qPrintable(QStringLiteral("line %1: \"%2\"").arg(number).arg(line)));
        // Every line fits the box's width at the window font, so the box
        // shows the text with the line breaks it was written with.
        const QTextBlock block = memo->document()->findBlockByNumber(number - 1);
        // Called for its side effect: a layout that works on demand may not have processed this
        // block yet, and lineCount() would then not give the real number of lines.
        memo->document()->documentLayout()->blockBoundingRect(block);
        QVERIFY2(block.lineCount() == 1, qPrintable(QStringLiteral("line %1 wraps: \"%2\"").arg(number).arg(line)));
        // Lines are joined without a separator, since their trailing blanks already part the
        // words. A phrase from `mentions` is therefore found even where it runs across a line
        // break.
        paragraph += line;
    }
    // Tests for null, not for empty, so that a row expecting an empty paragraph is still compared.
    if (!fixedText.isNull())
        QCOMPARE(paragraph, fixedText);
    for (const QString &mention : mentions)
        QVERIFY2(paragraph.contains(mention), qPrintable(mention));
}

void HelpWindowTest::textCannotBeChanged_data()
{
    QTest::addColumn<MemoAction>("action");

    QTest::newRow("typing") << MemoAction([](Memo *memo) { testsupport::typeText(memo, QStringLiteral("xyz жэ")); });
    // Input method text arrives as its own kind of event, not as key presses, so it needs a row
    // besides typing.
    QTest::newRow("input method") << MemoAction([](Memo *memo) { testsupport::commitInputMethodText(memo, QStringLiteral("ж")); });
    QTest::newRow("Backspace") << MemoAction([](Memo *memo) { QTest::keyClick(memo, Qt::Key_Backspace); });
    QTest::newRow("Delete") << MemoAction([](Memo *memo) { QTest::keyClick(memo, Qt::Key_Delete); });
    QTest::newRow("Ctrl+V") << MemoAction([](Memo *memo) { testsupport::pressControl(memo, Qt::Key_V); });
    QTest::newRow("Shift+Insert") << MemoAction([](Memo *memo) { QTest::keyClick(memo, Qt::Key_Insert, Qt::ShiftModifier); });
    QTest::newRow("Ctrl+X") << MemoAction([](Memo *memo) { testsupport::pressControl(memo, Qt::Key_X); });
    // The click goes to the viewport, the child widget that receives a scroll area's mouse events.
    // It can paste only where the platform has a selection clipboard.
    QTest::newRow("middle-button paste") << MemoAction([](Memo *memo) { QTest::mouseClick(memo->viewport(), Qt::MiddleButton, {}, {20, 20}); });
}

void HelpWindowTest::textCannotBeChanged()
{
    QFETCH(MemoAction, action);

    QVERIFY(showHelp());
    Memo *memo = m_program.help()->helpText;
    memo->setFocus();
    const QString before = memo->toPlainText();
    // Selects characters 10 to 25, so that Backspace, Delete and Ctrl+X have something to remove.
    // The clipboard is filled below for the same reason: a paste with nothing to insert would
    // prove nothing.
    select(memo, 10, 15);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("вставка"), QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setText(QStringLiteral("вставка"), QClipboard::Selection);

    action(memo);

    QCOMPARE(memo->toPlainText(), before);
    // Also catches an edit that leaves the text equal to what it was.
    QVERIFY(!memo->document()->isModified());
    QVERIFY(m_program.help()->isVisible());
}

void HelpWindowTest::selectAndCopy_data()
{
    QTest::addColumn<MemoAction>("selectText");
    QTest::addColumn<QString>("copied");

    QTest::newRow("keyboard") << MemoAction([](Memo *memo) {
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Down);
        QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    }) << "Даже сидя за компьютером ";
    QTest::newRow("mouse double-click") << MemoAction([](Memo *memo) {
        memo->verticalScrollBar()->setValue(0);
        // Scrolling to the top first brings the first line into view. Ten pixels right of the
        // cursor's place at the text start falls inside the first word, and the double-click takes
        // that word without its full stop.
        const QRect firstLine = memo->cursorRect(QTextCursor(memo->document()));
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, firstLine.center() + QPoint(10, 0));
    }) << "МАЯТНИЦА";
    // The null QString stands for the whole text, which the test reads from the box.
    QTest::newRow("select all") << MemoAction([](Memo *memo) { testsupport::pressControl(memo, Qt::Key_A); }) << QString();
}

void HelpWindowTest::selectAndCopy()
{
    QFETCH(MemoAction, selectText);
    QFETCH(QString, copied);

    QVERIFY(showHelp());
    Memo *memo = m_program.help()->helpText;
    memo->setFocus();
    // Drops the selection left by an earlier row, and the next line empties the clipboard, so
    // neither can supply the expected text by accident.
    select(memo, 0, 0);
    QGuiApplication::clipboard()->clear();

    selectText(memo);
    testsupport::pressControl(memo, Qt::Key_C);

    QCOMPARE(QGuiApplication::clipboard()->text(), copied.isNull() ? memo->toPlainText() : copied);
}

void HelpWindowTest::enterAndEscStayInText_data()
{
    QTest::addColumn<int>("key");
    // True where the box must accept the key, so that the window never sees it. For Esc only the
    // visible results are checked.
    QTest::addColumn<bool>("takenByBox");

    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
}

void HelpWindowTest::enterAndEscStayInText()
{
    QFETCH(int, key);
    QFETCH(bool, takenByBox);

    QVERIFY(showHelp());
    Memo *memo = m_program.help()->helpText;
    memo->setFocus();
    const QString before = memo->toPlainText();
    // Being a local object, the watch removes its filter even when a failed check leaves the test
    // early.
    const KeyWatch watch(m_program.help(), key);

    QTest::keyClick(memo, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QVERIFY(m_program.help()->isVisible());
    QCOMPARE(QApplication::focusWidget(), memo);
    QCOMPARE(memo->toPlainText(), before);
    if (takenByBox)
        QCOMPARE(watch.count(), 0);
}

void HelpWindowTest::okButtonHidesWindow_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void HelpWindowTest::okButtonHidesWindow()
{
    QFETCH(int, key);

    QVERIFY(showHelp());
    m_program.help()->helpText->setFocus();
    // Tab has to move the focus on to the button and not be taken as input by the text box.
    QTest::keyClick(m_program.help()->helpText, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_program.help()->okButton);

    QTest::keyClick(m_program.help()->okButton, Qt::Key(key));

    QVERIFY(!m_program.help()->isVisible());
    QVERIFY(m_program.trainer()->isVisible());
}

// The close operation, called directly; the title-bar close button, which
// asks for it through the window manager, is pressed in window_set_test.
void HelpWindowTest::closeHidesWindow()
{
    QVERIFY(showHelp());
    // QPointer becomes null when its object is destroyed, where a raw pointer would be left
    // dangling.
    const QPointer<HelpWindow> window = m_program.help();

    QVERIFY(m_program.help()->close());

    QVERIFY2(window, "closing destroyed the help window");
    QVERIFY(!m_program.help()->isVisible());
    QVERIFY(m_program.trainer()->isVisible());
}

void HelpWindowTest::stateSurvivesHideAndShow_data()
{
    QTest::addColumn<bool>("byOkButton");

    QTest::newRow("ОК") << true;
    QTest::newRow("close()") << false;
}

void HelpWindowTest::stateSurvivesHideAndShow()
{
    QFETCH(bool, byOkButton);

    QVERIFY(showHelp());
    Memo *memo = m_program.help()->helpText;
    memo->setFocus();
    select(memo, 200, 30);
    // Extends the selection by a page: the anchor stays at 200 while the position moves down and
    // the box scrolls after it.
    QTest::keyClick(memo, Qt::Key_PageDown, Qt::ShiftModifier);
    QScrollBar *scrollBar = memo->verticalScrollBar();
    const int scrolled = scrollBar->value();
    // With a scroll value of 0 the comparison after reopening would also pass for a box that had
    // been reset to the top.
    QVERIFY(scrolled > 0);
    const QTextCursor selection = memo->textCursor();
    QVERIFY(selection.hasSelection());

    // Neither click() nor close() moves the focus to the button, so the text box is still the
    // focused control when the window hides.
    if (byOkButton)
        m_program.help()->okButton->click();
    else
        m_program.help()->close();
    QVERIFY(!m_program.help()->isVisible());
    QVERIFY(showHelp());

    QCOMPARE(scrollBar->value(), scrolled);
    QCOMPARE(memo->textCursor().anchor(), selection.anchor());
    QCOMPARE(memo->textCursor().position(), selection.position());
    QCOMPARE(QApplication::focusWidget(), memo);
}

void HelpWindowTest::cleanupTestCase()
{
    m_program.end();
}

// Supplies main() with a QApplication and runs the slots. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
