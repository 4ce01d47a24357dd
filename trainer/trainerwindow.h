// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"
#include "platform/forms/highcontrastcolours.h"

#include "ui_trainerwindow.h"

class IdleInhibitor;
class MotionPreference;
class Timer;

// The trainer window, the program's main window. "Старт" copies the phrase
// into the two displays and starts the cycle timer; each tick then shows the
// small display for half the tempo, with the window thread blocked, and the
// large one until the next tick. "Финиш" stops the cycle. While the cycle
// runs, the screen is kept from blanking or locking for idleness: the user
// is exercising, not idle. The caption of the start/stop button is the
// exercise's state: stopped while it reads "Старт", running otherwise.
//
// While the desktop asks for reduced motion, the tempo field's lowest value
// is raised (why and how far: the tempo's range in trainerwindow.cpp).
// While it asks for high contrast, the two displays are drawn in a pair of
// colours that people with low vision or a red-green colour deficiency can
// read (which: the displays' pair in trainerwindow.cpp).
//
// The window knows nothing of the other windows: it asks for the about and
// help windows through its signals, which the window set connects.
//
// The controls are laid out in trainerwindow.ui and are public members of
// the class uic makes of it, each named as its object: the tests and
// benchmarks drive the window through these typed members, so a test that
// names a control the window lacks does not compile, where a look-up by
// object name would fail only when it runs.
class TrainerWindow : public Form, public Ui::TrainerWindow {
    Q_OBJECT

public:
    TrainerWindow();

    // The timer of the exercise's cycle, which is no widget and so not part
    // of the layout.
    Timer *cycleTimer = nullptr;

    // Follows the desktop's wish for reduced motion in the tempo field's
    // range from now on; a change while the exercise runs takes effect when
    // it stops, before the next start.
    void followMotionPreference(const MotionPreference *preference);
    // Draws the displays in their high-contrast pair if `asked`, else in the
    // layout's colours; while the exercise runs, from its next tick on.
    void setHighContrast(bool asked);

signals:
    void aboutRequested();
    void helpRequested();

private:
    // The start/stop button's handler: starts the exercise when it is
    // stopped, else stops it.
    void startOrStop();
    void start();
    void stop();
    void tick();

    // Whether the exercise runs: the start/stop button reads other than
    // "Старт".
    bool isRunning() const;
    // Where the two displays lie in the window: all that a tick changes, and
    // all it repaints, besides what Qt has marked as changed itself (the
    // scroll bars a wide phrase brings and takes away).
    QRegion displayArea() const;
    void applyTempoRange();

    // Keeps the screen awake while the exercise runs.
    IdleInhibitor *const idleInhibitor;
    const MotionPreference *m_motionPreference = nullptr;
    HighContrastColours m_displayColours;
    // Whether the desktop asks for high contrast, which the displays show
    // from the next tick when it changes during the exercise.
    bool m_highContrastAsked = false;
};
