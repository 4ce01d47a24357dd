// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// Settings of this program that hold for all its windows, made once by main()
// (and by the tests' start of the program) before the windows are created: the classic look (the Windows style with its own
// palette and the classic sans-serif font, whatever theme the desktop has),
// and a window thread that wakes when its timers and sleeps are due.
// Needs a QApplication.
void applyProgramSettings();
