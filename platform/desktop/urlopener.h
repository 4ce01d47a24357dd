// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Hands a URL to the desktop's opener for its scheme (a web browser, a mail
// program) through QDesktopServices and does not look at the result. Outside
// a sandbox, as the program is installed, it returns at once: the program
// never waits for what the desktop starts. Inside one (a Flatpak or a Snap),
// Qt 6.4 waits for the desktop portal's answer, for up to the session bus's
// time-out of 25 seconds when the portal hangs.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QString &url);
};
