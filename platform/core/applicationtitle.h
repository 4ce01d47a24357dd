// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The title the program goes by in the task bar and on error boxes, taken from
// the executable's path: the file name up to its first ".", with a capital
// first letter and every later letter in lower case.
QString applicationTitle(const QString &executablePath);
