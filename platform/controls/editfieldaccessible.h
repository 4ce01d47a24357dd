// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

class EditField;

// What assistive technology learns of an edit field: an editable text whose
// text, caret, selection and character positions are the line edit's, and
// which it may edit as it may edit any line edit.
//
// Qt 6.4's interface for a line edit reports every character as an attribute
// run of its own that ends where it starts; a screen reader that builds the
// text from those runs (Orca does, to find each run's language) then stops
// one character short and drops the last one. This interface reports the
// whole text as one run without attributes, so the text is read whole. Qt's
// line edit interface cannot be extended instead: it is not exported. On a
// Qt whose line edit reports a run that covers its text (its
// QAccessibleLineEdit::attributes), Qt's own interface can serve the phrase
// field again; the spin edit still needs this one for its value.
//
// Written for Qt 6.4.2; no report of the fault in Qt's bug tracker is known
// to us. qt_workarounds_test's textReadRunByRun reads QLineEdit's text run
// by run, expecting it to fail, and passes there on a Qt that has mended it.
class EditFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit EditFieldAccessible(EditField *field, QAccessible::Role role = QAccessible::EditableText);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;

    // The text interface.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

protected:
    EditField *field() const;
};
