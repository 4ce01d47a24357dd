// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/motionpreference.h"

#include "platform/desktop/portal.h"

namespace {

const QString gnomeInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kdeGlobalsGroup = QStringLiteral("org.kde.kdeglobals.KDE");

} // namespace

MotionPreference::MotionPreference(QObject *parent)
    : PortalPreference({appearanceSettings, gnomeInterfaceGroup, kdeGlobalsGroup}, &MotionPreference::asksForReducedMotion, parent)
{
}

std::optional<bool> MotionPreference::asksForReducedMotion(const QString &group, const QString &key, const QVariant &value)
{
    bool converts = false;
    if (group == appearanceSettings && key == QLatin1String("reduced-motion")) {
        // 0 is no preference, 1 asks for reduced motion.
        const uint asked = value.toUInt(&converts);
        return converts ? std::optional(asked == 1) : std::nullopt;
    }
    if (group == gnomeInterfaceGroup && key == QLatin1String("enable-animations")) {
        if (value.metaType() != QMetaType::fromType<bool>())
            return std::nullopt;
        return !value.toBool();
    }
    if (group == kdeGlobalsGroup && key == QLatin1String("AnimationDurationFactor")) {
        // KDE scales every animation's length by this factor; 0 makes them
        // instant.
        const double factor = value.toDouble(&converts);
        return converts ? std::optional(factor == 0) : std::nullopt;
    }
    return std::nullopt;
}
