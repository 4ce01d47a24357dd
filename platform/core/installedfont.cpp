// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/core/installedfont.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <utility>

QString installedFamily(const QString &family)
{
    // Liberation Sans and Liberation Serif have the same glyph widths as the
    // two families the layouts name, so texts keep their designed widths;
    // the others are fall-backs.
    static const std::pair<QString, QStringList> substitutes[] = {
        {QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif")}},
    };
    static const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [](const QString &name) { return installed.contains(name, Qt::CaseInsensitive); };
    if (isInstalled(family))
        return family;
    const auto known = std::find_if(std::begin(substitutes), std::end(substitutes), [&](const auto &entry) { return entry.first == family; });
    if (known == std::end(substitutes))
        return family;
    const auto substitute = std::find_if(known->second.begin(), known->second.end(), isInstalled);
    return substitute == known->second.end() ? family : *substitute;
}

QFont pixelFont(const QString &family, int pixelHeight, bool underline)
{
    QFont font(installedFamily(family));
    font.setPixelSize(pixelHeight);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setUnderline(underline);
    return font;
}
