// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/urlopener.h"

#include <QDesktopServices>
#include <QUrl>

void UrlOpener::open(const QString &url)
{
    // Outside a sandbox Qt starts the desktop's opener (xdg-open) detached,
    // without a shell, so no child is left to reap; inside one it asks the
    // desktop portal. A failure is Qt's warning on the terminal and nothing
    // the user sees.
    QDesktopServices::openUrl(QUrl(url));
}
