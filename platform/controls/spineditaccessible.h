// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/editfieldaccessible.h"

class SpinEdit;

// What assistive technology learns of a spin edit: a spin button whose text
// is its editable text and whose value, range and step are numbers, as Qt
// tells of its own spin box. The range is also the field's description,
// which screen readers speak with it.
//
// Its text is read as the edit field's is, whole, where Qt 6.4.2's spin box
// reads it through its line edit and loses it in the same way (no report in
// Qt's bug tracker is known to us). The spin edit is a line edit, so it needs
// an interface of its own for its role and value whatever the Qt; on a Qt
// whose spin box and line edit read their text whole, qt_workarounds_test's
// textReadRunByRun passes on QSpinBox and QLineEdit, and the text interface
// here can be Qt's.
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
