// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/editfieldaccessible.h"

class SpinEdit;

// What assistive technology learns of a spin edit: a spin button whose text
// is its editable text and whose value, range and step are numbers, as Qt
// tells of its own spin box. The range is also the field's description,
// which screen readers speak with it.
class SpinEditAccessible : public EditFieldAccessible, public QAccessibleValueInterface {
public:
    explicit SpinEditAccessible(SpinEdit *spin);

    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    SpinEdit *spin() const;
};
