// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/editfieldaccessible.h"

#include "platform/controls/editfield.h"

#include <QFontMetrics>

EditFieldAccessible::EditFieldAccessible(EditField *field, QAccessible::Role role)
    : QAccessibleWidget(field, role)
{
}

EditField *EditFieldAccessible::field() const
{
    return static_cast<EditField *>(widget());
}

void *EditFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString EditFieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->displayText();
    return QAccessibleWidget::text(t);
}

void EditFieldAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Value)
        field()->setText(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State EditFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = field()->isReadOnly();
    state.editable = !field()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString EditFieldAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return {};
    return field()->displayText().mid(startOffset, endOffset - startOffset);
}

int EditFieldAccessible::characterCount() const
{
    return int(field()->displayText().size());
}

QString EditFieldAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    // One run over the whole text, in the window's font: a field's text has
    // no attributes of its own.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

int EditFieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void EditFieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

int EditFieldAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void EditFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

void EditFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit holds one selection: adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void EditFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void EditFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

QRect EditFieldAccessible::characterRect(int offset) const
{
    const QString shown = field()->displayText();
    if (offset < 0 || offset >= shown.size())
        return {};
    // The caret's rectangle places the text: a character lies as far from
    // the caret as the text between them is wide.
    const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(field()->font());
    const int caretX = caret.center().x();
    const int left = caretX + metrics.horizontalAdvance(shown.left(offset)) - metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
    const QRect local(left, caret.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int EditFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    for (int offset = 0; offset < characterCount(); ++offset) {
        const QRect character = characterRect(offset);
        if (point.x() >= character.left() && point.x() <= character.right())
            return offset;
    }
    return -1;
}

void EditFieldAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The line edit scrolls to keep the caret visible: the caret visits the
    // end of the substring, then its start.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

void EditFieldAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void EditFieldAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditFieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // As with any line edit, assistive technology sets the text as the
    // program does, past the rules for what a user types.
    if (startOffset < 0 || startOffset > endOffset)
        return;
    QString changed = field()->text();
    changed.replace(startOffset, endOffset - startOffset, text);
    field()->setText(changed);
}
