#include "app/windowset.h"
#include "platform/application.h"
#include "platform/x11desktop.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a terse message when it cannot reach the display; say
// plainly what is missing instead.
bool reportMissingDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return false;
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && X11Desktop::displayReachable())
        return false;
    std::fprintf(stderr, "mayatnitsa: no graphical display is available%s. Start it from a desktop session, or set DISPLAY to a running X server.\n",
                 qEnvironmentVariableIsEmpty("DISPLAY") ? " (DISPLAY is not set)" : " (the X server in DISPLAY does not answer)");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (reportMissingDisplay())
        return EXIT_FAILURE;
    QApplication toolkit(argc, argv);
    Application application;
    createWindowSet(application);
    return application.run();
}
