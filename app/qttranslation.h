// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Loads Qt's own Russian texts (the edit fields' and text boxes' context
// menus, the scroll bars' menu, the standard buttons) from `directory`, by
// default Qt's translations folder, and installs them in the application,
// whatever the user's locale: every text the program shows is Russian.
// Returns false, leaving Qt's English texts, when the translation is not
// there (Debian's qt6-translations-l10n is not installed).
bool installQtRussianTexts(const QString &directory = {});
