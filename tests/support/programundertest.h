// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "app/windowset.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/forms/application.h"
#include "trainer/trainerwindow.h"

#include <memory>

namespace testsupport {

// The program a GUI test starts in its own process, as main() starts it,
// and ends again: the application object and its three windows. A test
// starts it afresh for each case, or once for all of them, and ends it
// before the next start, so that no window of one case lives on into the
// next.
class ProgramUnderTest {
public:
    // Creates the application object, applies the program's settings and
    // creates the three windows, all hidden, as main() does up to its event
    // loop.
    void create();
    // Shows the trainer window and waits until the window manager has
    // framed and activated it.
    [[nodiscard]] bool showTrainer() const;
    // Both: the program as the user first meets it.
    [[nodiscard]] bool start();
    // Destroys the application object and with it the windows, as the end
    // of the program does.
    void end();

    Application &application() const { return *m_application; }
    const WindowSet &windows() const { return m_windows; }
    TrainerWindow *trainer() const { return m_windows.trainer; }
    AboutWindow *about() const { return m_windows.about; }
    HelpWindow *help() const { return m_windows.help; }

private:
    std::unique_ptr<Application> m_application;
    WindowSet m_windows{};
};

} // namespace testsupport
