// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/desktop/portalpreference.h"

// Whether the desktop asks programs for less motion, as the user has set it
// in the desktop's settings: animations turned off in GNOME or another GTK
// desktop, an animation speed of "instant" in KDE, or the desktop-neutral
// reduced-motion setting.
class MotionPreference : public PortalPreference {
    Q_OBJECT

public:
    explicit MotionPreference(QObject *parent);

    // What one portal setting says: reduced motion asked for or not, or
    // nothing when the setting is not about motion or its value is not of
    // the setting's type.
    static std::optional<bool> asksForReducedMotion(const QString &group, const QString &key, const QVariant &value);
};
