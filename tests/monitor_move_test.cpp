// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// A window moved between two monitors of different density on X11 keeps its
// size in logical pixels: on the monitor at 2× it covers twice as many
// device pixels and shows its whole layout, without scroll bars; back on the
// 1× monitor it is its old size again. Run by two_monitors.sh, which gives
// the X server a monitor at 96 dpi on the left and one at 192 dpi on the
// right, with Qt told the factors through QT_SCREEN_SCALE_FACTORS or
// QT_USE_PHYSICAL_DPI. The window is moved by the window manager, as a user
// drags it. Qt 6.4 leaves the X window at its old device size; a plain
// QLabel shows that fault of Qt's, which the program's windows make up for.

#include "tests/support/desktopsettled.h"
#include "tests/support/eventloop.h"
#include "tests/support/programundertest.h"
#include "tests/support/xclient.h"

#include "platform/forms/autoscrollarea.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace testsupport;

namespace {

// Where the two monitors are, as two_monitors.sh makes them.
QScreen *screenAt(qreal devicePixelRatio)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == devicePixelRatio)
            return screen;
    }
    return nullptr;
}

// Has the window manager move the window's frame to `topLeft`, in the X
// server's (device) pixels, as a drag by its title bar does.
bool moveFrameTo(QWidget *window, QPoint topLeft)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("windowmove"), QString::number(window->winId()), QString::number(topLeft.x()), QString::number(topLeft.y())})
        == 0;
}

// The size of the window's client area in the X server's pixels.
QSize deviceSize(XClient &desktop, QWidget *window)
{
    std::vector<uint32_t> extents = desktop.cardinals(xcb_window_t(window->winId()), "_NET_FRAME_EXTENTS");
    extents.resize(4);
    const QSize frame = desktop.frameGeometry(xcb_window_t(window->winId())).size();
    return frame - QSize(int(extents[0] + extents[1]), int(extents[2] + extents[3]));
}

// Moves the window onto the monitor at `devicePixelRatio`, near its top-left
// corner, and waits until Qt has the window there and the program and the
// window manager have had their say.
bool moveOnto(XClient &desktop, QWidget *window, qreal devicePixelRatio)
{
    QScreen *target = screenAt(devicePixelRatio);
    if (!target)
        return false;
    // Qt keeps each screen's corner where the X server has it, in device
    // pixels, and scales only its size.
    if (!moveFrameTo(window, target->geometry().topLeft() + QPoint(40, 40)))
        return false;
    if (!runEventLoopUntil([&] { return window->screen() == target; }, 10000))
        return false;
    // Whatever the window does about its size, it asks of the window manager
    // as it handles the move, and the window manager answers in turn.
    return desktopSettled(desktop, xcb_window_t(window->winId()));
}

} // namespace

class MonitorMoveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formKeepsItsLogicalSize_data();
    void formKeepsItsLogicalSize();
    void qtLabelKeepsItsDeviceSize();

private:
    XClient m_desktop;
};

void MonitorMoveTest::initTestCase()
{
    QVERIFY(m_desktop.isConnected());
    QVERIFY2(screenAt(1.0) && screenAt(2.0), "run the test with two_monitors.sh: it needs a monitor at 1× and one at 2×");
}

void MonitorMoveTest::formKeepsItsLogicalSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("trainer") << QStringLiteral("trainer");
    QTest::newRow("about") << QStringLiteral("about");
    QTest::newRow("help") << QStringLiteral("help");
}

void MonitorMoveTest::formKeepsItsLogicalSize()
{
    QFETCH(QString, window);

    ProgramUnderTest program;
    QVERIFY(program.start());
    const auto end = qScopeGuard([&] { program.end(); });
    Form *form = window == QLatin1String("trainer") ? static_cast<Form *>(program.trainer())
        : window == QLatin1String("about")          ? static_cast<Form *>(program.about())
                                                    : static_cast<Form *>(program.help());
    form->showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(moveOnto(m_desktop, form, 1.0));
    const QSize logicalSize = form->size();
    QCOMPARE(deviceSize(m_desktop, form), logicalSize);

    // On the dense monitor and back: the same logical size each time, twice
    // the device pixels there, and the whole layout in view.
    for (const qreal ratio : {2.0, 1.0, 2.0}) {
        QVERIFY(moveOnto(m_desktop, form, ratio));
        QCOMPARE(form->devicePixelRatio(), ratio);
        QCOMPARE(form->size(), logicalSize);
        QCOMPARE(deviceSize(m_desktop, form), logicalSize * ratio);
        const auto *scroller = form->findChild<AutoScrollArea *>();
        QVERIFY(scroller);
        QVERIFY2(!scroller->horizontalScrollBar()->isVisible() && !scroller->verticalScrollBar()->isVisible(), "the layout no longer fits the window");
    }
}

void MonitorMoveTest::qtLabelKeepsItsDeviceSize()
{
    QLabel label(QStringLiteral("Маятница"));
    label.resize(300, 100);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QVERIFY(moveOnto(m_desktop, &label, 1.0));
    QCOMPARE(label.size(), QSize(300, 100));
    QVERIFY(moveOnto(m_desktop, &label, 2.0));
    // FIXME: drop Form::keepSizeOnNewScreen() once this passes.
    QEXPECT_FAIL("", "Qt 6.4's X11 plugin keeps the window's device size on a screen of another density", Continue);
    QCOMPARE(label.size(), QSize(300, 100));
}

QTEST_MAIN(MonitorMoveTest)
#include "monitor_move_test.moc"
