// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"

#include "ui_helpwindow.h"

// The help window: a fixed text on what the exercise is for, how to use the
// trainer and whom it does not suit, in a read-only box that can be scrolled,
// selected and copied. "ОК" and the title-bar close button hide the window,
// so the text keeps its scroll position and selection for the next showing.
//
// The controls are laid out in helpwindow.ui and are public members of the
// class uic makes of it, as the trainer window's are.
class HelpWindow : public Form, public Ui::HelpWindow {
    Q_OBJECT

public:
    HelpWindow();

    // Gives the text box its text before the window is first shown.
    void setVisible(bool visible) override;
};
