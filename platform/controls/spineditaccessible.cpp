// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/spineditaccessible.h"

#include "platform/controls/spinedit.h"

#include <algorithm>

SpinEditAccessible::SpinEditAccessible(SpinEdit *spin)
    : EditFieldAccessible(spin, QAccessible::SpinBox)
{
}

SpinEdit *SpinEditAccessible::spin() const
{
    return static_cast<SpinEdit *>(widget());
}

void *SpinEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return EditFieldAccessible::interface_cast(type);
}

QVariant SpinEditAccessible::currentValue() const
{
    return spin()->value();
}

void SpinEditAccessible::setCurrentValue(const QVariant &value)
{
    // A value from outside is held to the range, as the arrows hold it.
    spin()->setValue(std::clamp(value.toInt(), spin()->minimum(), spin()->maximum()));
}

QVariant SpinEditAccessible::maximumValue() const
{
    return spin()->maximum();
}

QVariant SpinEditAccessible::minimumValue() const
{
    return spin()->minimum();
}

QVariant SpinEditAccessible::minimumStepSize() const
{
    return spin()->singleStep();
}
