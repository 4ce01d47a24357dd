// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The window set at a device pixel ratio of 2, as on a 4K screen at 200 %
// scaling, against the same windows at 96 dpi. The test starts itself as a
// second process for each density (with QT_SCALE_FACTOR=2, or with Xft.dpi
// 192 in the X resources as a desktop sets it); that process shows the three
// windows and says where it put its controls. Everything compared is measured
// from outside, by this process as another X client, in device pixels:
//
// - each window's outer rectangle, from the X server;
// - the rectangle of each control that draws its own edge (buttons, fields,
//   the large display's green box, the portrait and the help text), found
//   on a screenshot near the place the showing process names;
// - the text of a sample of labels and links, whose rectangles show no edge
//   and are therefore not measured: the box around the ink on the screen;
// - whether text and portrait are drawn at the device resolution;
// - how far the trainer's client area scrolls: the distance the large
//   display moves on the screen between the two ends of its scroll bars.
//
// Every window and measured control must cover twice its 96-dpi rectangle,
// text must be twice as large and drawn at the device resolution, the
// portrait enlarged smoothly, and the trainer window must scroll twice as far.
// Not measured: the small display, which is hidden, and the rectangles of
// the labels and links beyond their text.

#include "tests/support/displaychecks.h"
#include "tests/support/program.h"
#include "tests/support/xclient.h"

#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/controls/label.h"

#include <QHash>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

#include <array>
#include <iostream>
#include <string>

using namespace testsupport;

namespace {

// Set in the environment of the process that shows the windows.
constexpr char showingVariable[] = "MAYATNITSA_HIGH_DENSITY_SHOWING";

const std::array<const char *, 3> formNames = {"trainer", "about", "help"};

// The controls whose edge is drawn, so that their rectangles can be found on
// the screen.
const std::array<const char *, 11> edgedControls = {"trainer.largeDisplay",   "trainer.phraseField", "trainer.tempoField", "trainer.startStopButton",
                                                    "trainer.aboutButton",    "trainer.helpButton",  "trainer.exitButton", "about.portrait",
                                                    "about.okButton",         "help.helpText",       "help.okButton"};

Form *formNamed(const WindowSet &windows, const QString &name)
{
    const std::array<Form *, 3> forms = {windows.trainer, windows.about, windows.help};
    return forms.at(size_t(std::find(formNames.begin(), formNames.end(), name) - formNames.begin()));
}

// Shows a window in front of the others and lets it settle at its outer size
// and repaint.
bool bringToFront(Form *form)
{
    form->showInFront();
    if (!QTest::qWaitForWindowExposed(form))
        return false;
    QTest::qWait(300);
    return true;
}

// The showing process. It shows the three windows, with the trainer's large
// display as a tick leaves it, and writes, in device pixels, where it put
// each control relative to its window's client area, which tells the test
// where on the screen to look for it:
//   window <form> <X window id>
//   control <form>.<control> <x> <y> <width> <height>
//   shown
// Then it reads commands, one a line. "front <form>" brings that window to
// the front, since the windows overlap, and answers "in front". "shrink"
// makes the trainer's client area 300 x 120, with its scroll bars at their
// start, and writes which bars it shows:
//   scroll <horizontal visible> <vertical visible>
//   shrunk
// "end" moves both bars to their end and answers "at end". Then it runs
// until the trainer window is closed.
int showWindowSet()
{
    WindowSet windows;
    std::unique_ptr<Application> program = createProgram(windows);
    windows.trainer->largeDisplay->show();
    for (Form *form : {static_cast<Form *>(windows.help), static_cast<Form *>(windows.about), static_cast<Form *>(windows.trainer)}) {
        if (!bringToFront(form))
            return 1;
    }

    QTextStream out(stdout);
    for (const char *name : formNames) {
        Form *form = formNamed(windows, QString::fromLatin1(name));
        const qreal ratio = form->devicePixelRatio();
        out << "window " << name << ' ' << form->winId() << '\n';
        for (QWidget *control : form->clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect rect(control->mapTo(form, QPoint(0, 0)) * ratio, control->size() * ratio);
            out << "control " << name << '.' << control->objectName() << ' ' << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height() << '\n';
        }
    }
    out << "shown" << Qt::endl;

    std::string command;
    while (std::getline(std::cin, command) && command != "shrink") {
        const QString words = QString::fromStdString(command);
        if (!words.startsWith(QStringLiteral("front ")) || !bringToFront(formNamed(windows, words.section(u' ', 1))))
            return 1;
        out << "in front" << Qt::endl;
    }
    if (command != "shrink")
        return 1;
    windows.trainer->resize(300, 120);
    QTest::qWait(300);
    auto *scroller = windows.trainer->findChild<QScrollArea *>();
    QScrollBar *horizontal = scroller->horizontalScrollBar();
    QScrollBar *vertical = scroller->verticalScrollBar();
    out << "scroll " << int(horizontal->isVisible()) << ' ' << int(vertical->isVisible()) << '\n' << "shrunk" << Qt::endl;
    if (!std::getline(std::cin, command) || command != "end")
        return 1;
    horizontal->setValue(horizontal->maximum());
    vertical->setValue(vertical->maximum());
    QTest::qWait(300);
    out << "at end" << Qt::endl;
    return program->run();
}

// What the test saw of one showing, in device pixels.
struct Showing {
    // A window's outer rectangle on the screen; where the showing process put
    // a control in its window's client area. The window manager's frame
    // keeps its size at every density, so a client area lies a little higher
    // at ratio 2 than twice its 96-dpi place, but the outer rectangle is
    // twice the layout's.
    QHash<QString, QRect> rects;
    QHash<QString, QRect> clientAreas; // on the screen
    // The rectangles of the controls with a drawn edge as found on the
    // screen, in their window's client area.
    QHash<QString, QRect> measured;
    // The screen with each window in front.
    QHash<QString, QImage> screens;
    QList<int> scroll; // horizontal visible, distance, vertical visible, distance

