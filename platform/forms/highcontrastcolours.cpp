// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/forms/highcontrastcolours.h"

#include "platform/controls/label.h"

void HighContrastColours::add(Label *label, const QColor &text, const std::optional<QColor> &background)
{
    // A label without a background of its own reports an invalid colour.
    const QColor layoutBackground = label->background();
    const Pair layout{label->textColour(), layoutBackground.isValid() ? std::optional(layoutBackground) : std::nullopt};
    m_labels.push_back({label, layout, {text, background}});
}

void HighContrastColours::show(bool highContrast) const
{
    for (const Entry &entry : m_labels) {
        const Pair &pair = highContrast ? entry.highContrast : entry.layout;
        if (entry.label->textColour() != pair.text)
            entry.label->setTextColour(pair.text);
        if (entry.label->background() != pair.background.value_or(QColor()))
            entry.label->setBackground(pair.background);
    }
}
