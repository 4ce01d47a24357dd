// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Hands a URL to the desktop's opener for its scheme (a web browser, a mail
// program) and returns at once: the program never waits for what the desktop
// starts and does not look at the result.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QString &url);
};
