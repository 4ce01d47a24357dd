// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "limitedlineedit.h"

LimitedLineEdit::LimitedLineEdit(QWidget *parent)
    : EditField(parent)
{
}

void LimitedLineEdit::insertWithinLimit(const QString &text)
{
    const qsizetype room = m_typingLimit - (this->text().size() - selectedText().size());
    QString fitting = text.left(std::max<qsizetype>(room, 0));
    if (!fitting.isEmpty() && fitting.back().isHighSurrogate())
        fitting.chop(1);
    // As in any edit field, the selection goes even when nothing of the new
    // text fits in its place.
    if (!fitting.isEmpty() || hasSelectedText())
        insert(fitting);
}

void LimitedLineEdit::insertTyped(const QString &text)
{
    insertWithinLimit(text);
}

void LimitedLineEdit::insertPasted(const QString &text)
{
    insertWithinLimit(text);
}
