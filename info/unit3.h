#pragma once

#include "platform/form.h"

class Button;

// The help window: a fixed text on what the exercise is for, how to use the
// trainer and whom it does not suit.
class TForm3 : public Form {
    Q_OBJECT

public:
    TForm3();

    Button *Button1;

    void Button1Click();
};

extern TForm3 *Form3;
