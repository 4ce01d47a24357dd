// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "editfield.h"

// A single-line edit whose typing limit stops typed, pasted and dropped text
// without cutting a longer text that was put there by the program.
// (QLineEdit::setMaxLength would truncate such a text at once.)
class LimitedLineEdit : public EditField {
    Q_OBJECT

public:
    explicit LimitedLineEdit(QWidget *parent);

    void setTypingLimit(int limit) { m_typingLimit = limit; }

protected:
    void insertTyped(const QString &text) override;
    void insertPasted(const QString &text) override;

private:
    // Inserts as much of `text` as the limit leaves room for, replacing the
    // selection, without splitting a surrogate pair.
    void insertWithinLimit(const QString &text);

    int m_typingLimit = 32767;
};
