// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/programsettings.h"

#include "platform/core/installedfont.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

#include <sys/prctl.h>

void applyProgramSettings()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(11);
    QApplication::setFont(font);
    // The kernel may let a sleep of this thread run on by its timer slack,
    // 50 microseconds unless told otherwise, to wake it together with other
    // timers; the exercise cycle's tick and wait want their times exactly.
    // This changes when the thread wakes, not how often.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}
