// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The window set at a device pixel ratio of 2, as on a 4K screen at 200 %
// scaling, against the same windows at 96 dpi. Everything compared is
// measured from outside, by this process as another X client, in device
// pixels:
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
//
// A Qt program takes its density when it starts (QT_SCALE_FACTOR when its
// application object is made, Xft.dpi from the X resources when it
// connects), so the windows are shown by a second process: the test starts
// itself again, with QT_SCALE_FACTOR=2, with Xft.dpi 192 in the X resources
// as a desktop sets it, or with neither. That process arranges its windows
// as its command line asks, prints one JSON object that says where it put
// them, and runs until the test closes its trainer window.

#include "tests/support/desktopsettled.h"
#include "tests/support/displaychecks.h"
#include "tests/support/programundertest.h"
#include "tests/support/xclient.h"

#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/controls/label.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <iostream>
#include <map>

using namespace testsupport;

namespace {

// Set in the environment of the process that shows the windows.
constexpr char showingVariable[] = "MAYATNITSA_HIGH_DENSITY_SHOWING";

// A density to show the windows at: QT_SCALE_FACTOR for the showing
// process, or X resources on the screen while it connects.
struct Density {
    QString name;
    QString scaleFactor;
    QByteArray resources;
};

const Density plainDensity{QStringLiteral("96 dpi"), {}, {}};
const std::array<Density, 2> denseDensities
    = {Density{QStringLiteral("QT_SCALE_FACTOR=2"), QStringLiteral("2"), {}}, Density{QStringLiteral("Xft.dpi 192"), {}, "Xft.dpi:\t192\n"}};

const Density &denseDensityNamed(const QString &name)
{
    return *std::find_if(denseDensities.begin(), denseDensities.end(), [&](const Density &density) { return density.name == name; });
}

const std::array<const char *, 3> formNames = {"trainer", "about", "help"};

// The controls whose edge is drawn, so that their rectangles can be found on
// the screen.
const std::array<const char *, 11> edgedControls
    = {"trainer.largeDisplay", "trainer.phraseField", "trainer.tempoField", "trainer.startStopButton", "trainer.aboutButton", "trainer.helpButton",
       "trainer.exitButton",   "about.portrait",      "about.okButton",     "help.helpText",           "help.okButton"};

// The window a control, named "form.control", lies in.
QString formOf(const QString &control)
{
    return control.section(u'.', 0, 0);
}

// How the showing process leaves its windows, which overlap: the form
// `inFront` in front of the other two, and the trainer window at its full
// size or, in front, shrunk to a client area of 300 x 120 with its scroll
// bars at their start or at their end.
struct Arrangement {
    enum class Trainer { FullSize, ShrunkScrolledToStart, ShrunkScrolledToEnd };

    QString inFront;
    Trainer trainer = Trainer::FullSize;

