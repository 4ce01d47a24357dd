// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/windowset.h"

#include "app/companionwindows.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/desktop/contrastpreference.h"
#include "platform/desktop/motionpreference.h"
#include "platform/forms/afterfirstpicture.h"
#include "platform/forms/application.h"
#include "trainer/trainerwindow.h"

WindowSet createWindowSet(Application &application)
{
    const WindowSet windows{
        .trainer = application.createForm<TrainerWindow>(),
        .about = application.createForm<AboutWindow>(),
        .help = application.createForm<HelpWindow>(),
    };
    QObject::connect(windows.trainer, &TrainerWindow::aboutRequested, windows.about, &Form::showInFront);
    QObject::connect(windows.trainer, &TrainerWindow::helpRequested, windows.help, &Form::showInFront);
    new CompanionWindows(windows.trainer, {windows.about, windows.help});
    // Asking the desktop's portal starts the program's session bus
    // connection, which the first picture need not wait for.
    new AfterFirstPicture(windows.trainer, [windows] {
        windows.trainer->followMotionPreference(new MotionPreference(windows.trainer));
        // Nothing asks for high contrast until the portal has answered.
        auto *contrast = new ContrastPreference(windows.trainer);
        QObject::connect(contrast, &ContrastPreference::askedChanged, windows.trainer, &TrainerWindow::setHighContrast);
        QObject::connect(contrast, &ContrastPreference::askedChanged, windows.about, &AboutWindow::setHighContrast);
    });
    return windows;
}
