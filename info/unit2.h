#pragma once

#include "platform/form.h"

class Button;
class Image;
class Label;
class LinkLabel;

// The about window: the maker's portrait, the maker's name as a staircase of
// three labels, links to the maker's web page and mail address, and "ОК",
// which hides the window again. The maker here is this project's team.
class TForm2 : public Form {
    Q_OBJECT

public:
    TForm2();

    Image *Image1; // the portrait
    Label *Label1;
    Label *Label2; // the maker's name, in three steps
    Label *Label3;
    Label *Label4;
    Label *Label5;
    LinkLabel *Label6; // the web page
    Label *Label7;
    LinkLabel *Label8; // the mail address
    Label *Label9;
    Button *Button1;

    void Button1Click();
    void Label6Click();
    void Label8Click();
};

extern TForm2 *Form2;
