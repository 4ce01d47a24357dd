// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

// A push button that is pressed by Enter as well as by Space while it has the
// focus, so that a keyboard user presses any of the program's buttons with
// either key; a QPushButton outside a dialog takes Space only.
class Button : public QPushButton {
    Q_OBJECT

public:
    explicit Button(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
