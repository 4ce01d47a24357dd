// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

class AboutWindow;
class Application;
class HelpWindow;
class TrainerWindow;

// The program's three windows. The application object owns them from their
// creation at start-up until the program ends; these are views of them.
struct WindowSet {
    TrainerWindow *trainer;
    AboutWindow *about;
    HelpWindow *help;
};

// Creates the three windows once, in the
// order trainer, about, help (the trainer window, created first, is the main
// window), and wires them together: the trainer window's "О программе" and
// "Справка" show the about and help windows, and the two leave the screen
// when the trainer window is minimised and come back when it is restored.
// The trainer window follows the desktop's wish for reduced motion, and the
// trainer and about windows its wish for high contrast, asked for once the
// trainer window has shown its first picture.
WindowSet createWindowSet(Application &application);
