// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// GUI tests of the window set on a desktop with a window manager: the
// program's start-up and end, the windows' outer geometry, the show and close
// rules, the task bar and minimising, scrolling of the client area, and the
// error box that catches what a handler throws.

#include "tests/support/desktopsettled.h"
#include "tests/support/eventloop.h"
#include "tests/support/messagebox.h"
#include "tests/support/programprocess.h"
#include "tests/support/programundertest.h"
#include "tests/support/widgetlog.h"
#include "tests/support/windowguards.h"
#include "tests/support/xclient.h"

#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/desktop/motionpreference.h"

#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include <array>
#include <csignal>
#include <stdexcept>
#include <utility>

using namespace testsupport;

namespace {

Form *windowNumber(const WindowSet &windows, int number)
{
    const std::array<Form *, 3> forms = {windows.trainer, windows.about, windows.help};
    return forms.at(size_t(number - 1));
}

// How a user closes the trainer window.
enum class Closing { ExitButton, TitleBar, TitleBarWithOthersShown };

// The process of the window manager, which owns the window it names as its
// check window; the X server says which process a local client is. 0 if it
// cannot tell.
pid_t windowManagerProcess(XClient &desktop)
{
    const std::vector<uint32_t> check = desktop.cardinals(desktop.root(), "_NET_SUPPORTING_WM_CHECK");
    return check.empty() ? 0 : desktop.localClientProcessOf(check.front());
}

} // namespace

class WindowSetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void programStartsWithTheTrainerAndEndsWithIt_data();
    void programStartsWithTheTrainerAndEndsWithIt();
    void windowsAreCreatedOnceInOrder();
    void motionSettingsAreAskedAfterTheFirstPicture();
    void runShowsTheTrainerAloneAndEndsWhenItCloses_data();
    void runShowsTheTrainerAloneAndEndsWhenItCloses();
    void outerGeometryIsTheLayouts_data();
    void outerGeometryIsTheLayouts();
    void othersShowInFrontAndCloseToHidden_data();
    void othersShowInFrontAndCloseToHidden();
    void othersStayOffTheTaskbar();
    void minimisingTheTrainerTakesTheOthersAlong();
    void showingRestoresAMinimisedWindow_data();
    void showingRestoresAMinimisedWindow();
    void restoringActivatesTheWindowLeft_data();
    void restoringActivatesTheWindowLeft();
    void scrollBarsFollowVisibleControls();
    void handlerErrorsShowInTheBoxAndTheLoopGoesOn_data();
    void handlerErrorsShowInTheBoxAndTheLoopGoesOn();

private:
    // Runs the program's event loop with `whileRunning` as its first event;
    // ends it after a time-out in case nothing else does.
    int runProgram(const std::function<void()> &whileRunning);

    ProgramUnderTest m_program;
    bool m_timedOut = false;
};

void WindowSetTest::init()
{
    m_program.create();
    m_timedOut = false;
}

void WindowSetTest::cleanup()
{
    m_program.end();
}

int WindowSetTest::runProgram(const std::function<void()> &whileRunning)
{
    QTimer::singleShot(0, whileRunning);
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        QCoreApplication::quit();
    });
    safety.start(20000);
    return m_program.application().run();
}

void WindowSetTest::programStartsWithTheTrainerAndEndsWithIt_data()
{
    QTest::addColumn<bool>("windowManagerLate");
    QTest::addColumn<int>("corrections");

    // A window manager that answers at once tells the program its frame
    // before the window is mapped, so the window is at its outer size from
    // its first frame. One that answers only once the window is mapped lets
    // the program learn the frame from the framed window: it may correct its
    // size once, and must then be right.
    QTest::newRow("window manager answers at once") << false << 0;
    QTest::newRow("window manager answers late") << true << 1;
}

