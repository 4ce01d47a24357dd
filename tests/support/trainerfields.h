// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// The trainer window's two edit fields, for tests whose table runs the same
// rows on both: a column of their own in the data, the name a row carries,
// and the field itself in a trainer window.

#include "platform/controls/limitedlineedit.h"
#include "platform/controls/spinedit.h"
#include "trainer/trainerwindow.h"

#include <QLineEdit>
#include <QMetaType>

namespace testsupport {

enum class Field { Tempo, Phrase };

// The field's name as the rows of a table start with it.
inline const char *fieldName(Field field)
{
    return field == Field::Tempo ? "tempo" : "phrase";
}

inline QLineEdit *fieldOf(const TrainerWindow *trainer, Field field)
{
    if (field == Field::Tempo)
        return trainer->tempoField;
    return trainer->phraseField;
}

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Field)
