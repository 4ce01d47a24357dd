// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/displaycheck.h"
#include "app/programsettings.h"
#include "app/qttranslation.h"
#include "app/windowset.h"
#include "platform/desktop/x11desktop.h"
#include "platform/forms/application.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// What the display check reads: the process's environment and the servers
// that answer.
DisplaySurroundings desktopSurroundings()
{
    return {
        [](const char *name) { return qgetenv(name); },
        [] { return X11Desktop::displayReachable(); },
        [](const QString &path) { return QFileInfo::exists(path); },
        [](const QString &path) { return unixSocketAnswers(path); },
    };
}

// Says so and returns true when Qt would find no display to show the
// windows on.
bool reportMissingDisplay(const QList<QByteArray> &arguments, const DisplaySurroundings &surroundings)
{
    const QString message = missingDisplayMessage(arguments, surroundings);
    if (message.isEmpty())
        return false;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const DisplaySurroundings surroundings = desktopSurroundings();
    // The platform chosen for the user's desktop goes in as arguments, not
    // as QT_QPA_PLATFORM, so that the programs this one starts choose their
    // own.
    QList<QByteArray> arguments(argv, argv + argc);
    arguments += defaultPlatformArguments(arguments, surroundings);
    if (reportMissingDisplay(arguments, surroundings))
        return EXIT_FAILURE;
    std::vector<char *> toolkitArguments;
    for (QByteArray &argument : arguments)
        toolkitArguments.push_back(argument.data());
    toolkitArguments.push_back(nullptr);
    int toolkitArgumentCount = int(arguments.size());
    QApplication toolkit(toolkitArgumentCount, toolkitArguments.data());
    installQtRussianTexts();
    Application application;
    applyProgramSettings();
    createWindowSet(application);
    return application.run();
}
