// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"

class Button;
class PictureBox;
class Label;
class LinkLabel;

// The about window: the maker's portrait, the maker line as a staircase of
// its three words, links to the maker's web page and mail address, and "ОК",
// which hides the window again. The maker here is this project's team.
class AboutWindow : public Form {
    Q_OBJECT

public:
    AboutWindow();

    PictureBox *portrait = nullptr;
    Label *authorHeading = nullptr;
    // The three words of the maker line, stepping to the right one line
    // below the other.
    Label *makerFirstWord = nullptr;
    Label *makerSecondWord = nullptr;
    Label *makerThirdWord = nullptr;
    Label *siteCaption = nullptr;
    LinkLabel *siteLink = nullptr;
    Label *mailCaption = nullptr;
    LinkLabel *mailLink = nullptr;
    Label *placeAndYear = nullptr;
    Button *okButton = nullptr;

    void hideWindow();
    void openSite();
    void writeMail();
};
