// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// GUI tests of the phrase field and of how the two displays take the phrase:
// the typing limit of 10 characters against every road text comes in by
// (typing, Ctrl+V, an input method, the middle button, the context menu's
// Paste, a drop) and against replacing a selection, the longer initial
// phrase, the displays' sizes, phrases made of accelerator marks, and
// phrases in the scripts whose fonts the set-up installs.

#include "tests/support/displaychecks.h"
#include "tests/support/fonts.h"
#include "tests/support/input.h"
#include "tests/support/programundertest.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/limitedlineedit.h"

#include <QPainterPath>

using namespace testsupport;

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
    void displaysDrawEveryScript_data();
    void displaysDrawEveryScript();

private:
    ProgramUnderTest m_program;
};

void PhraseFieldTest::init()
{
    QVERIFY(m_program.start());
}

void PhraseFieldTest::cleanup()
{
    m_program.end();
}

void PhraseFieldTest::initialPhraseStaysWhole()
{
    LimitedLineEdit *field = m_program.trainer()->phraseField;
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
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    const Road type = Road::Type;
    const Road paste = Road::Paste;
    const QString emoji = QStringLiteral("😀");
    // clang-format off
    QTest::newRow("typing stops at the limit") << "" << 0 << 0 << type << "abcdefghijkl" << "abcdefghij";
    QTest::newRow("paste is cut at the limit") << "abc" << 0 << 0 << paste << "0123456789" << "abc0123456";
    QTest::newRow("paste keeps a surrogate pair whole") << "abcdefgh" << 0 << 0 << paste << QString("x" + emoji) << "abcdefghx";
    QTest::newRow("paste drops a pair that does not fit") << "abcdefghi" << 0 << 0 << paste << emoji << "abcdefghi";
    QTest::newRow("paste takes a pair that fits") << "abcdefgh" << 0 << 0 << paste << emoji << QString("abcdefgh" + emoji);
    QTest::newRow("typing replaces a selection") << "abcdefghij" << 0 << 10 << type << "xyz" << "xyz";
    QTest::newRow("paste replaces a selection") << "abcdefghij" << 8 << 2 << paste << "12345" << "abcdefgh12";
    QTest::newRow("paste into a selection of the long phrase") << "Ура спорту!" << 0 << 3 << paste << "ABCDE" << "AB спорту!";
    QTest::newRow("typing over a selection of the long phrase") << "Ура спорту!" << 0 << 3 << type << "XYZ" << "XY спорту!";

    // Every road in, with text that fits and text that is too long.
    const std::pair<Road, const char *> roads[] = {{type, "typing"},
                                                    {paste, "Ctrl+V"},
                                                    {Road::InputMethod, "input method"},
                                                    {Road::MiddleButton, "middle button"},
                                                    {Road::ContextMenu, "context menu's Paste"},
                                                    {Road::Drop, "drop"}};
    for (const auto &[road, roadName] : roads) {
        QTest::addRow("%s: fits", roadName) << "abc" << 0 << 0 << road << "xyz" << "abcxyz";
        QTest::addRow("%s: too long", roadName) << "abc" << 0 << 0 << road << "0123456789" << "abc0123456";
        QTest::addRow("%s: long phrase", roadName) << "Ура спорту!" << 0 << 0 << road << "x" << "Ура спорту!";
    }
    // clang-format on
}

void PhraseFieldTest::limitHolds()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(Road, road);
    QFETCH(QString, input);
    QFETCH(QString, result);
    LimitedLineEdit *field = m_program.trainer()->phraseField;

    field->setFocus();
    field->setText(text);
    if (selectionLength > 0)
        field->setSelection(selectionStart, selectionLength);
    QVERIFY(putText(field, road, input));
    QCOMPARE(field->text(), result);
}

void PhraseFieldTest::displaysMeasureTheDefaultPhrase()
{
    // The start copies the phrase; the sizes follow from the fonts chosen
    // for "Times New Roman" at 11 and 113 pixels.
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    const QSize small = m_program.trainer()->smallDisplay->size();
    const QSize large = m_program.trainer()->largeDisplay->size();
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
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

    // clang-format off
    QTest::newRow("empty") << "" << " " << false;
    QTest::newRow("lone mark") << "&" << " " << false;
    QTest::newRow("doubled mark") << "&&" << "&" << true;
    QTest::newRow("mark before a letter") << "&Ш" << "Ш" << true;
    // clang-format on
}

void PhraseFieldTest::displaysOfMarkedPhrases()
{
    QFETCH(QString, phrase);
    QFETCH(QString, measured);
    QFETCH(bool, drawn);

    retype(m_program.trainer()->phraseField, phrase);
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->phraseField->text(), phrase);
    for (Label *display : {m_program.trainer()->smallDisplay, m_program.trainer()->largeDisplay}) {
        // The display takes the room of its shown text in its font, one line
        // high, and draws its green box, with red text only when there is
        // something to see.
        const QString fault = displayFault(display, measured, drawn);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
}

void PhraseFieldTest::displaysDrawEveryScript_data()
{
    QTest::addColumn<QString>("phrase");

    QTest::newRow("Cyrillic") << "Приветище!";
    QTest::newRow("Chinese") << "中文汉字你好世界";
    QTest::newRow("Japanese") << "ひらがなカタカナ漢字";
    QTest::newRow("full-width forms") << "ＡＢＣ１２３！";
    QTest::newRow("Greek") << "Καλημέρα";
    QTest::newRow("Arabic") << "مرحبابكم";
    QTest::newRow("Hebrew") << "שלוםעולם";
    QTest::newRow("Devanagari") << "नमस्तेभारत";
}

void PhraseFieldTest::displaysDrawEveryScript()
{
    QFETCH(QString, phrase);
    const QString missingFont = missingFontMessage(phrase);
    QVERIFY2(missingFont.isEmpty(), qPrintable(missingFont));

    retype(m_program.trainer()->phraseField, phrase);
    QCOMPARE(m_program.trainer()->phraseField->text(), phrase);
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    for (Label *display : {m_program.trainer()->smallDisplay, m_program.trainer()->largeDisplay}) {
        QCOMPARE(display->text(), phrase);
        // Every glyph is a real one of the font that draws it: not the
        // missing-glyph box (glyph 0), and not blank.
        QStringList families;
        for (const ShapedGlyph &glyph : shapedGlyphs(display->font(), phrase)) {
            QVERIFY2(glyph.index != 0, qPrintable(QStringLiteral("a missing-glyph box from %1").arg(glyph.font.familyName())));
            QVERIFY2(!glyph.font.pathForGlyph(glyph.index).isEmpty(), qPrintable(QStringLiteral("a blank glyph from %1").arg(glyph.font.familyName())));
            if (!families.contains(glyph.font.familyName()))
                families.append(glyph.font.familyName());
        }
        qInfo("%d px: drawn with %s", display->font().pixelSize(), qPrintable(families.join(QStringLiteral(", "))));
        const QImage picture = display->grab().toImage();
        QVERIFY(countPixels(picture, picture.rect(), isDisplayRed) > 0);
    }
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
}

QTEST_MAIN(PhraseFieldTest)
#include "phrase_field_test.moc"
