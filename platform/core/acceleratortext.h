// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A label text with its accelerator marks resolved: "&&" stands for one "&",
// and a single "&" is not drawn but underlines the character after it.
struct AcceleratorText {
    QString shown;
    // Ranges of `shown`, in UTF-16 units, to draw underlined; a character
    // outside the Basic Multilingual Plane is one range of two units.
    struct Underline {
        qsizetype start;
        qsizetype length;
        bool operator==(const Underline &) const = default;
    };
    QList<Underline> underlines;

    static AcceleratorText parse(QStringView text);

    // An empty text, or a lone "&", still takes the room of one blank.
    static bool measuresAsBlank(QStringView text);
};
