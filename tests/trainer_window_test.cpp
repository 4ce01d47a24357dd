// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The trainer window as laid out, before any exercise: each caption, button
// and field where the layout puts it, with its text and font, the two
// displays hidden, and on the screen each visible control drawn in its place.

#include "tests/support/displaychecks.h"
#include "tests/support/programundertest.h"
#include "tests/support/xclient.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/spinedit.h"

#include <QLineEdit>
#include <QTest>

using namespace testsupport;

namespace {

// The text a control shows, whatever its kind.
QString textOf(const QWidget *control)
{
    if (const auto *label = qobject_cast<const Label *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        return field->text();
    return {};
}

} // namespace

class TrainerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void controls_data();
    void controls();

private:
    ProgramUnderTest m_program;
};

void TrainerWindowTest::initTestCase()
{
    QVERIFY(m_program.start());
}

void TrainerWindowTest::cleanupTestCase()
{
    m_program.end();
}

void TrainerWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QWidget *>("member");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("shown");

    const auto held = [this](auto member) -> QWidget * { return m_program.trainer()->*member; };
    // A label sizes itself to its text: its size here is the one the layout
    // was designed with, which the font chosen for it must come within 15 %
    // of across and two pixels up and down.
    QTest::newRow("smallDisplay") << "smallDisplay" << held(&TrainerWindow::smallDisplay) << QRect(250, 100, 60, 14) << "Ура спорту!" << 11 << false;
    QTest::newRow("phraseCaption") << "phraseCaption" << held(&TrainerWindow::phraseCaption) << QRect(32, 2, 38, 13) << "Фраза " << 11 << true;
    QTest::newRow("tempoCaptionTop") << "tempoCaptionTop" << held(&TrainerWindow::tempoCaptionTop) << QRect(166, 2, 71, 13) << "Время одного" << 11 << true;
    QTest::newRow("tempoCaptionBottom") << "tempoCaptionBottom" << held(&TrainerWindow::tempoCaptionBottom) << QRect(170, 18, 65, 13) << "наклона (мс)" << 11
                                        << true;
    QTest::newRow("phraseLimitNote") << "phraseLimitNote" << held(&TrainerWindow::phraseLimitNote) << QRect(8, 16, 86, 13) << "(до 10 символов)" << 11 << true;
    QTest::newRow("largeDisplay") << "largeDisplay" << held(&TrainerWindow::largeDisplay) << QRect(2, 50, 583, 128) << "Ура спорту!" << 113 << false;
    QTest::newRow("startStopButton") << "startStopButton" << held(&TrainerWindow::startStopButton) << QRect(304, 8, 49, 25) << "Старт" << 11 << true;
    QTest::newRow("aboutButton") << "aboutButton" << held(&TrainerWindow::aboutButton) << QRect(360, 8, 81, 25) << "О программе" << 11 << true;
    QTest::newRow("tempoField") << "tempoField" << held(&TrainerWindow::tempoField) << QRect(240, 8, 57, 22) << "1000" << 11 << true;
    QTest::newRow("phraseField") << "phraseField" << held(&TrainerWindow::phraseField) << QRect(96, 8, 68, 21) << "Ура спорту!" << 11 << true;
    QTest::newRow("helpButton") << "helpButton" << held(&TrainerWindow::helpButton) << QRect(448, 8, 73, 25) << "Справка" << 11 << true;
    QTest::newRow("exitButton") << "exitButton" << held(&TrainerWindow::exitButton) << QRect(528, 8, 57, 25) << "Выход" << 11 << true;
}

void TrainerWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QWidget *, member);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixelHeight);
    QFETCH(bool, shown);

    // The control that the member holds carries the member's name, which
    // assistive technology and tests know it by.
    auto *control = m_program.trainer()->clientArea()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(control, member);
    QCOMPARE(textOf(control), text);
    QCOMPARE(control->font().pixelSize(), pixelHeight);
    QCOMPARE(control->isVisible(), shown);
    if (qobject_cast<Label *>(control)) {
        QCOMPARE(control->pos(), geometry.topLeft());
        QVERIFY2(std::abs(control->width() - geometry.width()) <= std::max(2, geometry.width() * 15 / 100)
                     && std::abs(control->height() - geometry.height()) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(control->width()).arg(control->height())));
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    if (!shown)
        return;

    // On the screen, as another X client sees it, the control's rectangle
    // holds something other than the bare face of the window.
    XClient screen;
    QVERIFY(screen.isConnected());
    const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QImage image = screen.grab(onScreen);
    const QRgb face = m_program.trainer()->palette().color(QPalette::Window).rgb();
    const int drawn = countPixels(image, image.rect(), [face](QRgb pixel) { return (pixel & 0xffffff) != (face & 0xffffff); });
    QVERIFY2(drawn > 0, "nothing of it is drawn on the screen");
}

QTEST_MAIN(TrainerWindowTest)
#include "trainer_window_test.moc"
