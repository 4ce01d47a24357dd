// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "editfield.h"

class QToolButton;

// An integer field with up and down arrows. Its value is its text read as a
// 32-bit integer (text that does not convert reads as the minimum); the arrows
// and the Up and Down keys step the value and write it back clamped to the
// range. Typing, by key or input method, is limited to characters that can
// make up a number, while pasted or dropped text goes in unfiltered; the focus
// leaving the field pulls an out-of-range number to the nearer bound.
class SpinEdit : public EditField {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent);

    void setRange(int minimum, int maximum);
    void setSingleStep(int step) { m_step = step; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    int value() const;
    void setValue(int value);

    static constexpr int ArrowRepeatDelay = 400;
    static constexpr int ArrowRepeatInterval = 100;

protected:
    QString admittedPart(Road road, const QString &text, qsizetype keptLength) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *addArrow(Qt::ArrowType direction, int steps);
    void stepBy(int steps);
    bool isNumberCharacter(const QString &character) const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_step = 1;
    QToolButton *m_up;
    QToolButton *m_down;
};