    QRect clientAreaOf(const QString &control) const { return clientAreas.value(control.section(u'.', 0, 0)); }
    QRect onScreen(const QString &control) const { return rects.value(control).translated(clientAreaOf(control).topLeft()); }
    QImage screenOf(const QString &control) const { return screens.value(control.section(u'.', 0, 0)); }
};

// Reads the showing process's lines up to `last`; empty if it does not come.
QStringList readUntil(QProcess &process, const QString &last)
{
    QStringList lines;
    while (process.canReadLine() || process.waitForReadyRead(20000)) {
        while (process.canReadLine()) {
            lines.append(QString::fromUtf8(process.readLine()).trimmed());
            if (lines.back() == last)
                return lines;
        }
    }
    return {};
}

// Sets the X resources on the root window, as `xrdb` does; empty removes
// them. Programs read them when they connect.
void setResources(XClient &desktop, const QByteArray &resources)
{
    desktop.setText(desktop.root(), "RESOURCE_MANAGER", resources);
}

// The colour that most pixels of the area have.
QRgb commonest(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    return std::max_element(counts.cbegin(), counts.cend(), [](int a, int b) { return a < b; }).key();
}

// The bounding box of the text in a label's rectangle: every pixel that is
// not the background, relative to the label.
QRect inkBox(const QImage &screen, const QRect &label)
{
    const QRgb background = commonest(screen, label);
    QRect box;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            if (screen.pixel(x, y) != background)
                box |= QRect(x - label.left(), y - label.top(), 1, 1);
        }
    }
    return box;
}

// Of the places where a pixel differs from its right or lower neighbour,
// the share that lie inside one of the 2 x 2 blocks of device pixels that
// stand for one 96-dpi pixel. A picture drawn at 96 dpi and enlarged without
// smoothing changes only between blocks, so the share is 0; text drawn at
// the device resolution and a smoothly enlarged picture change as often
// inside blocks as between them, about half.
double changesInsideBlocks(const QImage &screen, const QRect &area)
{
    int changes = 0;
    int inside = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool insideBlockAcross = (x - area.left()) % 2 == 0;
            const bool insideBlockDown = (y - area.top()) % 2 == 0;
            if (x < area.right() && screen.pixel(x, y) != screen.pixel(x + 1, y)) {
                ++changes;
                inside += insideBlockAcross ? 1 : 0;
            }
            if (y < area.bottom() && screen.pixel(x, y) != screen.pixel(x, y + 1)) {
                ++changes;
                inside += insideBlockDown ? 1 : 0;
            }
        }
    }
    return changes ? double(inside) / changes : 0.0;
}

