// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/desktop/contrastpreference.h"

#include "platform/desktop/portal.h"

namespace {

const QString gnomeAccessibilityGroup = QStringLiteral("org.gnome.desktop.a11y.interface");

} // namespace

ContrastPreference::ContrastPreference(QObject *parent)
    : PortalPreference({appearanceSettings, gnomeAccessibilityGroup}, &ContrastPreference::asksForHighContrast, parent)
{
}

std::optional<bool> ContrastPreference::asksForHighContrast(const QString &group, const QString &key, const QVariant &value)
{
    if (group == appearanceSettings && key == QLatin1String("contrast")) {
        // 0 is no preference, 1 asks for higher contrast.
        bool converts = false;
        const uint asked = value.toUInt(&converts);
        return converts ? std::optional(asked == 1) : std::nullopt;
    }
    if (group == gnomeAccessibilityGroup && key == QLatin1String("high-contrast")) {
        if (value.metaType() != QMetaType::fromType<bool>())
            return std::nullopt;
        return value.toBool();
    }
    return std::nullopt;
}
