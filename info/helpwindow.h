// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/form.h"
#include "platform/forms/layout.h"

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

    // The controls are public: the tests and benchmarks drive the window
    // through the same typed members the layout fills, so a test that names
    // a control the window lacks does not compile, where a look-up by object
    // name would fail only when it runs.
    Memo *helpText = nullptr;
    Button *okButton = nullptr;

    // Gives the text box its text before the window is first shown.
    void setVisible(bool visible) override;

private:
    // Hides the window, which keeps its text's scroll position and selection.
    void hideWindow();

    // The window's layout, a member so that its rows may name the private
    // handlers.
    static const layout::Control<HelpWindow> controls[];
    static const layout::FormLayout<HelpWindow> helpLayout;
};
