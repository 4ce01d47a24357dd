// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The desktop's wish for high contrast, read through the real XDG desktop
// portal and its GTK back-end on a private session bus (see
// desktop_settings_session.sh), with GNOME's high-contrast switch turned on
// and off by `gsettings` as its settings panel does. Each text the program
// draws in colours of its own is measured on the screen: its ink against
// its ground, by the relative luminance of sRGB, reaches 7 : 1 while high
// contrast is asked for, and is the layout's colours exactly while it is
// not. A change during the exercise reaches the displays at the next tick
// and changes nothing else. What each portal setting says is a table of its
// own.

#include "tests/support/desktopsettled.h"
#include "tests/support/eventloop.h"
#include "tests/support/gnomesettings.h"
#include "tests/support/input.h"
#include "tests/support/programundertest.h"
#include "tests/support/xclient.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"
#include "platform/desktop/contrastpreference.h"

#include <QHash>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <optional>

using namespace testsupport;

namespace {

// The contrast of two colours as WCAG 2 defines it: the lighter's relative
// luminance over the darker's, each plus 0.05.
double relativeLuminance(const QColor &colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrastRatio(const QColor &one, const QColor &other)
{
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A text's colours as the screen shows them.
struct ShownPair {
    // The colour most of the text's rectangle has.
    QColor ground;
    // The colour that the most of the other pixels have: where the glyphs
    // cover whole pixels, without the blends of their edges. Invalid when
    // the rectangle is all ground.
    QColor ink;
};

ShownPair shownPair(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    }
    const auto mostFrequent = [&counts](std::optional<QRgb> besides) {
        std::optional<QRgb> best;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
            if (count.key() != besides && (!best || count.value() > counts.value(*best)))
                best = count.key();
        }
        return best ? QColor(*best) : QColor();
    };
    const QColor ground = mostFrequent(std::nullopt);
    return {ground, mostFrequent(ground.rgb())};
}

// The screen's picture of `control`'s rectangle, once the window manager
// has done what the program asked of it (taking the other window's frame
// off the screen, say) and the window has painted what it holds.
QImage shownOnScreen(Form *window, QWidget *control)
{
    XClient screen;
    if (!desktopSettled(screen, xcb_window_t(window->winId()))) {
        qWarning("the program or the window manager did not answer");
        return {};
    }
    window->repaintNow();
    return screen.grab(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
}

QString describe(const ShownPair &pair)
{
    return QStringLiteral("%1 on %2, %3 : 1").arg(pair.ink.name(), pair.ground.name()).arg(contrastRatio(pair.ink, pair.ground), 0, 'f', 2);
}

} // namespace

using OptionalBool = std::optional<bool>;
Q_DECLARE_METATYPE(OptionalBool)

class HighContrastTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void whatEachSettingSays_data();
    void whatEachSettingSays();
    void textsOnTheScreen_data();
    void textsOnTheScreen();
    void changeDuringTheExerciseShowsAtTheNextTick();

private:
    // Turns GNOME's high contrast on or off and waits until the program has
    // heard it.
    bool askForHighContrast(bool asked);
    // Shows `window` with nothing of the other window in front of it.
    bool showInFront(Form *window);
    ContrastPreference *preference() const { return m_program.trainer()->findChild<ContrastPreference *>(); }

    ProgramUnderTest m_program;
};

void HighContrastTest::initTestCase()
{
    // Off before the program starts, so that its first reading finds it so.
    QVERIFY2(setHighContrast(false), "gsettings could not turn high contrast off");
    QVERIFY(m_program.start());
    QVERIFY2(runEventLoopUntil([this] { return preference() != nullptr; }, 20000), "the program never asked the desktop for its contrast");
}

void HighContrastTest::cleanupTestCase()
{
    m_program.end();
}

bool HighContrastTest::askForHighContrast(bool asked)
{
    return setHighContrast(asked) && runEventLoopUntil([this, asked] { return preference()->asked() == asked; }, 20000);
}