// The rectangle of a control whose edge is drawn, found on the screen near
// `near`: on each side, the outermost line within `margin` pixels of it and
// inside its window's client area along whose middle half nearly every pixel
// differs from the window's `face`. A neighbour's text that reaches into the
// margin fills too little of a line to count. Empty if a side has no such
// line.
QRect drawnEdges(const QImage &screen, QRgb face, const QRect &near, int margin, const QRect &clientArea)
{
    const auto drawn = [&](QPoint from, QPoint step, int count) {
        int differing = 0;
        for (int i = 0; i < count; ++i)
            differing += screen.pixel(from + i * step) != face ? 1 : 0;
        return differing * 10 >= count * 9;
    };
    const QPoint rowStart(near.left() + near.width() / 4, 0);
    const QPoint columnStart(0, near.top() + near.height() / 4);
    const auto columnDrawn = [&](int x) { return drawn(columnStart + QPoint(x, 0), {0, 1}, near.height() / 2); };
    const auto rowDrawn = [&](int y) { return drawn(rowStart + QPoint(0, y), {1, 0}, near.width() / 2); };
    int left = std::max(near.left() - margin, clientArea.left());
    while (left <= near.left() + margin && !columnDrawn(left))
        ++left;
    int right = std::min(near.right() + margin, clientArea.right());
    while (right >= near.right() - margin && !columnDrawn(right))
        --right;
    int top = std::max(near.top() - margin, clientArea.top());
    while (top <= near.top() + margin && !rowDrawn(top))
        ++top;
    int bottom = std::min(near.bottom() + margin, clientArea.bottom());
    while (bottom >= near.bottom() - margin && !rowDrawn(bottom))
        --bottom;
    if (left > near.left() + margin || right < near.right() - margin || top > near.top() + margin || bottom < near.bottom() - margin)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box around the pixels of the large display's green inside `area`.
QRect greenBox(const QImage &screen, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isDisplayGreen(screen.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool within(const QRect &actual, const QRect &expected, int tolerance)
{
    return std::abs(actual.left() - expected.left()) <= tolerance && std::abs(actual.top() - expected.top()) <= tolerance
        && std::abs(actual.width() - expected.width()) <= tolerance && std::abs(actual.height() - expected.height()) <= tolerance;
}

QRect doubled(const QRect &rect)
{
    return {rect.topLeft() * 2, rect.size() * 2};
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsAndControlsAreTwiceTheirSize_data();
    void windowsAndControlsAreTwiceTheirSize();
    void textIsTwiceAsLarge_data();
    void textIsTwiceAsLarge();
    void drawnAtTheDeviceResolution_data();
    void drawnAtTheDeviceResolution();
    void trainerScrollsByTwiceAsMuch_data();
    void trainerScrollsByTwiceAsMuch();

private:
    void show(const QString &density, const QStringList &environment, const QByteArray &resources);
    void addDensityRows();

    XClient m_desktop;
    QHash<QString, Showing> m_showings;
};

void HighDensityTest::initTestCase()
{
    QVERIFY(m_desktop.isConnected());
    show(QStringLiteral("96 dpi"), {}, {});
    show(QStringLiteral("QT_SCALE_FACTOR=2"), {QStringLiteral("QT_SCALE_FACTOR=2")}, {});
    show(QStringLiteral("Xft.dpi 192"), {}, "Xft.dpi:\t192\n");
}

// Starts the showing process at a density and records what it shows.
void HighDensityTest::show(const QString &density, const QStringList &environment, const QByteArray &resources)
{
    setResources(m_desktop, resources);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QString::fromLatin1(showingVariable), QStringLiteral("1"));
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(variables);
    process.start(QCoreApplication::applicationFilePath(), {});
    const QStringList report = readUntil(process, QStringLiteral("shown"));
    setResources(m_desktop, {});
    QVERIFY2(!report.isEmpty(), qPrintable(density + QStringLiteral(": the windows did not show")));

    // Windows are placed by the window manager, so their places are taken
    // from the X server; controls lie at the reported offsets in them.
    Showing &showing = m_showings[density];
    xcb_window_t trainer = XCB_WINDOW_NONE;
    for (const QString &line : report) {
        const QStringList fields = line.split(u' ');
        if (fields.front() == QStringLiteral("window")) {
            const auto window = xcb_window_t(fields.at(2).toULongLong());
            const QRect frame = m_desktop.frameGeometry(window);
            const std::vector<uint32_t> extents = m_desktop.cardinals(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
            QCOMPARE(extents.size(), size_t(4));
            showing.rects.insert(fields.at(1), frame);
            showing.clientAreas.insert(fields.at(1), frame.adjusted(int(extents[0]), int(extents[2]), -int(extents[1]), -int(extents[3])));
            if (fields.at(1) == QStringLiteral("trainer"))
                trainer = window;
        } else if (fields.front() == QStringLiteral("control")) {
            const QRect rect(fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt(), fields.at(5).toInt());
            showing.rects.insert(fields.at(1), rect);
        }
    }
    // The trainer comes to the front last: it is shrunk and scrolled below.
    for (const char *form : {"help", "about", "trainer"}) {
        process.write(QStringLiteral("front %1\n").arg(QString::fromLatin1(form)).toUtf8());
        QVERIFY2(!readUntil(process, QStringLiteral("in front")).isEmpty(), qPrintable(density + QStringLiteral(": cannot bring %1 to the front").arg(QString::fromLatin1(form))));
        showing.screens.insert(QString::fromLatin1(form), m_desktop.grab(m_desktop.frameGeometry(m_desktop.root())));
    }

    // The controls with a drawn edge, found on the screen near where the
    // showing process says it put them. The window's face is the colour of
    // its client area's top-left corner, which no control covers.
    for (const char *name : edgedControls) {
        const QString control = QString::fromLatin1(name);
        const QRect clientArea = showing.clientAreaOf(control);
        const QImage screen = showing.screenOf(control);
        const QRect near = showing.onScreen(control);
        const QRect found = drawnEdges(screen, screen.pixel(clientArea.topLeft()), near, 6, clientArea);
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("%1: no drawn edge of %2 on the screen near %3,%4").arg(density, control).arg(near.x()).arg(near.y())));
        showing.measured.insert(control, found.translated(-clientArea.topLeft()));
    }

    // How far the trainer's client area scrolls, shrunk to 300 x 120: the
    // large display's green box shows its top-left corner while the bars
    // are at their start and its bottom-right corner once they are at their
    // end; the box's own size is known from the window at full size.
    process.write("shrink\n");
    const QStringList scroll = readUntil(process, QStringLiteral("shrunk"));
    QVERIFY2(!scroll.isEmpty(), qPrintable(density + QStringLiteral(": no scroll bars reported")));
    const std::vector<uint32_t> extents = m_desktop.cardinals(trainer, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    QCOMPARE(extents.size(), size_t(4));
    const QRect trainerClient = m_desktop.frameGeometry(trainer).adjusted(int(extents[0]), int(extents[2]), -int(extents[1]), -int(extents[3]));
    const QRect atStart = greenBox(m_desktop.grab(m_desktop.frameGeometry(m_desktop.root())), trainerClient);
    process.write("end\n");
    QVERIFY2(!readUntil(process, QStringLiteral("at end")).isEmpty(), qPrintable(density + QStringLiteral(": the bars did not move to their end")));
    const QRect atEnd = greenBox(m_desktop.grab(m_desktop.frameGeometry(m_desktop.root())), trainerClient);
    const QRect display = showing.measured.value(QStringLiteral("trainer.largeDisplay"));
    QVERIFY2(!atStart.isEmpty() && !atEnd.isEmpty(), qPrintable(density + QStringLiteral(": the large display is not on the screen of the shrunk window")));
    const QStringList shown = scroll.front().split(u' ');
    showing.scroll = {shown.value(1).toInt(), atStart.left() + display.width() - 1 - atEnd.right(), shown.value(2).toInt(),
                      atStart.top() + display.height() - 1 - atEnd.bottom()};

    m_desktop.closeWindow(trainer);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

void HighDensityTest::addDensityRows()
{
    QTest::addColumn<QString>("density");
    QTest::newRow("QT_SCALE_FACTOR=2") << QStringLiteral("QT_SCALE_FACTOR=2");
    QTest::newRow("Xft.dpi 192") << QStringLiteral("Xft.dpi 192");
}

void HighDensityTest::windowsAndControlsAreTwiceTheirSize_data()
{
    addDensityRows();
}

void HighDensityTest::windowsAndControlsAreTwiceTheirSize()
{
    QFETCH(QString, density);
    // The windows' outer rectangles and the controls' measured ones.
    const auto compared = [](const Showing &showing) {
        QHash<QString, QRect> rects = showing.measured;
        for (const char *form : formNames)
            rects.insert(QString::fromLatin1(form), showing.rects.value(QString::fromLatin1(form)));
        return rects;
    };
    const QHash<QString, QRect> plain = compared(m_showings.value(QStringLiteral("96 dpi")));
    const QHash<QString, QRect> dense = compared(m_showings.value(density));
    QCOMPARE(plain.size(), qsizetype(formNames.size() + edgedControls.size()));
    QCOMPARE(dense.size(), plain.size());
    int largest = 0;
    for (auto it = plain.cbegin(); it != plain.cend(); ++it) {
        const QRect expected = doubled(it.value());
        const QRect actual = dense.value(it.key());
        QVERIFY2(within(actual, expected, 2), qPrintable(QStringLiteral("%1 covers %2,%3 %4x%5, not twice %6,%7 %8x%9")
                                                              .arg(it.key())
                                                              .arg(actual.x())
                                                              .arg(actual.y())
                                                              .arg(actual.width())
                                                              .arg(actual.height())
                                                              .arg(it.value().x())
                                                              .arg(it.value().y())
                                                              .arg(it.value().width())
                                                              .arg(it.value().height())));
        for (const int difference : {actual.left() - expected.left(), actual.top() - expected.top(), actual.width() - expected.width(),
                                     actual.height() - expected.height()})
            largest = std::max(largest, std::abs(difference));
    }
    qInfo() << density << ":" << plain.size() << "rectangles, largest difference from twice the 96-dpi rectangle" << largest << "px;"
            << "trainer window" << dense.value(QStringLiteral("trainer")) << "at 96 dpi" << plain.value(QStringLiteral("trainer"));
}

void HighDensityTest::textIsTwiceAsLarge_data()
{
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("label");

    for (const char *density : {"QT_SCALE_FACTOR=2", "Xft.dpi 192"}) {
        // The window font, the large display's font and the about window's
        // heading and link fonts.
        for (const char *label : {"trainer.phraseCaption", "trainer.phraseLimitNote", "trainer.largeDisplay", "about.authorHeading", "about.mailLink"})
            QTest::addRow("%s %s", density, label) << QString::fromLatin1(density) << QString::fromLatin1(label);
    }
}

void HighDensityTest::textIsTwiceAsLarge()
{
    QFETCH(QString, density);
    QFETCH(QString, label);
    const Showing &plain = m_showings.value(QStringLiteral("96 dpi"));
    const Showing &dense = m_showings.value(density);
    const QRect plainInk = inkBox(plain.screenOf(label), plain.onScreen(label));
    const QRect denseInk = inkBox(dense.screenOf(label), dense.onScreen(label));
    QVERIFY(!plainInk.isEmpty());
    qInfo() << label << "text at 96 dpi" << plainInk << "at ratio 2" << denseInk;
    QVERIFY2(within(denseInk, doubled(plainInk), 2), qPrintable(QStringLiteral("%1 x %2 is not twice %3 x %4")
                                                                    .arg(denseInk.width())
                                                                    .arg(denseInk.height())
                                                                    .arg(plainInk.width())
                                                                    .arg(plainInk.height())));
}

void HighDensityTest::drawnAtTheDeviceResolution_data()
{
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("control");

    for (const char *density : {"QT_SCALE_FACTOR=2", "Xft.dpi 192"}) {
        for (const char *control : {"trainer.phraseCaption", "trainer.largeDisplay", "about.authorHeading", "about.portrait"})
            QTest::addRow("%s %s", density, control) << QString::fromLatin1(density) << QString::fromLatin1(control);
    }
}

void HighDensityTest::drawnAtTheDeviceResolution()
{
    QFETCH(QString, density);
    QFETCH(QString, control);
    const Showing &dense = m_showings.value(density);
    const double share = changesInsideBlocks(dense.screenOf(control), dense.onScreen(control));
    qInfo() << control << "share of colour changes inside 2 x 2 blocks:" << share;
    QVERIFY2(share > 0.3, qPrintable(QStringLiteral("%1 looks enlarged from 96 dpi: only %2 of its colour changes lie inside 2 x 2 blocks").arg(control).arg(share)));
}

void HighDensityTest::trainerScrollsByTwiceAsMuch_data()
{
    addDensityRows();
}

void HighDensityTest::trainerScrollsByTwiceAsMuch()
{
    QFETCH(QString, density);
    const QList<int> plain = m_showings.value(QStringLiteral("96 dpi")).scroll;
    const QList<int> dense = m_showings.value(density).scroll;
    QCOMPARE(plain.size(), 4);
    QCOMPARE(dense.size(), 4);
    qInfo() << "scroll bars (horizontal shown, distance scrolled, vertical shown, distance scrolled) at 96 dpi" << plain << "at ratio 2" << dense;
    // The large display reaches past both edges of the shrunk window, which
    // scrolls both ways.
    QCOMPARE(plain[0], 1);
    QCOMPARE(plain[2], 1);
    QVERIFY(plain[1] > 0 && plain[3] > 0);
    QCOMPARE(dense[0], plain[0]);
    QCOMPARE(dense[2], plain[2]);
    QVERIFY(std::abs(dense[1] - 2 * plain[1]) <= 2);
    QVERIFY(std::abs(dense[3] - 2 * plain[3]) <= 2);
}

int main(int argc, char *argv[])
{
    QApplication toolkit(argc, argv);
    if (qEnvironmentVariableIsSet(showingVariable))
        return showWindowSet();
    HighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_density_test.moc"
