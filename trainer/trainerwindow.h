// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"
#include "platform/forms/layout.h"

class Button;
class IdleInhibitor;
class Label;
class LimitedLineEdit;
class MotionPreference;
class SpinEdit;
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
//
// The window knows nothing of the other windows: it asks for the about and
// help windows through its signals, which the window set connects.
class TrainerWindow : public Form {
    Q_OBJECT

public:
    TrainerWindow();

    // The controls are public: the tests and benchmarks drive the window
    // through the same typed members the layout fills, so a test that names
    // a control the window lacks does not compile, where a look-up by object
    // name would fail only when it runs.
    Label *smallDisplay = nullptr;
    Label *phraseCaption = nullptr;
    Label *tempoCaptionTop = nullptr;
    Label *tempoCaptionBottom = nullptr;
    Label *phraseLimitNote = nullptr;
    Label *largeDisplay = nullptr;
    Button *startStopButton = nullptr;
    Button *aboutButton = nullptr;
    SpinEdit *tempoField = nullptr; // milliseconds per bend
    LimitedLineEdit *phraseField = nullptr;
    Button *helpButton = nullptr;
    Button *exitButton = nullptr;
    Timer *cycleTimer = nullptr;

    // Follows the desktop's wish for reduced motion in the tempo field's
    // range from now on; a change while the exercise runs takes effect when
    // it stops, before the next start.
    void followMotionPreference(const MotionPreference *preference);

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
    // Only ask for the about and help windows, through the signals below.
    void showAbout();
    void showHelp();
    // Closes the main window, which ends the program.
    void exitProgram();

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

    // The window's layout, a member so that its rows may name the private
    // handlers.
    static const layout::Control<TrainerWindow> controls[];
    static const layout::FormLayout<TrainerWindow> trainerLayout;
};
