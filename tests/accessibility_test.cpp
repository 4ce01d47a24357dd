// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// What assistive technology is told of our own controls, in process: a label
// is static text and a link a link, named by the text they show, and a
// display tells when its text changes; a field is named by the labels whose
// buddy it is; a field's text reads as a line edit's does,
// but as one attribute run, so that it is read whole; the tempo field is a
// spin button that tells each new value; the windows have names of their own;
// the help text tells each move of its caret and reads as Qt's plain text
// edit does, but a word runs to the next, where Ctrl+Right stops.
// The whole program's tree, read over AT-SPI, is checked by
// accessibility_tree.py, and what Orca speaks by orca_speech.py.

#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/labelaccessible.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/linklabel.h"
#include "platform/controls/memo.h"
#include "platform/controls/spinedit.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "trainer/trainerwindow.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <string_view>

namespace {

// A window with two labels, a link and a field, as a layout builds it, the
// labels given their texts before they name the field. The field is
// labelled by the first label, or by both.
struct LabelledForm : Form {
    Label *caption = new Label(clientArea());
    Label *unit = new Label(clientArea());
    LinkLabel *link = new LinkLabel(clientArea());
    LimitedLineEdit *field = new LimitedLineEdit(clientArea());

    void apply(std::u16string_view labelText, bool bothLabels)
    {
        caption->setInitialText(QString::fromUtf16(labelText.data(), qsizetype(labelText.size())));
        unit->setInitialText(QStringLiteral("(мс)"));
        link->setInitialText(QStringLiteral("a&&b.example"));
        link->setUrl(QStringLiteral("http://a&b.example"));
        LabelAccessible::labelField(field, caption);
        if (bothLabels)
            LabelAccessible::labelField(field, unit);
    }
};

QAccessibleInterface *interfaceOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The objects that told a change of one kind (a new name, a new value), in
// the order they told it, with the value a value change carried, while an
// AccessibleEventLog is alive. Qt passes such news on only while the
// platform says assistive technology listens, as it does for the log's
// lifetime.
class AccessibleEventLog {
public:
    explicit AccessibleEventLog(QAccessible::Event kind)
        : m_platform(QGuiApplicationPrivate::platformIntegration()->accessibility())
        , m_wasActive(m_platform->isActive())
    {
        s_kind = kind;
        s_changed.clear();
        s_values.clear();
        m_platform->setActive(true);
        m_previous = QAccessible::installUpdateHandler(&AccessibleEventLog::record);
    }
    ~AccessibleEventLog()
    {
        QAccessible::installUpdateHandler(m_previous);
        m_platform->setActive(m_wasActive);
    }
    AccessibleEventLog(const AccessibleEventLog &) = delete;
    AccessibleEventLog &operator=(const AccessibleEventLog &) = delete;

