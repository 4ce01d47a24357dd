// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/qttranslation.h"
#include "app/windowset.h"
#include "platform/application.h"
#include "platform/x11desktop.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a terse message when it cannot reach the display; say
// plainly what is missing instead. Only an X11 display is checked, and only
// when X11 is all that Qt will try: QT_QPA_PLATFORM may list fallbacks after
// a ";", and without it Qt takes Wayland in a Wayland session or when
// WAYLAND_DISPLAY names a compositor.
bool reportMissingDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QList<QByteArray> tried = platform.split(';');
    if (!platform.isEmpty() && !std::all_of(tried.begin(), tried.end(), [](const QByteArray &name) { return name.startsWith("xcb"); }))
        return false;
    if (platform.isEmpty() && (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland"))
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
    installQtRussianTexts();
    Application application;
    createWindowSet(application);
    return application.run();
}
