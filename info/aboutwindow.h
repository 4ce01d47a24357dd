// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"
#include "platform/forms/highcontrastcolours.h"

#include "ui_aboutwindow.h"

// The about window: the maker's portrait, the maker line as a staircase of
// its three words, links to the maker's web page and mail address, and "ОК",
// which hides the window again. The maker here is this project's team.
// While the desktop asks for high contrast, the texts in colours of their
// own are drawn in darker ones that stand out from the window's grey (which:
// the labels' colours in aboutwindow.cpp).
//
// The controls are laid out in aboutwindow.ui and are public members of the
// class uic makes of it, as the trainer window's are.
class AboutWindow : public Form, public Ui::AboutWindow {
    Q_OBJECT

public:
    AboutWindow();

    // Draws the coloured texts in their high-contrast colours if `asked`,
    // else in the layout's.
    void setHighContrast(bool asked);

private:
    HighContrastColours m_labelColours;
};
