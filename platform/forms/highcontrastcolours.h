// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>

#include <optional>
#include <vector>

class Label;

// The colours of a window's labels that its layout fixes, and the pairs of
// at least 7 : 1 that stand in for them while the desktop asks for high
// contrast. A label without a background of its own stays on the window's
// colour in both. Only the colours change: fonts, sizes and places stay as
// the layout has them.
class HighContrastColours {
public:
    // Keeps the colours `label` has from its layout, and draws it in `text`
    // on `background` (the window's colour when none) under high contrast.
    void add(Label *label, const QColor &text, const std::optional<QColor> &background = std::nullopt);
    // Draws each label in its high-contrast pair if `highContrast`, else in
    // its layout's colours. A label that already shows them is left alone,
    // so that it is not drawn again.
    void show(bool highContrast) const;

private:
    struct Pair {
        QColor text;
        std::optional<QColor> background;
    };
    struct Entry {
        Label *label;
        Pair layout;
        Pair highContrast;
    };

    std::vector<Entry> m_labels;
};