    const QList<QObject *> &changed() const { return s_changed; }
    const QVariantList &values() const { return s_values; }

private:
    static void record(QAccessibleEvent *event)
    {
        if (event->type() != s_kind)
            return;
        s_changed.append(event->object());
        if (event->type() == QAccessible::ValueChanged)
            s_values.append(static_cast<QAccessibleValueChangeEvent *>(event)->value());
        if (event->type() == QAccessible::TextCaretMoved)
            s_values.append(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
    }

    static inline QAccessible::Event s_kind;
    static inline QList<QObject *> s_changed;
    static inline QVariantList s_values;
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
    void fieldTextReadWhole_data();
    void fieldTextReadWhole();
    void tempoFieldIsASpinButton();
    void tempoFieldTellsEachValue_data();
    void tempoFieldTellsEachValue();
    void phraseFieldDescribedByItsLimit();
    void windowsNamedApart();
    void memoTellsCaretMoves_data();
    void memoTellsCaretMoves();
    void memoTextReadAsQtReadsIt();
    void memoWordRunsToTheNextWord_data();
    void memoWordRunsToTheNextWord();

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
    const AccessibleEventLog log(QAccessible::NameChanged);
    trainer.startStopButton->click();
    for (Label *display : {trainer.smallDisplay, trainer.largeDisplay}) {
        QCOMPARE(log.changed().count(display), 1);
        QCOMPARE(interfaceOf(display)->text(QAccessible::Name), name);
    }
}

void AccessibilityTest::fieldTextReadWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("phrase, all selected") << QStringLiteral("Ура спорту!") << 0 << 11;
    QTest::newRow("number, caret inside") << QStringLiteral("1000") << 2 << 0;
    QTest::newRow("words, part selected") << QStringLiteral("раз два три") << 4 << 3;
    QTest::newRow("surrogate pair last") << QStringLiteral("ab\U0001F600") << 1 << 2;
    QTest::newRow("empty") << QString() << 0 << 0;
}

void AccessibilityTest::fieldTextReadWhole()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    // Both our fields against Qt's own line edit, in one window.
    TrainerWindow trainer;
    QLineEdit plain(&trainer);
    for (QLineEdit *field : {static_cast<QLineEdit *>(trainer.phraseField), static_cast<QLineEdit *>(trainer.tempoField), &plain}) {
        field->setText(text);
        field->setSelection(selectionStart, selectionLength);
    }
    QAccessibleTextInterface *qt = interfaceOf(&plain)->textInterface();
    for (QLineEdit *field : {static_cast<QLineEdit *>(trainer.phraseField), static_cast<QLineEdit *>(trainer.tempoField)}) {
        QAccessibleTextInterface *ours = interfaceOf(field)->textInterface();
        QVERIFY(ours);
        const int length = int(text.size());
        QCOMPARE(ours->characterCount(), length);
        QCOMPARE(ours->text(0, length), text);
        // Caret, selection and the text at each offset, by character and by
        // word, as Qt's line edit reports them.
        QCOMPARE(ours->cursorPosition(), qt->cursorPosition());
        QCOMPARE(ours->selectionCount(), qt->selectionCount());
        int ourStart = -1, ourEnd = -1, qtStart = -1, qtEnd = -1;
        ours->selection(0, &ourStart, &ourEnd);
        qt->selection(0, &qtStart, &qtEnd);
        if (qt->selectionCount() > 0)
            QCOMPARE(std::pair(ourStart, ourEnd), std::pair(qtStart, qtEnd));
        for (int offset = 0; offset < length; ++offset) {
            for (const QAccessible::TextBoundaryType boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary}) {
                int start = -1, end = -1;
                qtStart = qtEnd = -1;
                QCOMPARE(ours->textAtOffset(offset, boundary, &start, &end), qt->textAtOffset(offset, boundary, &qtStart, &qtEnd));
                QCOMPARE(std::pair(start, end), std::pair(qtStart, qtEnd));
            }
            // The whole text is one run, whatever offset is asked for: a
            // screen reader that joins the runs gets all of it.
            int start = -1, end = -1;
            QVERIFY(ours->attributes(offset, &start, &end).isEmpty());
            QCOMPARE(std::pair(start, end), std::pair(0, length));
        }
    }
}

void AccessibilityTest::tempoFieldIsASpinButton()
{
    TrainerWindow trainer;
    // The captions name their field as the window shows, the first moment a
    // screen reader can find it.
    trainer.show();
    QAccessibleInterface *tempo = interfaceOf(trainer.tempoField);
    QCOMPARE(tempo->role(), QAccessible::SpinBox);
    QCOMPARE(tempo->text(QAccessible::Name), QStringLiteral("Время одного наклона (мс)"));
    QCOMPARE(tempo->text(QAccessible::Description), QStringLiteral("от 100 до 60000"));
    QVERIFY(tempo->state().editable);
    QAccessibleValueInterface *value = tempo->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 1000);
    QCOMPARE(value->minimumValue().toInt(), 100);
    QCOMPARE(value->maximumValue().toInt(), 60000);
    QCOMPARE(value->minimumStepSize().toInt(), 100);
    // A value set by assistive technology is held to the range.
    value->setCurrentValue(70000);
    QCOMPARE(trainer.tempoField->text(), QStringLiteral("60000"));
    value->setCurrentValue(2500);
    QCOMPARE(trainer.tempoField->text(), QStringLiteral("2500"));
    // The phrase field is a plain editable text without a value.
    QAccessibleInterface *phrase = interfaceOf(trainer.phraseField);
    QCOMPARE(phrase->role(), QAccessible::EditableText);
    QVERIFY(!phrase->valueInterface());
}

void AccessibilityTest::tempoFieldTellsEachValue_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariantList>("told");
    QTest::newRow("arrows") << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << QString()
                            << QVariantList{1100, 1200, 1100, 1000, 900, 1000};
    QTest::newRow("caret moved, then an arrow") << QList<int>{Qt::Key_End, Qt::Key_Up} << QString() << QVariantList{1100};
    QTest::newRow("typing") << QList<int>{Qt::Key_End, Qt::Key_Backspace} << QStringLiteral("5") << QVariantList{100, 1005};
}

void AccessibilityTest::tempoFieldTellsEachValue()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, typed);
    QFETCH(QVariantList, told);
    TrainerWindow trainer;
    const AccessibleEventLog log(QAccessible::ValueChanged);
    for (const int key : keys)
        QTest::keyClick(trainer.tempoField, Qt::Key(key));
    if (!typed.isEmpty())
        QTest::keyClicks(trainer.tempoField, typed);
    QCOMPARE(log.values(), told);
    QCOMPARE(log.changed().count(trainer.tempoField), told.size());
}

