// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// On a Wayland compositor that draws the windows' frames itself (KWin, sway;
// see kwin_session.sh and wayland_session.sh --sway), the program maps no
// OpenGL driver while its windows are shown and the exercise runs: no Mesa,
// no LLVM, no Qt EGL integration, only the dispatch libraries that Qt's GUI
// library links on every platform. Qt 6.4 loads its EGL client-buffer
// integration, and Mesa with it, only to learn whether it could draw a
// title bar, which such a compositor draws instead. Nothing may warn about
// it either: the way the program avoids the integration must not be one
// that Qt complains of.

#include "tests/support/eventloop.h"
#include "tests/support/processfigures.h"
#include "tests/support/programundertest.h"
#include "tests/support/widgetlog.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/spinedit.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

using namespace testsupport;

namespace {

// The libraries of an OpenGL driver and of Qt's EGL integration, by the
// start of their file names.
const QStringList driverLibraries = {
    QStringLiteral("libEGL_mesa"),
    QStringLiteral("libGLX_mesa"),
    QStringLiteral("libgallium"),
    QStringLiteral("libLLVM"),
    QStringLiteral("libglapi"),
    QStringLiteral("libgbm"),
    QStringLiteral("libdrm"),
    QStringLiteral("libwayland-egl"),
    QStringLiteral("libQt6WaylandEglClientHwIntegration"),
    QStringLiteral("libqt-plugin-wayland-egl"),
};

// The driver libraries this process has mapped.
QStringList mappedDrivers()
{
    QStringList found;
    for (const QString &library : mappedFileNames(getpid())) {
        const bool driver = library.endsWith(QLatin1String("_dri.so"))
            || std::any_of(driverLibraries.begin(), driverLibraries.end(), [&](const QString &name) { return library.startsWith(name); });
        if (driver)
            found.append(library);
    }
    return found;
}

} // namespace

class WaylandFootprintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noDriverMappedWhileProgramRuns();
};

void WaylandFootprintTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
}

void WaylandFootprintTest::init()
{
    // What Qt says when an integration cannot be loaded or started.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("integration|EGL|decoration"), QRegularExpression::CaseInsensitiveOption));
}

void WaylandFootprintTest::noDriverMappedWhileProgramRuns()
{
    ProgramUnderTest program;
    program.create();
    const auto end = qScopeGuard([&] { program.end(); });
    TrainerWindow *trainer = program.trainer();
    trainer->show();
    QVERIFY(QTest::qWaitForWindowExposed(trainer));
    QVERIFY2(mappedDrivers().isEmpty(), qPrintable(mappedDrivers().join(u' ')));

    // The other two windows, and a few ticks of the exercise.
    trainer->tempoField->setValue(200);
    program.about()->show();
    program.help()->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.about()));
    QVERIFY(QTest::qWaitForWindowExposed(program.help()));
    WidgetLog ticks;
    ticks.watch(trainer->smallDisplay);
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    // Each tick paints the small display.
    QVERIFY(runEventLoopUntil([&] { return ticks.times(trainer->smallDisplay, QEvent::Paint).size() >= 3; }, 10000));
    QTest::mouseClick(trainer->startStopButton, Qt::LeftButton);
    QCOMPARE(trainer->startStopButton->text(), QStringLiteral("Старт"));
    QVERIFY2(mappedDrivers().isEmpty(), qPrintable(mappedDrivers().join(u' ')));
}

QTEST_MAIN(WaylandFootprintTest)
#include "wayland_footprint_test.moc"
