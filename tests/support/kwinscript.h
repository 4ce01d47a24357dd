// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>

namespace testsupport {

// Runs `source` as a script of the KWin that kwin_session.sh started, through
// KWin's scripting interface on the session bus, and returns the lines it
// printed with print(), in order. A script sees and changes the windows as
// KWin manages them (workspace.clientList(): caption, minimized, geometry),
// which no client can read of another's windows on Wayland. Returns an
// empty list when KWin did not run the script.
QStringList runKWinScript(const QString &source);

} // namespace testsupport