void AccessibilityTest::phraseFieldDescribedByItsLimit()
{
    TrainerWindow trainer;
    QCOMPARE(interfaceOf(trainer.phraseField)->text(QAccessible::Description), QStringLiteral("(до 10 символов)"));
}

void AccessibilityTest::windowsNamedApart()
{
    // Every window's caption is the program's; their names tell them apart.
    AboutWindow about;
    HelpWindow help;
    TrainerWindow trainer;
    const QList<std::tuple<QWidget *, QString>> windows{
        {&trainer, QStringLiteral("Маятница")}, {&about, QStringLiteral("О программе")}, {&help, QStringLiteral("Справка")}};
    for (const auto &[window, name] : windows) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Маятница"));
        QCOMPARE(interfaceOf(window)->role(), QAccessible::Window);
        QCOMPARE(interfaceOf(window)->text(QAccessible::Name), name);
    }
    QCOMPARE(interfaceOf(help.helpText)->text(QAccessible::Name), QStringLiteral("Текст справки"));
}

// The help window's text box beside a plain text edit of Qt's with the same
// text, read-only and selectable by keyboard as the memo is, of the same
// size in the same window, so that the lines wrap alike.
struct MemoBesideQt {
    HelpWindow help;
    QPlainTextEdit plain{&help};

    explicit MemoBesideQt(const QString &text)
    {
        help.helpText->setPlainText(text);
        plain.setPlainText(text);
        plain.setReadOnly(true);
        plain.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        plain.setFont(help.helpText->font());
        plain.setFrameStyle(help.helpText->frameStyle());
        plain.setVerticalScrollBarPolicy(help.helpText->verticalScrollBarPolicy());
        plain.setGeometry(help.helpText->geometry());
        help.show();
    }
    QList<QPlainTextEdit *> both() { return {help.helpText, &plain}; }
};

void AccessibilityTest::memoTellsCaretMoves_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QVariantList>("told");
    QTest::newRow("lines") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << QVariantList{10, 36, 10};
    QTest::newRow("characters") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << QVariantList{1, 2, 1};
    QTest::newRow("end and start") << QList<int>{Qt::Key_End, Qt::Key_Home} << QVariantList{9, 0};
}

void AccessibilityTest::memoTellsCaretMoves()
{
    QFETCH(QList<int>, keys);
    QFETCH(QVariantList, told);
    // Read-only, the box still tells each move of its caret, as Qt's does.
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QVERIFY(help.helpText->isReadOnly());
    const AccessibleEventLog log(QAccessible::TextCaretMoved);
    for (const int key : keys)
        QTest::keyClick(help.helpText, Qt::Key(key));
    QCOMPARE(log.values(), told);
    QCOMPARE(log.changed().count(help.helpText), told.size());
    QCOMPARE(interfaceOf(help.helpText)->textInterface()->cursorPosition(), told.last().toInt());
}

