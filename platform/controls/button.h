// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

// A push button that, like the classic desktop's buttons, is pressed by Enter
// as well as by Space while it has the focus.
class Button : public QPushButton {
    Q_OBJECT

public:
    explicit Button(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