void WindowSetTest::programStartsWithTheTrainerAndEndsWithIt()
{
    QFETCH(bool, windowManagerLate);
    QFETCH(int, corrections);

    XClient desktop;
    QVERIFY(desktop.isConnected());
    desktop.watchDesktop();
    // A stopped window manager answers nothing until it goes on.
    pid_t stoppedWindowManager = 0;
    const auto resumeWindowManager = qScopeGuard([&stoppedWindowManager] {
        if (stoppedWindowManager)
            ::kill(stoppedWindowManager, SIGCONT);
    });
    if (windowManagerLate) {
        stoppedWindowManager = windowManagerProcess(desktop);
        QVERIFY2(stoppedWindowManager > 0, "the X server does not say which process the window manager is");
        QCOMPARE(::kill(stoppedWindowManager, SIGSTOP), 0);
    }
    ProgramProcess program(QStringLiteral(MAYATNITSA_PROGRAM));
    QVERIFY(program.launch());
    const auto pid = uint32_t(program.processId());
    if (windowManagerLate) {
        // The program answers from its event loop, which it enters once it
        // has asked for its window to be shown and given up waiting for the
        // frame.
        xcb_window_t made = XCB_WINDOW_NONE;
        const auto windowMade = [&] {
            const std::vector<xcb_window_t> topLevels = desktop.children(desktop.root());
            const auto mine = std::find_if(topLevels.begin(), topLevels.end(), [&](xcb_window_t window) {
                const std::vector<uint32_t> owner = desktop.cardinals(window, "_NET_WM_PID");
                return !owner.empty() && owner.front() == pid;
            });
            made = mine == topLevels.end() ? xcb_window_t(XCB_WINDOW_NONE) : *mine;
            return made != XCB_WINDOW_NONE;
        };
        QTRY_VERIFY_WITH_TIMEOUT(windowMade(), 10000);
        QVERIFY2(programCaughtUp(desktop, made), "the program did not answer a ping");
        QCOMPARE(::kill(std::exchange(stoppedWindowManager, 0), SIGCONT), 0);
    }

    std::vector<xcb_window_t> windows;
    const auto findWindows = [&] {
        windows.clear();
        for (const uint32_t window : desktop.cardinals(desktop.root(), "_NET_CLIENT_LIST")) {
            const std::vector<uint32_t> owner = desktop.cardinals(window, "_NET_WM_PID");
            if (!owner.empty() && owner.front() == pid)
                windows.push_back(window);
        }
        return !windows.empty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(findWindows(), 10000);
    QVERIFY(desktopSettled(desktop, windows.front()));
    findWindows();

    // Only the trainer window is on the desktop, at its layout's place, and
    // the desktop files it under the program's title.
    QCOMPARE(windows.size(), size_t(1));
    const xcb_window_t trainer = windows.front();
    QCOMPARE(QString::fromUtf8(desktop.property(trainer, "_NET_WM_NAME")), QStringLiteral("Маятница"));
    // WM_CLASS holds the instance name, the program's file name, and the
    // class, its title, each ended by a zero byte.
    QCOMPARE(desktop.property(trainer, "WM_CLASS"), QByteArray("mayatnitsa\0Mayatnitsa\0", 22));
    QVERIFY(!desktop.atomNames(trainer, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
    QTRY_COMPARE(desktop.frameGeometry(trainer), QRect(25, 112, 600, 220));
    qInfo() << "frame geometry of the trainer window of the program:" << desktop.frameGeometry(trainer);

    // As the desktop saw it from the first map on: at most the row's number
    // of sizes other than the layout's, and the layout's size last, with no
    // jump after it.
    QVERIFY(desktopSettled(desktop, trainer));
    const QList<QSize> sizes = desktop.frameSizesSinceMapped(trainer);
    qInfo() << "outer sizes of the trainer window since it was mapped:" << sizes;
    QVERIFY(!sizes.empty());
    QVERIFY2(int(sizes.size()) <= corrections + 1, "the window changed its size more often than the row allows");
    QCOMPARE(sizes.back(), QSize(600, 220));

    desktop.closeWindow(trainer);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void WindowSetTest::motionSettingsAreAskedAfterTheFirstPicture()
{
    TrainerWindow *trainer = m_program.trainer();
    const auto asked = [trainer] { return trainer->findChild<MotionPreference *>() != nullptr; };
    QVERIFY(!asked());
    WidgetLog log;
    log.watch(trainer->startStopButton);
    bool paintedBeforeAsking = false;
    log.onEntry = [&](const WidgetLog::Entry &entry) { paintedBeforeAsking = paintedBeforeAsking || (entry.type == QEvent::Paint && !asked()); };
    trainer->show();
    QTRY_VERIFY(asked());
    QVERIFY(paintedBeforeAsking);
}

void WindowSetTest::windowsAreCreatedOnceInOrder()
{
    QVERIFY(m_program.trainer() && m_program.about() && m_program.help());
    QCOMPARE(m_program.application().mainForm(), m_program.trainer());
    QVERIFY(!m_program.trainer()->isVisible() && !m_program.about()->isVisible() && !m_program.help()->isVisible());

    // The application object owns the windows and destroys them newest
    // first, which shows the order they were created in.
    std::vector<QObject *> destroyed;
    const std::vector<QObject *> created = {m_program.trainer(), m_program.about(), m_program.help()};
    const WindowGuards guards(m_program.windows());
    for (QObject *form : created)
        connect(form, &QObject::destroyed, this, [&destroyed](QObject *gone) { destroyed.push_back(gone); });
    m_program.application().destroyForms();
    QVERIFY(std::equal(destroyed.begin(), destroyed.end(), created.rbegin(), created.rend()));
    QVERIFY(guards.allDestroyed());
}

void WindowSetTest::runShowsTheTrainerAloneAndEndsWhenItCloses_data()
{
    QTest::addColumn<Closing>("closing");

    QTest::newRow("Выход") << Closing::ExitButton;
    QTest::newRow("title-bar close") << Closing::TitleBar;
    QTest::newRow("title-bar close with the others shown") << Closing::TitleBarWithOthersShown;
}

void WindowSetTest::runShowsTheTrainerAloneAndEndsWhenItCloses()
{
    QFETCH(Closing, closing);

    bool active = false;
    bool othersHidden = false;
    bool focusOnStart = false;
    bool othersShown = true;
    const WindowGuards guards(m_program.windows());
    const int exitCode = runProgram([&] {
        active = QTest::qWaitForWindowActive(m_program.trainer());
        othersHidden = !m_program.about()->isVisible() && !m_program.help()->isVisible();
        focusOnStart = QApplication::focusWidget() == m_program.trainer()->startStopButton;
        if (closing == Closing::TitleBarWithOthersShown) {
            QTest::mouseClick(m_program.trainer()->aboutButton, Qt::LeftButton);
            QTest::mouseClick(m_program.trainer()->helpButton, Qt::LeftButton);
            othersShown = QTest::qWaitForWindowExposed(m_program.about()) && QTest::qWaitForWindowExposed(m_program.help());
        }
        if (closing == Closing::ExitButton)
            QTest::mouseClick(m_program.trainer()->exitButton, Qt::LeftButton);
        else
            XClient().closeWindow(xcb_window_t(m_program.trainer()->winId()));
    });

    QVERIFY(!m_timedOut);
    QCOMPARE(exitCode, 0);
    QVERIFY(active);
    QVERIFY(othersHidden);
    QVERIFY(othersShown);
    QVERIFY(focusOnStart);
    QVERIFY(guards.allDestroyed());
}

void WindowSetTest::outerGeometryIsTheLayouts_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QRect>("outer");

    QTest::newRow("trainer") << 1 << QRect(25, 112, 600, 220);
    QTest::newRow("about") << 2 << QRect(114, 103, 492, 329);
    QTest::newRow("help") << 3 << QRect(192, 107, 226, 300);
}

void WindowSetTest::outerGeometryIsTheLayouts()
{
    QFETCH(int, window);
    QFETCH(QRect, outer);

    XClient desktop;
    desktop.watchDesktop();
    QVERIFY(m_program.showTrainer());
    Form *form = windowNumber(m_program.windows(), window);
    form->showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_COMPARE(form->frameGeometry(), outer);
    QCOMPARE(desktop.frameGeometry(xcb_window_t(form->winId())), outer);
    // The window was at its outer size from the moment it was mapped, and
    // has not moved off it since.
    QVERIFY(desktopSettled(desktop, xcb_window_t(form->winId())));
    QCOMPARE(desktop.frameSizesSinceMapped(xcb_window_t(form->winId())), QList<QSize>{outer.size()});
    if (window == 1)
        qInfo() << "trainer window: frame" << form->frameGeometry() << "client" << form->geometry();
}

void WindowSetTest::othersShowInFrontAndCloseToHidden_data()
{
    QTest::addColumn<int>("window");

    QTest::newRow("about, by О программе") << 2;
    QTest::newRow("help, by Справка") << 3;
}

void WindowSetTest::othersShowInFrontAndCloseToHidden()
{
    QFETCH(int, window);
    QVERIFY(m_program.showTrainer());
    const QPointer<Form> form = windowNumber(m_program.windows(), window);
    Button *button = window == 2 ? m_program.trainer()->aboutButton : m_program.trainer()->helpButton;
    XClient desktop;
    const auto stackedAboveTrainer = [&] {
        const std::vector<uint32_t> stack = desktop.cardinals(desktop.root(), "_NET_CLIENT_LIST_STACKING");
        const auto above = std::find(stack.begin(), stack.end(), uint32_t(form->winId()));
        const auto trainer = std::find(stack.begin(), stack.end(), uint32_t(m_program.trainer()->winId()));
        return above != stack.end() && trainer != stack.end() && above > trainer;
    };

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(stackedAboveTrainer());
    const QRect shownAt = form->frameGeometry();

    // Modeless: the trainer still takes input while the other is shown.
    QVERIFY(!QApplication::activeModalWidget());
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Финиш"));
    QTest::mouseClick(m_program.trainer()->startStopButton, Qt::LeftButton);

    // The title-bar close button hides the window and nothing more.
    desktop.closeWindow(xcb_window_t(form->winId()));
    QTRY_VERIFY(!form->isVisible());
    QVERIFY2(form, "closing destroyed the window");
    QVERIFY(m_program.trainer()->isVisible());

    // Shown again, it is the same window, in the same place, in front.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_COMPARE(form->frameGeometry(), shownAt);
    QTRY_VERIFY(stackedAboveTrainer());

    // Showing a window that is already shown brings it to the front.
    m_program.trainer()->activateWindow();
    m_program.trainer()->raise();
    QVERIFY(QTest::qWaitForWindowActive(m_program.trainer()));
    QTRY_VERIFY(!stackedAboveTrainer());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(stackedAboveTrainer());
}

void WindowSetTest::othersStayOffTheTaskbar()
{
    QVERIFY(m_program.showTrainer());
    XClient desktop;
    const auto offTaskbar
        = [&](QWidget *form) { return desktop.atomNames(xcb_window_t(form->winId()), "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"); };
    for (Form *form : {static_cast<Form *>(m_program.about()), static_cast<Form *>(m_program.help())}) {
        // The window manager drops the state when a window is hidden, so
        // every showing must carry it again.
        for (int showing = 0; showing < 2; ++showing) {
            form->showInFront();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QTRY_VERIFY(offTaskbar(form));
            form->close();
            QTRY_VERIFY(!form->isVisible());
        }
    }
    QVERIFY(!offTaskbar(m_program.trainer()));
}

void WindowSetTest::minimisingTheTrainerTakesTheOthersAlong()
{
    QVERIFY(m_program.showTrainer());
    QTest::mouseClick(m_program.trainer()->aboutButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(m_program.about()));
    XClient desktop;

    desktop.minimise(xcb_window_t(m_program.trainer()->winId()));
    QTRY_VERIFY(m_program.trainer()->isMinimized());
    QTRY_VERIFY(!m_program.about()->isVisible());
    QVERIFY(!m_program.help()->isVisible());

    desktop.activate(xcb_window_t(m_program.trainer()->winId()));
    QTRY_VERIFY(!m_program.trainer()->isMinimized());
    QTRY_VERIFY(m_program.about()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_program.about()));
    QVERIFY(!m_program.help()->isVisible());
    QTRY_VERIFY(desktop.atomNames(xcb_window_t(m_program.about()->winId()), "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
}

void WindowSetTest::showingRestoresAMinimisedWindow_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("about") << 2;
    QTest::newRow("help") << 3;
}

void WindowSetTest::showingRestoresAMinimisedWindow()
{
    QFETCH(int, number);
    QVERIFY(m_program.showTrainer());
    Form *const form = windowNumber(m_program.windows(), number);
    Button *const shows = number == 2 ? m_program.trainer()->aboutButton : m_program.trainer()->helpButton;
    QTest::mouseClick(shows, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_COMPARE(QApplication::activeWindow(), form);
    XClient desktop;

    // Minimised by its own title-bar button, the window has no task-bar
    // entry to come back by: the trainer's button brings it back.
    desktop.minimise(xcb_window_t(form->winId()));
    QTRY_VERIFY(form->isMinimized());
    m_program.trainer()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_program.trainer());
    QTest::mouseClick(shows, Qt::LeftButton);
    QTRY_VERIFY(!form->isMinimized());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_COMPARE(QApplication::activeWindow(), form);
    QVERIFY(!m_program.trainer()->isMinimized());
}

void WindowSetTest::restoringActivatesTheWindowLeft_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("trainer") << 1;
    QTest::newRow("about") << 2;
    QTest::newRow("help") << 3;
}

void WindowSetTest::restoringActivatesTheWindowLeft()
{
    QFETCH(int, number);
    QVERIFY(m_program.showTrainer());
    for (Button *shows : {m_program.trainer()->aboutButton, m_program.trainer()->helpButton})
        QTest::mouseClick(shows, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(m_program.about()));
    QVERIFY(QTest::qWaitForWindowExposed(m_program.help()));
    Form *const left = windowNumber(m_program.windows(), number);
    XClient desktop;
    desktop.activate(xcb_window_t(left->winId()));
    QTRY_COMPARE(QApplication::activeWindow(), left);
    QWidget *const focused = QApplication::focusWidget();
    QVERIFY(focused && focused->window() == left);

    desktop.minimise(xcb_window_t(m_program.trainer()->winId()));
    QTRY_VERIFY(!m_program.about()->isVisible() && !m_program.help()->isVisible());
    desktop.activate(xcb_window_t(m_program.trainer()->winId()));
    QTRY_VERIFY(!m_program.trainer()->isMinimized());
    QVERIFY(QTest::qWaitForWindowExposed(m_program.about()));
    QVERIFY(QTest::qWaitForWindowExposed(m_program.help()));

    // Whichever window comes back last, the one the user left is active
    // again once all are back, and stays so, with its focused control.
    QTRY_COMPARE(QApplication::activeWindow(), left);
    QVERIFY(desktopSettled(desktop, xcb_window_t(left->winId())));
    QCOMPARE(QApplication::activeWindow(), left);
    QCOMPARE(QApplication::focusWidget(), focused);
}

void WindowSetTest::scrollBarsFollowVisibleControls()
{
    QVERIFY(m_program.showTrainer());
    const QScrollArea *scroller = m_program.trainer()->findChild<QScrollArea *>();
    const QScrollBar *across = scroller->horizontalScrollBar();
    const QScrollBar *down = scroller->verticalScrollBar();
    const QSize designed = m_program.trainer()->size();
    qInfo("client area %dx%d; the hidden large display reaches %d pixels across", designed.width(), designed.height(),
          m_program.trainer()->largeDisplay->geometry().right() + 1);
    QVERIFY(!across->isVisible() && !down->isVisible());

    // Narrower than the last button: the bar across comes, and goes again.
    m_program.trainer()->resize(300, designed.height());
    QTRY_VERIFY(across->isVisible());
    QVERIFY(!down->isVisible());
    m_program.trainer()->resize(designed);
    QTRY_VERIFY(!across->isVisible());

    // Lower than the large display, which is hidden: no bar until it shows.
    // The bars are settled once the window has been painted at its new
    // height, which comes after the queued calls that show or hide them.
    WidgetLog painted;
    painted.watch(m_program.trainer());
    for (QWidget *widget : m_program.trainer()->findChildren<QWidget *>())
        painted.watch(widget);
    bool paintedLow = false;
    painted.onEntry = [&](const WidgetLog::Entry &entry) { paintedLow = paintedLow || (entry.type == QEvent::Paint && m_program.trainer()->height() == 120); };
    m_program.trainer()->resize(designed.width(), 120);
    QTRY_VERIFY(paintedLow);
    QVERIFY(!down->isVisible());
    m_program.trainer()->largeDisplay->show();
    QTRY_VERIFY(down->isVisible());
    m_program.trainer()->largeDisplay->hide();
    QTRY_VERIFY(!down->isVisible());
}

void WindowSetTest::handlerErrorsShowInTheBoxAndTheLoopGoesOn_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // clang-format off
    QTest::newRow("ends in a letter") << "Disk not ready" << "Disk not ready.";
    QTest::newRow("ends in a digit") << "Error 5" << "Error 5.";
    QTest::newRow("ends in a full stop") << "Stopped." << "Stopped.";
    QTest::newRow("ends in an exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("ends in a parenthesis") << "Failed (busy)" << "Failed (busy)";
    QTest::newRow("Cyrillic") << "Ошибка" << "Ошибка.";
    // clang-format on
}

void WindowSetTest::handlerErrorsShowInTheBoxAndTheLoopGoesOn()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    MessageBoxSeen box;
    bool wentOn = false;
    const int exitCode = runProgram([&] {
        answerNextMessageBox(&box);
        Application::instance()->invokeHandler([&] { throw std::runtime_error(message.toStdString()); });
        QTimer::singleShot(0, [&] {
            wentOn = true;
            m_program.trainer()->close();
        });
    });

    QVERIFY(!m_timedOut);
    QCOMPARE(exitCode, 0);
    QVERIFY(box.shown);
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The application's title: the file name of the program running, here
    // this test, with only its first letter in capitals.
    QCOMPARE(box.title, QStringLiteral("Window_set_test"));
    QVERIFY(box.applicationModal);
    QVERIFY(wentOn);
}

QTEST_MAIN(WindowSetTest)
#include "window_set_test.moc"
