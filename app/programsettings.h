// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// Settings of this program that hold for all its windows, made once by main()
// (and by the tests' start of the program) before the windows are created:
// one look on every desktop, whatever its theme (Qt's "Windows" style with
// that style's own palette, and a sans-serif font 11 pixels high that the
// layouts were measured with), and a window thread that wakes when its
// timers and sleeps are due.
// Needs a QApplication.
void applyProgramSettings();
