// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/limitedlineedit.h"

#include <algorithm>

LimitedLineEdit::LimitedLineEdit(QWidget *parent)
    : EditField(parent)
{
}

QString LimitedLineEdit::admittedPart(Road, const QString &text, qsizetype keptLength)
{
    QString fitting = text.left(std::max<qsizetype>(m_typingLimit - keptLength, 0));
    if (fitting.size() < text.size() && !fitting.isEmpty() && fitting.back().isHighSurrogate())
        fitting.chop(1);
    return fitting;
}
