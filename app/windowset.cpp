// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "windowset.h"

#include "companionwindows.h"
#include "programsettings.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/afterfirstpicture.h"
#include "platform/application.h"
#include "platform/motionpreference.h"
#include "trainer/trainerwindow.h"

WindowSet createWindowSet(Application &application)
{
    applyProgramSettings();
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
    new AfterFirstPicture(windows.trainer, [trainer = windows.trainer] { trainer->followMotionPreference(new MotionPreference(trainer)); });
    return windows;
}
