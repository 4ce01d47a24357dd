// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/memoaccessible.h"

#include "platform/controls/memo.h"

#include <QFontMetrics>

MemoAccessible::MemoAccessible(Memo *memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{
}

Memo *MemoAccessible::memo() const
{
    return static_cast<Memo *>(widget());
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString MemoAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return memo()->toPlainText();
    return QAccessibleWidget::text(t);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = memo()->isReadOnly();
    state.editable = !memo()->isReadOnly();
    state.selectableText = true;
    state.multiLine = true;
    return state;
}

QTextCursor MemoAccessible::cursorAt(int offset) const
{
    QTextCursor cursor(memo()->document());
    cursor.setPosition(qBound(0, offset, characterCount()));
    return cursor;
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return {};
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(qBound(0, endOffset, characterCount()), QTextCursor::KeepAnchor);
    // A cursor's text separates the paragraphs with the Unicode paragraph
    // separator; the memo's text has line breaks there.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

int MemoAccessible::characterCount() const
{
    // The document counts the end of its last paragraph, which is no
    // character of the text.
    return memo()->document()->characterCount() - 1;
}

QString MemoAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    // One run over the whole text, in the window's font: the memo's plain
    // text has no attributes of its own.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

int MemoAccessible::cursorPosition() const
{
    return memo()->textCursor().position();
}

void MemoAccessible::setCursorPosition(int position)
{
    memo()->setTextCursor(cursorAt(position));
}

int MemoAccessible::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = memo()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    // A plain text edit holds one selection: adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = memo()->textCursor();
    cursor.clearSelection();
    memo()->setTextCursor(cursor);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(qBound(0, endOffset, characterCount()), QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

QRect MemoAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    // The caret's rectangle before the character places it; the character
    // is as wide as its advance in the memo's font.
    const QRect caret = memo()->cursorRect(cursorAt(offset));
    const QFontMetrics metrics(memo()->font());
    const QRect local(caret.center().x(), caret.top(), metrics.horizontalAdvance(text(offset, offset + 1)), caret.height());
    return QRect(memo()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    if (!memo()->viewport()->rect().contains(local))
        return -1;
    return memo()->cursorForPosition(local).position();
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The memo scrolls to keep the caret visible: the caret visits the end
    // of the substring, then its start.
    setCursorPosition(endIndex);
    setCursorPosition(startIndex);
}

QPair<int, int> MemoAccessible::unitAt(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    if (boundaryType != QAccessible::WordBoundary)
        return QAccessible::qAccessibleTextBoundaryHelper(cursorAt(offset), boundaryType);
    // A word ends where Ctrl+Right puts the caret, at the start of the next
    // word, and starts where Ctrl+Left from there puts it.
    QTextCursor cursor = cursorAt(offset);
    cursor.movePosition(QTextCursor::NextWord);
    const int end = cursor.position();
    cursor.movePosition(QTextCursor::PreviousWord);
    return {qMin(cursor.position(), offset), end};
}

QString MemoAccessible::unitText(QPair<int, int> unit, int *startOffset, int *endOffset) const
{
    *startOffset = unit.first;
    *endOffset = unit.second;
    return text(unit.first, unit.second);
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return unitText(unitAt(offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    const int start = unitAt(offset, boundaryType).first;
    if (start <= 0)
        return unitText({0, 0}, startOffset, endOffset);
    return unitText(unitAt(start - 1, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    const int end = unitAt(offset, boundaryType).second;
    if (end >= characterCount())
        return unitText({characterCount(), characterCount()}, startOffset, endOffset);
    return unitText(unitAt(end, boundaryType), startOffset, endOffset);
}

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void MemoAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Assistive technology edits an editable memo as the program does; a
    // read-only one stays as it is, as for the keyboard.
    if (memo()->isReadOnly() || startOffset < 0 || startOffset > endOffset)
        return;
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(qBound(0, endOffset, characterCount()), QTextCursor::KeepAnchor);
    cursor.insertText(text);
}
