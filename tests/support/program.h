// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// The program as the GUI tests start it: a fresh application object and
// window set for each test.

#include "app/programsettings.h"
#include "app/windowset.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/forms/application.h"
#include "trainer/trainerwindow.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>

namespace testsupport {

// The program's start-up up to the event loop, as main() makes it: the
// application object, the program's settings and the three windows, all hidden, which `windows` then shows.
inline std::unique_ptr<Application> createProgram(WindowSet &windows)
{
    auto application = std::make_unique<Application>();
    applyProgramSettings();
    windows = createWindowSet(*application);
    return application;
}

// Tells whether the windows of a set have been destroyed, as the end of the
// program destroys them.
class WindowGuards {
public:
    explicit WindowGuards(const WindowSet &windows)
        : m_windows{windows.trainer, windows.about, windows.help}
    {
    }

    bool allDestroyed() const
    {
        return std::none_of(m_windows.begin(), m_windows.end(), [](const QPointer<QWidget> &window) { return bool(window); });
    }

private:
    std::array<QPointer<QWidget>, 3> m_windows;
};

// Shows the trainer window and waits until the window manager has framed
// and activated it.
inline bool showTrainer(TrainerWindow *trainer)
{
    trainer->show();
    return QTest::qWaitForWindowActive(trainer);
}

} // namespace testsupport
