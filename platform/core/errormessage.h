// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The text of the error box: the message, with a full stop added when its last
// character sorts after "." (so letters and digits get one, while ".", "!" and
// ")" do not).
QString errorMessageText(const QString &message);