bool HighContrastTest::showInFront(Form *window)
{
    if (window == m_program.about()) {
        m_program.trainer()->aboutButton->click();
    } else {
        m_program.about()->close();
        window->activateWindow();
    }
    return QTest::qWaitForWindowActive(window);
}

void HighContrastTest::whatEachSettingSays_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<OptionalBool>("asks");

    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    const QString gnome = QStringLiteral("org.gnome.desktop.a11y.interface");
    const OptionalBool nothing;
    QTest::newRow("higher contrast") << appearance << "contrast" << QVariant(1u) << OptionalBool(true);
    QTest::newRow("no preference") << appearance << "contrast" << QVariant(0u) << OptionalBool(false);
    QTest::newRow("contrast, not a number") << appearance << "contrast" << QVariant(QStringLiteral("high")) << nothing;
    QTest::newRow("GNOME high contrast on") << gnome << "high-contrast" << QVariant(true) << OptionalBool(true);
    QTest::newRow("GNOME high contrast off") << gnome << "high-contrast" << QVariant(false) << OptionalBool(false);
    QTest::newRow("GNOME high contrast, not a boolean") << gnome << "high-contrast" << QVariant(QStringLiteral("true")) << nothing;
    QTest::newRow("another setting of the group") << appearance << "color-scheme" << QVariant(1u) << nothing;
    QTest::newRow("the key in another group") << QStringLiteral("org.gnome.desktop.interface") << "high-contrast" << QVariant(true) << nothing;
}

void HighContrastTest::whatEachSettingSays()
{
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(OptionalBool, asks);
    QCOMPARE(ContrastPreference::asksForHighContrast(group, key, value), asks);
}

void HighContrastTest::textsOnTheScreen_data()
{
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<QString>("name");
    // The layout's colours; no ground stands for the window's.
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("ground");

    const QColor red(255, 0, 0), green(0, 128, 0), white(255, 255, 255), blue(0, 0, 255), aqua(0, 255, 255), window;
    for (const bool highContrast : {true, false}) {
        const char *setting = highContrast ? "high contrast" : "default";
        // clang-format off
        QTest::addRow("%s: smallDisplay", setting) << highContrast << "smallDisplay" << red << green;
        QTest::addRow("%s: largeDisplay", setting) << highContrast << "largeDisplay" << red << green;
        QTest::addRow("%s: authorHeading", setting) << highContrast << "authorHeading" << green << window;
        QTest::addRow("%s: makerFirstWord", setting) << highContrast << "makerFirstWord" << red << window;
        QTest::addRow("%s: makerSecondWord", setting) << highContrast << "makerSecondWord" << red << window;
        QTest::addRow("%s: makerThirdWord", setting) << highContrast << "makerThirdWord" << red << window;
        QTest::addRow("%s: siteCaption", setting) << highContrast << "siteCaption" << white << window;
        QTest::addRow("%s: siteLink", setting) << highContrast << "siteLink" << blue << window;
        QTest::addRow("%s: mailCaption", setting) << highContrast << "mailCaption" << white << window;
        QTest::addRow("%s: mailLink", setting) << highContrast << "mailLink" << blue << window;
        QTest::addRow("%s: placeAndYear", setting) << highContrast << "placeAndYear" << aqua << window;
        // clang-format on
    }
}

