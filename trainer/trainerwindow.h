// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/form.h"

class Button;
class IdleInhibitor;
class Label;
class LimitedLineEdit;
class SpinEdit;
class Timer;

// The trainer window, the program's main window. "Старт" copies the phrase
// into the two displays and starts the cycle timer; each tick then shows the
// small display for half the tempo, with the window thread blocked, and the
// large one until the next tick. "Финиш" stops the cycle. While the cycle
// runs, the screen is kept from blanking or locking for idleness: the user
// is exercising, not idle. The caption of the
// start/stop button is the trainer's state: Idle while it reads "Старт",
// Running otherwise.
//
// The window knows nothing of the other windows: it asks for the about and
// help windows through its signals, which the window set connects.
class TrainerWindow : public Form {
    Q_OBJECT

public:
    TrainerWindow();

    Label *smallDisplay;
    Label *phraseCaption;
    Label *tempoCaptionTop;
    Label *tempoCaptionBottom;
    Label *phraseLimitNote;
    Label *largeDisplay;
    Button *startStopButton;
    Button *aboutButton;
    SpinEdit *tempoField; // milliseconds per bend
    LimitedLineEdit *phraseField;
    Button *helpButton;
    Button *exitButton;
    Timer *cycleTimer;
    IdleInhibitor *idleInhibitor;

    void startOrStop();
    void tick();
    void showAbout();
    void showHelp();
    void exitProgram();

signals:
    void aboutRequested();
    void helpRequested();

private:
    // Where the two displays lie in the window: all that a tick changes, and
    // all it repaints, besides what Qt has marked as changed itself (the
    // scroll bars a wide phrase brings and takes away).
    QRegion displayArea() const;
};
