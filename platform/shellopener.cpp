// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "shellopener.h"

#include <QProcess>

void ShellOpener::open(const QString &url)
{
    // The URL travels as one argument, never through a shell. startDetached
    // leaves the opener to run apart, so no child is left to reap.
    QProcess::startDetached(QStringLiteral("xdg-open"), {url});
}