void HighContrastTest::textsOnTheScreen()
{
    QFETCH(bool, highContrast);
    QFETCH(QString, name);
    QFETCH(QColor, ink);
    QFETCH(QColor, ground);

    QVERIFY2(askForHighContrast(highContrast), "the change of the desktop's contrast never reached the program");
    Form *window = m_program.trainer();
    auto *label = window->findChild<Label *>(name);
    if (!label) {
        window = m_program.about();
        label = window->findChild<Label *>(name);
    }
    QVERIFY(showInFront(window));
    QVERIFY(label);
    const QRect layoutGeometry = label->geometry();
    // The displays are shown as a tick shows them, with the phrase in them,
    // and hidden again as the end of the exercise hides them.
    const bool display = window == m_program.trainer();
    const auto hide = qScopeGuard([label, display] {
        if (display)
            label->hide();
    });
    if (display) {
        label->setText(QStringLiteral("Маятница"));
        label->show();
    }

    const ShownPair shown = shownPair(shownOnScreen(window, label), label->rect());
    QVERIFY2(shown.ink.isValid(), "no text on the screen");
    if (highContrast) {
        QVERIFY2(contrastRatio(shown.ink, shown.ground) >= 7, qPrintable(describe(shown)));
    } else {
        QCOMPARE(shown.ink, ink);
        QCOMPARE(shown.ground, ground.isValid() ? ground : window->palette().color(QPalette::Window));
    }
    qInfo("%s", qPrintable(describe(shown)));
    // Only the colours change; the phrase sizes a display.
    if (!display)
        QCOMPARE(label->geometry(), layoutGeometry);
}

void HighContrastTest::changeDuringTheExerciseShowsAtTheNextTick()
{
    QVERIFY(askForHighContrast(false));
    TrainerWindow *trainer = m_program.trainer();
    QVERIFY(showInFront(trainer));
    retype(trainer->tempoField, QStringLiteral("100"));
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    const auto stop = qScopeGuard([trainer] { QTest::mouseClick(trainer->startStopButton, Qt::LeftButton); });
    // The test runs the ticks itself.
    trainer->cycleTimer->setEnabled(false);
    emit trainer->cycleTimer->fired();
    QVERIFY(trainer->largeDisplay->isVisible());
    const QRect large = trainer->largeDisplay->geometry();
    const QFont font = trainer->largeDisplay->font();
    const ShownPair before = shownPair(shownOnScreen(trainer, trainer->largeDisplay), trainer->largeDisplay->rect());
    QCOMPARE(before.ink, QColor(255, 0, 0));

    // Heard between two ticks: the display on the screen stays as it was.
    QVERIFY(askForHighContrast(true));
    QCOMPARE(shownPair(shownOnScreen(trainer, trainer->largeDisplay), trainer->largeDisplay->rect()).ink, before.ink);
    QCOMPARE(trainer->smallDisplay->textColour(), before.ink);

    // The next tick shows both displays in the new colours, and nothing
    // else of the cycle changes.
    emit trainer->cycleTimer->fired();
    QVERIFY(trainer->largeDisplay->isVisible());
    const ShownPair after = shownPair(shownOnScreen(trainer, trainer->largeDisplay), trainer->largeDisplay->rect());
    QVERIFY2(contrastRatio(after.ink, after.ground) >= 7, qPrintable(describe(after)));
    QCOMPARE(trainer->smallDisplay->textColour(), after.ink);
    QCOMPARE(trainer->smallDisplay->background(), after.ground);
    QCOMPARE(trainer->largeDisplay->geometry(), large);
    QCOMPARE(trainer->largeDisplay->font(), font);
    QCOMPARE(trainer->cycleTimer->interval(), 100);
    QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Финиш"));
    QVERIFY(!trainer->phraseField->isEnabled());
    QVERIFY(!trainer->tempoField->isEnabled());

    // Back to the default the same way.
    QVERIFY(askForHighContrast(false));
    QCOMPARE(trainer->largeDisplay->textColour(), after.ink);
    emit trainer->cycleTimer->fired();
    const ShownPair restored = shownPair(shownOnScreen(trainer, trainer->largeDisplay), trainer->largeDisplay->rect());
    QCOMPARE(restored.ink, before.ink);
    QCOMPARE(restored.ground, before.ground);
}

QTEST_MAIN(HighContrastTest)
#include "high_contrast_test.moc"
