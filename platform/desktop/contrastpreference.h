// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/desktop/portalpreference.h"

// Whether the desktop asks programs for high contrast, as the user has set
// it in the desktop's accessibility settings: GNOME's high-contrast switch,
// or the desktop-neutral contrast setting of newer portals.
class ContrastPreference : public PortalPreference {
    Q_OBJECT

public:
    explicit ContrastPreference(QObject *parent);

    // What one portal setting says: high contrast asked for or not, or
    // nothing when the setting is not about contrast or its value is not of
    // the setting's type.
    static std::optional<bool> asksForHighContrast(const QString &group, const QString &key, const QVariant &value);
};
