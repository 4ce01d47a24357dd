// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QPlainTextEdit>

// A multi-line text box with a sunken border, the window's font on the
// text-box background (QPalette::Base), lines wrapped at the box's width and
// a vertical scroll bar that is always shown. A read-only memo can still be
// scrolled, and its text selected with the mouse and the keyboard and copied.
// The box keeps Enter to itself, so Enter never reaches its window; Tab moves
// the focus on to the next control.
class Memo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Memo(QWidget *parent);

    // QPlainTextEdit's read-only mode also drops keyboard selection, which
    // a reader of a long read-only text needs to select and copy a part of
    // it without the mouse, so this one puts it back.
    void setReadOnly(bool readOnly);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
};
