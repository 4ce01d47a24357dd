// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Table tests for the rules about texts that need no window: the tempo
// field's text-to-number conversion, accelerator marks in label texts, the
// error box's message and the application title.

#include "platform/core/acceleratortext.h"
#include "platform/core/applicationtitle.h"
#include "platform/core/errormessage.h"
#include "platform/core/integertext.h"

#include <QTest>

#include <optional>

using OptionalInt = std::optional<qint32>;
Q_DECLARE_METATYPE(OptionalInt)
Q_DECLARE_METATYPE(QList<AcceleratorText::Underline>)

class TextRulesTest : public QObject {
    Q_OBJECT

private slots:
    void integerFromText_data();
    void integerFromText();
    void acceleratorText_data();
    void acceleratorText();
    void measuresAsBlank_data();
    void measuresAsBlank();
    void errorMessageText_data();
    void errorMessageText();
    void applicationTitle_data();
    void applicationTitle();
};

void TextRulesTest::integerFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalInt>("value");

    const OptionalInt none;
    QTest::newRow("plain") << "1000" << OptionalInt(1000);
    QTest::newRow("zero") << "0" << OptionalInt(0);
    QTest::newRow("leading zeros") << "007" << OptionalInt(7);
    QTest::newRow("plus") << "+250" << OptionalInt(250);
    QTest::newRow("minus") << "-5" << OptionalInt(-5);
    QTest::newRow("leading blanks") << "   42" << OptionalInt(42);
    QTest::newRow("32-bit maximum") << "2147483647" << OptionalInt(2147483647);
    QTest::newRow("32-bit minimum") << "-2147483648" << OptionalInt(-2147483647 - 1);
    QTest::newRow("above maximum") << "2147483648" << none;
    QTest::newRow("below minimum") << "-2147483649" << none;
    QTest::newRow("far out of range") << "99999999999999999999" << none;
    QTest::newRow("dollar hex") << "$1F4" << OptionalInt(500);
    QTest::newRow("x hex") << "x64" << OptionalInt(100);
    QTest::newRow("X hex") << "XfF" << OptionalInt(255);
    QTest::newRow("0x hex") << "0x3e8" << OptionalInt(1000);
    QTest::newRow("0X hex") << "0X3E8" << OptionalInt(1000);
    QTest::newRow("hex after blanks") << "  $10" << OptionalInt(16);
    QTest::newRow("hex high bit is negative") << "$FFFFFFFF" << OptionalInt(-1);
    QTest::newRow("hex 80000000") << "$80000000" << OptionalInt(-2147483647 - 1);
    QTest::newRow("hex leading zeros fit") << "$000000064" << OptionalInt(100);
    QTest::newRow("hex nine digits") << "$100000000" << none;
    QTest::newRow("sign before hex") << "-$10" << none;
    QTest::newRow("prefix without digits") << "$" << none;
    QTest::newRow("0x without digits") << "0x" << none;
    QTest::newRow("bad hex digit") << "$1G" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blanks only") << "   " << none;
    QTest::newRow("lone plus") << "+" << none;
    QTest::newRow("lone minus") << "-" << none;
    QTest::newRow("double sign") << "--5" << none;
    QTest::newRow("trailing blank") << "100 " << none;
    QTest::newRow("decimal separator") << "1.5" << none;
    QTest::newRow("decimal comma") << "1,5" << none;
    QTest::newRow("tab is not a blank") << "\t100" << none;
    QTest::newRow("letters after digits") << "100ms" << none;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٠٠") << none;
    QTest::newRow("full-width digits") << QString::fromUtf8("１００") << none;
}

void TextRulesTest::integerFromText()
{
    QFETCH(QString, text);
    QFETCH(OptionalInt, value);
    QCOMPARE(::integerFromText(text), value);
}

void TextRulesTest::acceleratorText_data()
{
    using Underlines = QList<AcceleratorText::Underline>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Underlines>("underlines");

    // clang-format off
    QTest::newRow("no marks") << "Ура спорту!" << "Ура спорту!" << Underlines{};
    QTest::newRow("mark underlines next") << "&Старт" << "Старт" << Underlines{{0, 1}};
    QTest::newRow("mark inside") << "a&bc" << "abc" << Underlines{{1, 1}};
    QTest::newRow("double mark draws one") << "&&" << "&" << Underlines{};
    QTest::newRow("double mark in text") << "a&&b" << "a&b" << Underlines{};
    QTest::newRow("lone mark") << "&" << "" << Underlines{};
    QTest::newRow("trailing mark") << "ab&" << "ab" << Underlines{};
    QTest::newRow("triple mark") << "&&&x" << "&x" << Underlines{{1, 1}};
    QTest::newRow("two marks") << "&a&b" << "ab" << Underlines{{0, 1}, {1, 1}};
    QTest::newRow("mark before blank") << "& " << " " << Underlines{{0, 1}};
    QTest::newRow("mark before surrogate pair") << QString::fromUtf8("&😀x") << QString::fromUtf8("😀x") << Underlines{{0, 2}};
    QTest::newRow("mark before lone high surrogate") << (QStringLiteral("&") + QChar(0xD83D)) << QString(QChar(0xD83D)) << Underlines{{0, 1}};
    // clang-format on
}

void TextRulesTest::acceleratorText()
{
    using Underlines = QList<AcceleratorText::Underline>;
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(Underlines, underlines);
    const AcceleratorText parsed = AcceleratorText::parse(text);
    QCOMPARE(parsed.shown, shown);
    QCOMPARE(parsed.underlines, underlines);
}

void TextRulesTest::measuresAsBlank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("lone mark") << "&" << true;
    QTest::newRow("double mark") << "&&" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("phrase") << "Ура" << false;
}

void TextRulesTest::measuresAsBlank()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(AcceleratorText::measuresAsBlank(text), blank);
}

void TextRulesTest::errorMessageText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("letter") << "Not enough timers available" << "Not enough timers available.";
    QTest::newRow("digit") << "JPEG error #42" << "JPEG error #42.";
    QTest::newRow("Cyrillic letter") << "Ошибка" << "Ошибка.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation") << "Stop!" << "Stop!";
    QTest::newRow("closing parenthesis") << "failed (code 5)" << "failed (code 5)";
    QTest::newRow("comma sorts before full stop") << "a," << "a,";
    QTest::newRow("slash sorts after full stop") << "a/" << "a/.";
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void TextRulesTest::errorMessageText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(::errorMessageText(message), shown);
}

void TextRulesTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("installed") << "/usr/bin/mayatnitsa" << "Mayatnitsa";
    QTest::newRow("bare name") << "mayatnitsa" << "Mayatnitsa";
    QTest::newRow("upper case with extension") << "/opt/MAYATNITSA.EXE" << "Mayatnitsa";
    QTest::newRow("cut at first dot") << "/x/my.app.bin" << "My";
    QTest::newRow("dot in directory only") << "/home/a.b/tool" << "Tool";
    QTest::newRow("Cyrillic") << "/bin/МАЯТНИЦА" << "Маятница";
    // clang-format on
}

void TextRulesTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(::applicationTitle(path), title);
}

QTEST_APPLESS_MAIN(TextRulesTest)
#include "text_rules_test.moc"
