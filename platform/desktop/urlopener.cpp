// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/urlopener.h"

#include <QProcess>

void UrlOpener::open(const QString &url)
{
    // The URL travels as one argument, never through a shell. startDetached
    // leaves the opener to run apart, so no child is left to reap.
    QProcess::startDetached(QStringLiteral("xdg-open"), {url});
}
