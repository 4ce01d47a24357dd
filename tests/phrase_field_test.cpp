// GUI tests of the phrase field (the phrase field) and of how the two displays take
// the phrase: the typing limit of 10 characters against typing, pasting and
// replacing a selection, the longer initial phrase, the displays' sizes, and
// phrases made of accelerator marks.

#include "guitest.h"

#include "platform/button.h"
#include "platform/label.h"
#include "platform/limitedlineedit.h"

#include <QClipboard>
#include <QFontMetrics>

using namespace guitest;

class PhraseFieldTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void initialPhraseStaysWhole();
    void limitHolds_data();
    void limitHolds();
    void displaysMeasureTheDefaultPhrase();
    void displaysOfMarkedPhrases_data();
    void displaysOfMarkedPhrases();

private:
    std::unique_ptr<Application> m_program;
    WindowSet m_windows{};
};

void PhraseFieldTest::init()
{
    m_program = createProgram(m_windows);
    QVERIFY(showTrainer(m_windows.trainer));
}

void PhraseFieldTest::cleanup()
{
    m_program.reset();
}

void PhraseFieldTest::initialPhraseStaysWhole()
{
    LimitedLineEdit *field = m_windows.trainer->phraseField;
    QCOMPARE(field->text(), QStringLiteral("Ура спорту!"));
    QCOMPARE(field->text().size(), 11);

    // Longer than the limit, it takes no more typing until it is shortened,
    // and then only up to the limit.
    field->setFocus();
    field->end(false);
    typeText(field, QStringLiteral("x"));
    QCOMPARE(field->text(), QStringLiteral("Ура спорту!"));
    typeText(field, QStringLiteral("\b"));
    QCOMPARE(field->text(), QStringLiteral("Ура спорту"));
    typeText(field, QStringLiteral("!"));
    QCOMPARE(field->text(), QStringLiteral("Ура спорту"));
    typeText(field, QStringLiteral("\b\b!"));
    QCOMPARE(field->text(), QStringLiteral("Ура спор!"));
}

void PhraseFieldTest::limitHolds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength"); // 0: the cursor at the end
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    const QString emoji = QStringLiteral("😀");
    QTest::newRow("typing stops at the limit") << "" << 0 << 0 << false << "abcdefghijkl" << "abcdefghij";
    QTest::newRow("paste is cut at the limit") << "abc" << 0 << 0 << true << "0123456789" << "abc0123456";
    QTest::newRow("paste keeps a surrogate pair whole") << "abcdefgh" << 0 << 0 << true << QString("x" + emoji) << "abcdefghx";
    QTest::newRow("paste drops a pair that does not fit") << "abcdefghi" << 0 << 0 << true << emoji << "abcdefghi";
    QTest::newRow("paste takes a pair that fits") << "abcdefgh" << 0 << 0 << true << emoji << QString("abcdefgh" + emoji);
    QTest::newRow("typing replaces a selection") << "abcdefghij" << 0 << 10 << false << "xyz" << "xyz";
    QTest::newRow("paste replaces a selection") << "abcdefghij" << 8 << 2 << true << "12345" << "abcdefgh12";
    QTest::newRow("paste into a selection of the long phrase") << "Ура спорту!" << 0 << 3 << true << "ABCDE" << "AB спорту!";
    QTest::newRow("typing over a selection of the long phrase") << "Ура спорту!" << 0 << 3 << false << "XYZ" << "XY спорту!";
}

void PhraseFieldTest::limitHolds()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, result);
    LimitedLineEdit *field = m_windows.trainer->phraseField;

    field->setFocus();
    field->setText(text);
    if (selectionLength > 0)
        field->setSelection(selectionStart, selectionLength);
    if (paste) {
        QGuiApplication::clipboard()->setText(input);
        pressControl(field, Qt::Key_V);
    } else {
        typeText(field, input);
    }
    QCOMPARE(field->text(), result);
}

void PhraseFieldTest::displaysMeasureTheDefaultPhrase()
{
    // The start copies the phrase; the sizes follow from the fonts chosen
    // for "Times New Roman" at 11 and 113 pixels.
    QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
    const QSize small = m_windows.trainer->smallDisplay->size();
    const QSize large = m_windows.trainer->largeDisplay->size();
    QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
    qInfo("small display %dx%d, large display %dx%d", small.width(), small.height(), large.width(), large.height());

    // The large display must come within 3 % of its designed size; at 11
    // pixels, rounding in the font's metrics allows the small one 10 % across
    // and two pixels up and down.
    QVERIFY2(std::abs(large.width() - 583) <= 583 * 3 / 100 && std::abs(large.height() - 128) <= 128 * 3 / 100, "large display not within 3 % of 583 x 128");
    QVERIFY2(std::abs(small.width() - 60) <= 6 && std::abs(small.height() - 14) <= 2, "small display not close to 60 x 14");
}

void PhraseFieldTest::displaysOfMarkedPhrases_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("empty") << "" << " " << false;
    QTest::newRow("lone mark") << "&" << " " << false;
    QTest::newRow("doubled mark") << "&&" << "&" << true;
    QTest::newRow("mark before a letter") << "&Ш" << "Ш" << true;
}

void PhraseFieldTest::displaysOfMarkedPhrases()
{
    QFETCH(QString, phrase);
    QFETCH(QString, measured);
    QFETCH(bool, drawn);

    retype(m_windows.trainer->phraseField, phrase);
    QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
    QCOMPARE(m_windows.trainer->phraseField->text(), phrase);
    for (Label *display : {m_windows.trainer->smallDisplay, m_windows.trainer->largeDisplay}) {
        // The display takes the room of its shown text in its font, one line high.
        const QFontMetricsF metrics(display->font());
        QVERIFY2(std::abs(display->width() - metrics.horizontalAdvance(measured)) <= 1,
                 qPrintable(QStringLiteral("%1 wide, text %2").arg(display->width()).arg(metrics.horizontalAdvance(measured))));
        QVERIFY2(std::abs(display->height() - metrics.height()) <= 1, qPrintable(QStringLiteral("%1 high").arg(display->height())));
        const QImage picture = display->grab().toImage();
        QVERIFY(countPixels(picture, picture.rect(), isDisplayGreen) > 0);
        QCOMPARE(countPixels(picture, picture.rect(), isDisplayRed) > 0, drawn);
    }
    QTest::mouseClick(m_windows.trainer->startStopButton, Qt::LeftButton);
}

QTEST_MAIN(PhraseFieldTest)
#include "phrase_field_test.moc"
