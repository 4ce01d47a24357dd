// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"
#include "platform/forms/layout.h"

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

    // The controls are public: the tests and benchmarks drive the window
    // through the same typed members the layout fills, so a test that names
    // a control the window lacks does not compile, where a look-up by object
    // name would fail only when it runs.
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

private:
    // Hides the window; the window set shows it again.
    void hideWindow();

    // The window's layout, a member so that its rows may name the private
    // handler. Each link opens the URL its row gives.
    static const layout::Control<AboutWindow> controls[];
    static const layout::FormLayout<AboutWindow> aboutLayout;
};
