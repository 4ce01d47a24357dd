// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The program's resident memory on each desktop the tests can start: X11
// (Xvfb with openbox), KWin natively and with Xwayland, sway and weston.
// Each session is started afresh for each launch by the tests' session
// scripts; the program runs in it with nothing else of its own, and its
// resident memory is read a few seconds after the start (--settle-ms), with
// the libraries it has mapped. The figure for each Wayland session is set
// beside the X11 one: the target is at most 1.10 times it, with no OpenGL
// driver mapped (Mesa, LLVM, Qt's EGL integration), since every window is
// drawn by the raster engine. Sway tiles the window over the whole output,
// so its buffers are larger than the layout's size; weston draws no frames,
// so Qt draws them and loads its EGL integration to decide it may.
//
// The figures go to standard output as JSON lines, one case per session,
// the table of them to standard error.

#include "bench/benchoptions.h"
#include "tests/support/processfigures.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace testsupport;

namespace {

struct Session {
    const char *name;
    QStringList command;
};

struct Launch {
    double residentMiB = 0;
    bool driverMapped = false;
};

bool isDriver(const QString &library)
{
    static const QStringList drivers = {QStringLiteral("libEGL_mesa"), QStringLiteral("libgallium"),     QStringLiteral("libLLVM"),
                                        QStringLiteral("libgbm"),      QStringLiteral("libwayland-egl"), QStringLiteral("libqt-plugin-wayland-egl")};
    return library.endsWith(QLatin1String("_dri.so"))
        || std::any_of(drivers.begin(), drivers.end(), [&](const QString &driver) { return library.startsWith(driver); });
}

// Starts a session with the program in it, reads the program's figures once
// it has settled, and ends both.
Launch launchIn(const Session &session, int settleMs)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // The program's own standard error is dropped; the sessions' services
    // print much there.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(session.command.front(),
                  session.command.mid(1)
                      + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("\"$0\" & echo $! >\"$1\"; wait"),
                                    QStringLiteral(MAYATNITSA_EXECUTABLE), pidFile});
    if (!process.waitForStarted())
        fail(std::string("cannot start the session ") + session.name);
    pid_t pid = 0;
    for (int wait = 0; wait < 200 && !pid; ++wait) {
        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly))
            pid = pid_t(file.readAll().trimmed().toInt());
        if (!pid)
            QThread::msleep(50);
    }
    if (!pid)
        fail(std::string("the program did not start in ") + session.name);
    QThread::msleep(settleMs);
    Launch launch;
    launch.residentMiB = memoryOf(pid).residentKiB / 1024.0;
    const QStringList libraries = mappedFileNames(pid);
    launch.driverMapped = std::any_of(libraries.begin(), libraries.end(), isDriver);
    ::kill(pid, SIGTERM);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    if (launch.residentMiB <= 0)
        fail(std::string("the program ended early in ") + session.name);
    return launch;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The program's resident memory on X11 and on Wayland compositors."));
    parser.addHelpOption();
    const QCommandLineOption launchesOption(QStringLiteral("launches"), QStringLiteral("Launches in each session (5)."), QStringLiteral("N"),
                                            QStringLiteral("5"));
    const QCommandLineOption settleOption(QStringLiteral("settle-ms"), QStringLiteral("Time from the start to the reading (3000)."), QStringLiteral("MS"),
                                          QStringLiteral("3000"));
    parser.addOptions({launchesOption, settleOption});
    parser.process(application);
    const int launches = positiveOption(parser, launchesOption);
    const int settleMs = positiveOption(parser, settleOption);

    const QString tests = QStringLiteral(TESTS_FOLDER);
    const std::vector<Session> sessions = {
        {"X11 (Xvfb, openbox)", {tests + QStringLiteral("/with-desktop.sh")}},
        {"KWin, native", {tests + QStringLiteral("/kwin_session.sh")}},
        {"KWin, Xwayland", {tests + QStringLiteral("/kwin_session.sh"), QStringLiteral("--xwayland")}},
        {"sway", {tests + QStringLiteral("/wayland_session.sh"), QStringLiteral("--sway")}},
        {"weston", {tests + QStringLiteral("/wayland_session.sh")}},
    };

    std::fprintf(stderr, "%-22s %12s %10s %16s\n", "session", "RSS MiB", "to X11", "driver mapped");
    double x11 = 0;
    bool allMet = true;
    for (const Session &session : sessions) {
        std::vector<double> resident;
        bool driverMapped = false;
        for (int launch = 0; launch < launches; ++launch) {
            const Launch figures = launchIn(session, settleMs);
            resident.push_back(figures.residentMiB);
            driverMapped = driverMapped || figures.driverMapped;
        }
        const double middle = median(resident);
        if (x11 == 0)
            x11 = middle;
        const double ratio = middle / x11;
        const Target ratioTarget = atMost(1.10);
        const bool met = ratioTarget.metBy(ratio) && !driverMapped;
        allMet = allMet && met;
        reportFigure("resident_median", middle, "MiB", reference("resident to x11 has the target"), session.name);
        reportFigure("resident_to_x11", ratio, "ratio", ratioTarget, session.name);
        reportFigure("opengl_driver_mapped", driverMapped ? 1 : 0, "bool", atMost(0), session.name);
        std::fprintf(stderr, "%-22s %12.1f %10.3f %16s  %s\n", session.name, middle, ratio, driverMapped ? "yes" : "no", verdict(met));
    }
    std::fprintf(stderr, "target: at most 1.10 times the X11 figure, no OpenGL driver mapped\n");
    return allMet ? EXIT_SUCCESS : EXIT_FAILURE;
}
