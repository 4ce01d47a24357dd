// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"

class Button;
class Memo;

// The help window: a fixed text on what the exercise is for, how to use the
// trainer and whom it does not suit, in a read-only box that can be scrolled,
// selected and copied. "ОК" and the title-bar close button hide the window,
// so the text keeps its scroll position and selection for the next showing.
class HelpWindow : public Form {
    Q_OBJECT

public:
    HelpWindow();

    Memo *helpText = nullptr;
    Button *okButton = nullptr;

    void hideWindow();
};
