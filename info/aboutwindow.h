// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/form.h"

class Button;
class Image;
class Label;
class LinkLabel;

// The about window: the maker's portrait, the maker's name as a staircase of
// three labels, links to the maker's web page and mail address, and "ОК",
// which hides the window again. The maker here is this project's team.
class AboutWindow : public Form {
    Q_OBJECT

public:
    AboutWindow();

    Image *portrait;
    Label *authorHeading;
    // The maker's name, stepping to the right one line below the other.
    Label *surname;
    Label *givenName;
    Label *patronymic;
    Label *siteCaption;
    LinkLabel *siteLink;
    Label *mailCaption;
    LinkLabel *mailLink;
    Label *placeAndYear;
    Button *okButton;

    void hideWindow();
    void openSite();
    void writeMail();
};
