// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/editfield.h"

#include <QTimer>

#include <chrono>

class QToolButton;

// An integer field with up and down arrows. Its value is its text read as a
// 32-bit integer (text that does not convert reads as the minimum); the arrows
// and the Up and Down keys step the value and write it back clamped to the
// range. Typing, by key or input method, is limited to characters that can
// make up a number, while pasted or dropped text goes in unfiltered; the focus
// leaving the field pulls an out-of-range number to the nearer bound. To
// assistive technology it is a spin button: every change of its text tells
// its new value, and the range is also the field's description, which
// screen readers speak with it.
class SpinEdit : public EditField {
    Q_OBJECT
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    // What assistive technology calls the up and the down arrow.
    Q_PROPERTY(QString upArrowName READ upArrowName WRITE setUpArrowName)
    Q_PROPERTY(QString downArrowName READ downArrowName WRITE setDownArrowName)

public:
    explicit SpinEdit(QWidget *parent);

    void setRange(int minimum, int maximum);
    void setSingleStep(int step) { m_step = step; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int singleStep() const { return m_step; }
    QString upArrowName() const;
    void setUpArrowName(const QString &name);
    QString downArrowName() const;
    void setDownArrowName(const QString &name);

    int value() const;
    void setValue(int value);

    // Rewrites a number outside the range as the nearer bound, in decimal;
    // text that does not convert, and a number in range written another way,
    // stay as they are. The focus leaving the field does this, and so must
    // whoever takes the value as final, since text can reach the field
    // without its ever having the focus (a drop, assistive technology).
    void pullIntoRange();

protected:
    QString admittedPart(Road road, const QString &text, qsizetype keptLength) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A held arrow repeats its step this long after the press, and then at
    // this interval; the release over the arrow adds one more step.
    static constexpr std::chrono::milliseconds ArrowRepeatDelay{400};
    static constexpr std::chrono::milliseconds ArrowRepeatInterval{100};

    QToolButton *addArrow(Qt::ArrowType direction, int steps);
    void startRepeating(int steps);
    void repeatStep();
    void waitForNextRepeat();
    void stepBy(int steps);
    bool isNumberCharacter(const QString &character) const;
    void tellValueChanged();

    int m_minimum = 0;
    int m_maximum = 100;
    int m_step = 1;
    // The held arrow's repeats, timed from the press. Declared before the
    // arrows, which connect to the timer as they are made.
    QTimer m_repeatTimer;
    std::chrono::steady_clock::time_point m_nextRepeat;
    int m_repeatSteps = 0;
    QToolButton *m_up;
    QToolButton *m_down;
};
