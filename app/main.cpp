// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/displaycheck.h"
#include "app/programsettings.h"
#include "app/qttranslation.h"
#include "app/windowset.h"
#include "platform/forms/application.h"
#include "platform/desktop/x11desktop.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// Says so and returns true when Qt would find no display to show the
// windows on.
bool reportMissingDisplay(int argc, char *argv[])
{
    const DisplaySurroundings surroundings{
        [](const char *name) { return qgetenv(name); },
        [] { return X11Desktop::displayReachable(); },
        [](const QString &path) { return QFileInfo::exists(path); },
        [](const QString &path) { return unixSocketAnswers(path); },
    };
    const QList<QByteArray> arguments(argv, argv + argc);
    const QString message = missingDisplayMessage(arguments, surroundings);
    if (message.isEmpty())
        return false;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (reportMissingDisplay(argc, argv))
        return EXIT_FAILURE;
    QApplication toolkit(argc, argv);
    installQtRussianTexts();
    Application application;
    applyProgramSettings();
    createWindowSet(application);
    return application.run();
}
