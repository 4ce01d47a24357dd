// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QPointer>

class Label;

// What assistive technology learns of a Label, which Qt, not knowing our
// custom widget, would show as an unnamed box: a label is static text and a
// LinkLabel a link that can be pressed, each named by its shown text (the
// accelerator marks resolved). A label that names a field says so through
// the Labelled relation; the field carries the name.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(Label *label);

    // Makes Qt use this interface for every Label, our own for every edit
    // field, and show each of our top-level windows as a window; safe to
    // call repeatedly.
    static void install();

    // Names `field` by `label` beside it: the label's shown text joins the
    // name that the labels before it gave the field, after a blank, and the
    // label's interface learns which field it names.
    static void labelField(QWidget *field, Label *label);
    // Describes `field` by the shown text of a label beside it, such as a
    // note of its limit, which screen readers speak after its name and value.
    static void describeField(QWidget *field, const Label *label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    Label *label() const;
    bool isLink() const;

    QList<QPointer<QWidget>> m_labelled;
};
