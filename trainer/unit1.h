#pragma once

#include "platform/form.h"

class Button;
class Label;
class MaskEdit;
class SpinEdit;
class Timer;

// The trainer window, the program's main window. "Старт" copies the phrase
// into the two displays and starts the timer; each tick then shows the small
// display for half the tempo, with the window thread blocked, and the large
// one until the next tick. "Финиш" stops the cycle. The caption of Button1 is
// the trainer's state: Idle while it reads "Старт", Running otherwise.
class TForm1 : public Form {
    Q_OBJECT

public:
    TForm1();

    Label *Label1;  // the small display
    Label *Label2;
    Label *Label3;
    Label *Label4;
    Label *Label5;
    Label *Label6;  // the large display
    Button *Button1; // start/stop
    Button *Button2;
    SpinEdit *SpinEdit1; // the tempo, in milliseconds per bend
    MaskEdit *MaskEdit1; // the phrase
    Button *Button3;
    Button *Button4;
    Timer *Timer1;

    void Button1Click();
    void Timer1Timer();
    void Button2Click();
    void Button3Click();
    void Button4Click();
};

extern TForm1 *Form1;
