// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// What the trainer's displays look like: pixels counted by colour, and the
// size and ink a display must have for the text it shows.

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class Label;

namespace testsupport {

// Counts the pixels of `image` inside `area` (in the image's coordinates)
// for which `test` holds.
int countPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test);

bool isDisplayGreen(QRgb pixel);
// The displays' ground while the desktop asks for high contrast.
bool isHighContrastDisplayGround(QRgb pixel);
// Yellow text, anti-aliased on black: strongly red and green, hardly blue.
bool isHighContrastDisplayInk(QRgb pixel);
// Red text, anti-aliased on green: strongly red, hardly green.
bool isDisplayRed(QRgb pixel);

// How a display that shows `shownText` (its text as drawn: accelerator marks
// resolved, a blank for an empty phrase) falls short, or an empty string: it
// must take the room of that text in its font, one line high, within a
// pixel, and draw a green box with red text in it when `inked`, none when
// not.
QString displayFault(Label *display, const QString &shownText, bool inked);

} // namespace testsupport
