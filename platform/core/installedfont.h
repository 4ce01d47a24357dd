// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QString>

// The installed family to use for a font name the layouts give: the name
// itself if such a family is installed, else the first installed family with
// the same metrics (Liberation Sans for "MS Sans Serif", Liberation Serif for
// "Times New Roman"), so that texts keep the sizes the layouts were designed
// with. Asking Qt for a family that is not installed, or for one with
// substitutes, makes it search all fonts for fall-backs there and then,
// which at start-up costs milliseconds for each font; an installed family
// without substitutes is found at once and its fall-backs are searched for
// only if a character is missing from it. Needs a QGuiApplication.
QString installedFamily(const QString &family);

// A font of `family`, matched as installedFamily() does, whose characters
// are `pixelHeight` pixels high, not counting internal leading, drawn with
// whole-pixel glyph advances, which keep every glyph sharp on the pixel grid
// and texts as wide as the layouts were designed for.
QFont pixelFont(const QString &family, int pixelHeight, bool underline = false);
