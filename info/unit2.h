#pragma once

#include "platform/form.h"

class Button;

// The about window: the maker's portrait, name and links.
class TForm2 : public Form {
    Q_OBJECT

public:
    TForm2();

    Button *Button1;

    void Button1Click();
};

extern TForm2 *Form2;
