// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/editfield.h"

// A single-line edit whose typing limit stops typed, pasted and dropped text
// as QLineEdit's maximum length does, without cutting a longer text that was
// put there by the program. (QLineEdit::setMaxLength would truncate such a
// text at once.)
class LimitedLineEdit : public EditField {
    Q_OBJECT
    Q_PROPERTY(int typingLimit READ typingLimit WRITE setTypingLimit)

public:
    explicit LimitedLineEdit(QWidget *parent);

    int typingLimit() const { return m_typingLimit; }
    void setTypingLimit(int limit) { m_typingLimit = limit; }

protected:
    // As much of the text as the limit leaves room for, without splitting a
    // surrogate pair.
    QString admittedPart(Road road, const QString &text, qsizetype keptLength) override;

private:
    int m_typingLimit = 32767;
};