    QStringList arguments() const { return {inFront, QString::number(int(trainer))}; }
    static Arrangement fromArguments(const QStringList &arguments) { return {arguments.value(1), Trainer(arguments.value(2).toInt())}; }
};

Form *formNamed(const WindowSet &windows, const QString &name)
{
    const std::array<Form *, 3> forms = {windows.trainer, windows.about, windows.help};
    return forms.at(size_t(std::find(formNames.begin(), formNames.end(), name) - formNames.begin()));
}

// Shows a window in front of the others.
bool bringToFront(Form *form)
{
    form->showInFront();
    return QTest::qWaitForWindowExposed(form);
}

// Waits until the window manager has framed the window at its outer size
// and the program has answered, then has the window painted as it now lies
// and its picture handed to the server, so that a screenshot shows it.
bool settle(XClient &desktop, Form *form)
{
    if (!desktopSettled(desktop, xcb_window_t(form->winId())))
        return false;
    form->repaintNow();
    return true;
}

QJsonArray toJson(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect rectFromJson(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    return {array.at(0).toInt(), array.at(1).toInt(), array.at(2).toInt(), array.at(3).toInt()};
}

// The showing process. It shows the three windows, with the trainer's large
// display as a tick leaves it, arranges them as its command line says, and
// prints one line of JSON: for each window its X id and where, in device
// pixels, it put each control in the window's client area, which tells the
// test where on the screen to look for it; and which of the trainer's
// scroll bars it shows.
//   {"windows": {"trainer": {"id": 123, "controls": {"largeDisplay": [x, y, width, height], ...}}, ...},
//    "horizontalBarShown": false, "verticalBarShown": false}
// Then it runs until the trainer window is closed.
int showWindowSet()
{
    const Arrangement arrangement = Arrangement::fromArguments(QCoreApplication::arguments());
    ProgramUnderTest program;
    program.create();
    const WindowSet &windows = program.windows();
    XClient desktop;
    windows.trainer->largeDisplay->show();
    // The window asked for comes to the front last.
    QStringList behind = {QStringLiteral("help"), QStringLiteral("about"), QStringLiteral("trainer")};
    behind.removeOne(arrangement.inFront);
    for (const QString &name : behind) {
        if (!bringToFront(formNamed(windows, name)))
            return 1;
    }
    Form *inFront = formNamed(windows, arrangement.inFront);
    if (!bringToFront(inFront) || !settle(desktop, inFront))
        return 1;

    auto *scroller = windows.trainer->findChild<QScrollArea *>();
    QScrollBar *horizontal = scroller->horizontalScrollBar();
    QScrollBar *vertical = scroller->verticalScrollBar();
    if (arrangement.trainer != Arrangement::Trainer::FullSize) {
        windows.trainer->resize(300, 120);
        if (!settle(desktop, windows.trainer))
            return 1;
    }
    if (arrangement.trainer == Arrangement::Trainer::ShrunkScrolledToEnd) {
        horizontal->setValue(horizontal->maximum());
        vertical->setValue(vertical->maximum());
        windows.trainer->repaintNow();
    }

    QJsonObject windowsShown;
    for (const char *name : formNames) {
        Form *form = formNamed(windows, QString::fromLatin1(name));
        const qreal ratio = form->devicePixelRatio();
        QJsonObject controls;
        for (QWidget *control : form->clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            controls.insert(control->objectName(), toJson(QRect(control->mapTo(form, QPoint(0, 0)) * ratio, control->size() * ratio)));
        windowsShown.insert(QString::fromLatin1(name), QJsonObject{{QStringLiteral("id"), qint64(form->winId())}, {QStringLiteral("controls"), controls}});
    }
    const QJsonObject report{{QStringLiteral("windows"), windowsShown},
                             {QStringLiteral("horizontalBarShown"), horizontal->isVisible()},
                             {QStringLiteral("verticalBarShown"), vertical->isVisible()}};
    std::cout << QJsonDocument(report).toJson(QJsonDocument::Compact).toStdString() << std::endl;
    return program.application().run();
}

// Where the window manager put a window: its outer rectangle, frame
// included, and its client area, the outer rectangle less the frame the
// window manager says it drew (_NET_FRAME_EXTENTS); both empty if it has
// not said.
struct Placement {
    QRect outer;
    QRect clientArea;
};

Placement placementOf(XClient &desktop, xcb_window_t window)
{
    const std::vector<uint32_t> extents = desktop.cardinals(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (extents.size() != 4)
        return {};
    const QRect outer = desktop.frameGeometry(window);
    return {outer, outer.adjusted(int(extents[0]), int(extents[2]), -int(extents[1]), -int(extents[3]))};
}

// One of the showing process's windows, in device pixels.
struct ShownWindow {
    xcb_window_t id = XCB_WINDOW_NONE;
    // Where the process put each control in the client area, by name.
    QHash<QString, QRect> controls;
    // Where the window lies on the screen, from the X server. The window
    // manager's frame keeps its size at every density, so a client area lies
    // a little higher at ratio 2 than twice its 96-dpi place, but the outer
    // rectangle is twice the layout's.
    Placement placement;
};

// What the test saw of one showing process, in device pixels.
struct Showing {
    QHash<QString, ShownWindow> windows; // by form name
    bool horizontalBarShown = false; // the trainer's scroll bars
    bool verticalBarShown = false;
    QImage screen;

    QRect clientAreaOf(const QString &control) const { return windows.value(formOf(control)).placement.clientArea; }
    // Where a control, named "form.control", lies on the screen.
    QRect onScreen(const QString &control) const
    {
        return windows.value(formOf(control)).controls.value(control.section(u'.', 1)).translated(clientAreaOf(control).topLeft());
    }
};

// Reads the showing process's report, or returns an empty object if none
// comes.
QJsonObject readReport(QProcess &process)
{
    bool more = true;
    while (!process.canReadLine() && more)
        more = process.waitForReadyRead(20000);
    return QJsonDocument::fromJson(process.readLine()).object();
}

Showing showingFromReport(const QJsonObject &report)
{
    Showing showing;
    const QJsonObject windows = report.value(QStringLiteral("windows")).toObject();
    for (auto window = windows.begin(); window != windows.end(); ++window) {
        ShownWindow &shown = showing.windows[window.key()];
        const QJsonObject fields = window.value().toObject();
        shown.id = xcb_window_t(fields.value(QStringLiteral("id")).toInteger());
        const QJsonObject controls = fields.value(QStringLiteral("controls")).toObject();
        for (auto control = controls.begin(); control != controls.end(); ++control)
            shown.controls.insert(control.key(), rectFromJson(control.value()));
    }
    showing.horizontalBarShown = report.value(QStringLiteral("horizontalBarShown")).toBool();
    showing.verticalBarShown = report.value(QStringLiteral("verticalBarShown")).toBool();
    return showing;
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

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// How far the trainer's client area scrolls, shrunk to 300 x 120: which
// scroll bars it shows, and how far, in device pixels, the large display
// moves between the bars' start and their end.
struct TrainerScroll {
    bool horizontalBarShown = false;
    int horizontalDistance = 0;
    bool verticalBarShown = false;
    int verticalDistance = 0;
};

QDebug operator<<(QDebug debug, const TrainerScroll &scroll)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "horizontal bar " << (scroll.horizontalBarShown ? "shown" : "hidden") << ", scrolled " << scroll.horizontalDistance
                    << " px; vertical bar " << (scroll.verticalBarShown ? "shown" : "hidden") << ", scrolled " << scroll.verticalDistance << " px";
    return debug;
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
    void addDenseRows();
    // Shows the windows at `density` arranged as asked, in a process of its
    // own, and notes what the screen shows. A showing is the same for every
    // test that asks, so each density and arrangement is shown once.
    void show(const Density &density, const Arrangement &arrangement, const Showing *&seen);
    // The windows' outer rectangles and the rectangles of the controls with
    // a drawn edge, in their windows' client areas, each with its window in
    // front, by name.
    void measureSizes(const Density &density, QHash<QString, QRect> &sizes);
    // The rectangle of a control with a drawn edge, as found on the screen.
    void measureDrawnEdges(const Showing &showing, const QString &control, QRect &found);
    void measureTrainerScroll(const Density &density, TrainerScroll &scroll);

    XClient m_desktop;
    std::map<QString, Showing> m_showings; // by density and arrangement
};

void HighDensityTest::initTestCase()
{
    QVERIFY(m_desktop.isConnected());
}

void HighDensityTest::show(const Density &density, const Arrangement &arrangement, const Showing *&seen)
{
    const QStringList arguments = arrangement.arguments();
    const QString key = density.name + u' ' + arguments.join(u' ');
    if (const auto known = m_showings.find(key); known != m_showings.end()) {
        seen = &known->second;
        return;
    }

    setResources(m_desktop, density.resources);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(showingVariable), QStringLiteral("1"));
    if (!density.scaleFactor.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), density.scaleFactor);
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    const QJsonObject report = readReport(process);
    setResources(m_desktop, {});
    QVERIFY2(!report.isEmpty(), qPrintable(key + QStringLiteral(": the windows did not show")));

    // Windows are placed by the window manager, so their places are taken
    // from the X server; controls lie at the reported offsets in them.
    Showing showing = showingFromReport(report);
    QCOMPARE(showing.windows.size(), qsizetype(formNames.size()));
    for (ShownWindow &window : showing.windows) {
        window.placement = placementOf(m_desktop, window.id);
        QVERIFY2(!window.placement.clientArea.isEmpty(), qPrintable(density.name + QStringLiteral(": the window manager did not say how wide its frame is")));
    }
    showing.screen = m_desktop.grab(m_desktop.frameGeometry(m_desktop.root()));

    m_desktop.closeWindow(showing.windows.value(QStringLiteral("trainer")).id);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    seen = &m_showings.emplace(key, showing).first->second;
}

void HighDensityTest::measureDrawnEdges(const Showing &showing, const QString &control, QRect &found)
{
    // The window's face is the colour of its client area's top-left corner,
    // which no control covers.
    const QRect clientArea = showing.clientAreaOf(control);
    const QRect near = showing.onScreen(control);
    found = drawnEdges(showing.screen, showing.screen.pixel(clientArea.topLeft()), near, 6, clientArea);
    QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no drawn edge of %1 on the screen near %2,%3").arg(control).arg(near.x()).arg(near.y())));
    found.translate(-clientArea.topLeft());
}

void HighDensityTest::measureSizes(const Density &density, QHash<QString, QRect> &sizes)
{
    for (const char *form : formNames) {
        const Showing *showing = nullptr;
        show(density, {QString::fromLatin1(form)}, showing);
        if (QTest::currentTestFailed())
            return;
        sizes.insert(QString::fromLatin1(form), showing->windows.value(QString::fromLatin1(form)).placement.outer);
        for (const char *name : edgedControls) {
            const QString control = QString::fromLatin1(name);
            if (formOf(control) != QString::fromLatin1(form))
                continue;
            QRect found;
            measureDrawnEdges(*showing, control, found);
            if (QTest::currentTestFailed())
                return;
            sizes.insert(control, found);
        }
    }
}

void HighDensityTest::measureTrainerScroll(const Density &density, TrainerScroll &scroll)
{
    // The large display's green box shows its top-left corner while the bars
    // are at their start and its bottom-right corner once they are at their
    // end; the box's own size is measured on the window at full size.
    const Showing *fullSize = nullptr;
    const Showing *atStart = nullptr;
    const Showing *atEnd = nullptr;
    show(density, {QStringLiteral("trainer")}, fullSize);
    if (QTest::currentTestFailed())
        return;
    show(density, {QStringLiteral("trainer"), Arrangement::Trainer::ShrunkScrolledToStart}, atStart);
    if (QTest::currentTestFailed())
        return;
    show(density, {QStringLiteral("trainer"), Arrangement::Trainer::ShrunkScrolledToEnd}, atEnd);
    if (QTest::currentTestFailed())
        return;
    QRect display;
    measureDrawnEdges(*fullSize, QStringLiteral("trainer.largeDisplay"), display);
    if (QTest::currentTestFailed())
        return;
    const auto greenInClientArea = [](const Showing &showing) {
        const QRect clientArea = showing.windows.value(QStringLiteral("trainer")).placement.clientArea;
        return greenBox(showing.screen, clientArea).translated(-clientArea.topLeft());
    };
    const QRect greenAtStart = greenInClientArea(*atStart);
    const QRect greenAtEnd = greenInClientArea(*atEnd);
    QVERIFY2(!greenAtStart.isEmpty() && !greenAtEnd.isEmpty(),
             qPrintable(density.name + QStringLiteral(": the large display is not on the screen of the shrunk window")));
    scroll = {atStart->horizontalBarShown, greenAtStart.left() + display.width() - 1 - greenAtEnd.right(), atStart->verticalBarShown,
              greenAtStart.top() + display.height() - 1 - greenAtEnd.bottom()};
}

void HighDensityTest::addDenseRows()
{
    QTest::addColumn<QString>("density");
    for (const Density &density : denseDensities)
        QTest::newRow(qPrintable(density.name)) << density.name;
}

void HighDensityTest::windowsAndControlsAreTwiceTheirSize_data()
{
    addDenseRows();
}

void HighDensityTest::windowsAndControlsAreTwiceTheirSize()
{
    QFETCH(QString, density);
    QHash<QString, QRect> plain;
    QHash<QString, QRect> dense;
    measureSizes(plainDensity, plain);
    if (QTest::currentTestFailed())
        return;
    measureSizes(denseDensityNamed(density), dense);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(plain.size(), qsizetype(formNames.size() + edgedControls.size()));
    QCOMPARE(dense.size(), plain.size());
    int largest = 0;
    for (auto it = plain.cbegin(); it != plain.cend(); ++it) {
        const QRect expected = doubled(it.value());
        const QRect actual = dense.value(it.key());
        QVERIFY2(within(actual, expected, 2), qPrintable(QStringLiteral("%1 covers %2, not twice %3").arg(it.key(), describe(actual), describe(it.value()))));
        for (const int difference :
             {actual.left() - expected.left(), actual.top() - expected.top(), actual.width() - expected.width(), actual.height() - expected.height()})
            largest = std::max(largest, std::abs(difference));
    }
    qInfo() << density << ":" << plain.size() << "rectangles, largest difference from twice the 96-dpi rectangle" << largest << "px;"
            << "trainer window" << dense.value(QStringLiteral("trainer")) << "at 96 dpi" << plain.value(QStringLiteral("trainer"));
}

void HighDensityTest::textIsTwiceAsLarge_data()
{
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("label");

    for (const Density &density : denseDensities) {
        // The window font, the large display's font and the about window's
        // heading and link fonts.
        for (const char *label : {"trainer.phraseCaption", "trainer.phraseLimitNote", "trainer.largeDisplay", "about.authorHeading", "about.mailLink"})
            QTest::addRow("%s %s", qPrintable(density.name), label) << density.name << QString::fromLatin1(label);
    }
}

void HighDensityTest::textIsTwiceAsLarge()
{
    QFETCH(QString, density);
    QFETCH(QString, label);
    const Showing *plain = nullptr;
    const Showing *dense = nullptr;
    show(plainDensity, {formOf(label)}, plain);
    if (QTest::currentTestFailed())
        return;
    show(denseDensityNamed(density), {formOf(label)}, dense);
    if (QTest::currentTestFailed())
        return;
    const QRect plainInk = inkBox(plain->screen, plain->onScreen(label));
    const QRect denseInk = inkBox(dense->screen, dense->onScreen(label));
    QVERIFY(!plainInk.isEmpty());
    qInfo() << label << "text at 96 dpi" << plainInk << "at ratio 2" << denseInk;
    QVERIFY2(
        within(denseInk, doubled(plainInk), 2),
        qPrintable(QStringLiteral("%1 x %2 is not twice %3 x %4").arg(denseInk.width()).arg(denseInk.height()).arg(plainInk.width()).arg(plainInk.height())));
}

void HighDensityTest::drawnAtTheDeviceResolution_data()
{
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("control");

    for (const Density &density : denseDensities) {
        for (const char *control : {"trainer.phraseCaption", "trainer.largeDisplay", "about.authorHeading", "about.portrait"})
            QTest::addRow("%s %s", qPrintable(density.name), control) << density.name << QString::fromLatin1(control);
    }
}

void HighDensityTest::drawnAtTheDeviceResolution()
{
    QFETCH(QString, density);
    QFETCH(QString, control);
    const Showing *dense = nullptr;
    show(denseDensityNamed(density), {formOf(control)}, dense);
    if (QTest::currentTestFailed())
        return;
    const double share = changesInsideBlocks(dense->screen, dense->onScreen(control));
    qInfo() << control << "share of colour changes inside 2 x 2 blocks:" << share;
    QVERIFY2(share > 0.3,
             qPrintable(QStringLiteral("%1 looks enlarged from 96 dpi: only %2 of its colour changes lie inside 2 x 2 blocks").arg(control).arg(share)));
}

void HighDensityTest::trainerScrollsByTwiceAsMuch_data()
{
    addDenseRows();
}

void HighDensityTest::trainerScrollsByTwiceAsMuch()
{
    QFETCH(QString, density);
    TrainerScroll plain;
    TrainerScroll dense;
    measureTrainerScroll(plainDensity, plain);
    if (QTest::currentTestFailed())
        return;
    measureTrainerScroll(denseDensityNamed(density), dense);
    if (QTest::currentTestFailed())
        return;
    qInfo() << "scroll at 96 dpi:" << plain << "at ratio 2:" << dense;
    // The large display reaches past both edges of the shrunk window, which
    // scrolls both ways.
    QVERIFY(plain.horizontalBarShown);
    QVERIFY(plain.verticalBarShown);
    QVERIFY(plain.horizontalDistance > 0 && plain.verticalDistance > 0);
    QCOMPARE(dense.horizontalBarShown, plain.horizontalBarShown);
    QCOMPARE(dense.verticalBarShown, plain.verticalBarShown);
    QVERIFY(std::abs(dense.horizontalDistance - 2 * plain.horizontalDistance) <= 2);
    QVERIFY(std::abs(dense.verticalDistance - 2 * plain.verticalDistance) <= 2);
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