void AccessibilityTest::memoTextReadAsQtReadsIt()
{
    // Two paragraphs, the first wider than the box, so that it wraps.
    const QString text = QStringLiteral("Любимая фраза будет появляться то совсем маленькой, то большой. Держите плечи ровно!\nВНИМАНИЕ!\n");
    MemoBesideQt boxes(text);
    QVERIFY(QTest::qWaitForWindowExposed(&boxes.help));
    for (QPlainTextEdit *box : boxes.both()) {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(21);
        cursor.setPosition(26, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
    QAccessibleInterface *memo = interfaceOf(boxes.help.helpText);
    QAccessibleInterface *qt = interfaceOf(&boxes.plain);
    QCOMPARE(memo->role(), qt->role());
    QCOMPARE(memo->text(QAccessible::Value), qt->text(QAccessible::Value));
    for (QAccessibleInterface *box : {memo, qt}) {
        const QAccessible::State state = box->state();
        QVERIFY(state.readOnly && !state.editable && state.multiLine && state.focusable && state.selectableText);
    }
    QAccessibleTextInterface *ours = memo->textInterface();
    QAccessibleTextInterface *theirs = qt->textInterface();
    QVERIFY(ours);
    const int length = theirs->characterCount();
    QCOMPARE(ours->characterCount(), length);
    QCOMPARE(ours->text(0, length), theirs->text(0, length));
    QCOMPARE(ours->cursorPosition(), theirs->cursorPosition());
    QCOMPARE(ours->selectionCount(), 1);
    int ourStart = -1, ourEnd = -1, qtStart = -1, qtEnd = -1;
    ours->selection(0, &ourStart, &ourEnd);
    theirs->selection(0, &qtStart, &qtEnd);
    QCOMPARE(std::pair(ourStart, ourEnd), std::pair(qtStart, qtEnd));
    // The text at, before and after each offset by character, line,
    // sentence and paragraph, where Qt's answer is a unit of the text: Qt
    // looks before the first unit and after the last outside the text.
    const auto boundaries = {QAccessible::CharBoundary, QAccessible::LineBoundary, QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary};
    for (int offset = 0; offset < length; ++offset) {
        for (const QAccessible::TextBoundaryType boundary : boundaries) {
            int start = -1, end = -1;
            qtStart = qtEnd = -1;
            QCOMPARE(ours->textAtOffset(offset, boundary, &start, &end), theirs->textAtOffset(offset, boundary, &qtStart, &qtEnd));
            QCOMPARE(std::pair(start, end), std::pair(qtStart, qtEnd));
            const bool first = qtStart == 0;
            const bool last = qtEnd >= length;
            if (!first) {
                QCOMPARE(ours->textBeforeOffset(offset, boundary, &start, &end), theirs->textBeforeOffset(offset, boundary, &qtStart, &qtEnd));
                QCOMPARE(std::pair(start, end), std::pair(qtStart, qtEnd));
            }
            if (!last) {
                QCOMPARE(ours->textAfterOffset(offset, boundary, &start, &end), theirs->textAfterOffset(offset, boundary, &qtStart, &qtEnd));
                QCOMPARE(std::pair(start, end), std::pair(qtStart, qtEnd));
            }
        }
        // Each letter starts where Qt says, and a click on its left half
        // puts the caret before it. Qt's own rectangle stands a few pixels
        // above the caret's line, so only the left edges are compared.
        // Every offset is in one run without attributes.
        if (text.at(offset).isLetter()) {
            const QRect character = ours->characterRect(offset);
            QCOMPARE(character.left(), theirs->characterRect(offset).left());
            QCOMPARE(ours->offsetAtPoint(QPoint(character.left() + character.width() / 4, character.center().y())), offset);
        }
        int start = -1, end = -1;
        QVERIFY(ours->attributes(offset, &start, &end).isEmpty());
        QCOMPARE(std::pair(start, end), std::pair(0, length));
    }
    // The ends are empty, not a unit from inside the text.
    int start = -1, end = -1;
    QVERIFY(ours->textBeforeOffset(0, QAccessible::LineBoundary, &start, &end).isEmpty());
    QVERIFY(ours->textAfterOffset(length, QAccessible::LineBoundary, &start, &end).isEmpty());
}

void AccessibilityTest::memoWordRunsToTheNextWord_data()
{
    // AT-SPI's word runs from the start of one word to the start of the
    // next, the blanks between included; a screen reader reads the word the
    // caret passed with Ctrl+Right from it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("start");
    QTest::newRow("at a word's start") << QStringLiteral("и занимаясь на этом") << 2 << QStringLiteral("занимаясь ") << 2;
    QTest::newRow("inside a word") << QStringLiteral("и занимаясь на этом") << 5 << QStringLiteral("занимаясь ") << 2;
    QTest::newRow("one letter") << QStringLiteral("и занимаясь на этом") << 0 << QStringLiteral("и ") << 0;
    QTest::newRow("in the blank after a word") << QStringLiteral("и занимаясь на этом") << 1 << QStringLiteral("и ") << 0;
    QTest::newRow("two blanks") << QStringLiteral("плечи  ровно") << 3 << QStringLiteral("плечи  ") << 0;
}

void AccessibilityTest::memoWordRunsToTheNextWord()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, word);
    QFETCH(int, start);
    MemoBesideQt boxes(text);
    QVERIFY(QTest::qWaitForWindowExposed(&boxes.help));
    for (QPlainTextEdit *box : boxes.both()) {
        QAccessibleTextInterface *textInterface = interfaceOf(box)->textInterface();
        int wordStart = -1, wordEnd = -1;
        const QString found = textInterface->textAtOffset(offset, QAccessible::WordBoundary, &wordStart, &wordEnd);
        // Ctrl+Right from the caret at the offset stops where the word ends.
        QTextCursor caret = box->textCursor();
        caret.setPosition(offset);
        box->setTextCursor(caret);
        QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);
        const int stop = box->textCursor().position();
        if (box == &boxes.plain)
            QEXPECT_FAIL("", "Qt 6.4 ends a word at its last letter, before the blanks that follow it", Continue);
        QCOMPARE(std::tuple(found, wordStart, wordEnd), std::tuple(word, start, stop));
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
