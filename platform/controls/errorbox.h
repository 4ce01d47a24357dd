// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The program's error box: a critical message titled with the application's
// name, modal to the whole application, with one "OK" button. It runs an
// event loop of its own and returns when the user has answered it.
void showErrorBox(const QString &message);
