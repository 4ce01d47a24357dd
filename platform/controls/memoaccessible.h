// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QTextCursor>

class Memo;

// What assistive technology learns of a memo: a multi-line text, editable or
// read-only, whose text, caret, selection, lines and characters are the
// plain text edit's, as Qt tells of its own plain text edit.
//
// The difference is the word. AT-SPI's word runs from the start of one word
// to the start of the next, blanks included, and a screen reader leans on
// that: Orca 43, reading the first word the user moves over with Ctrl+Right,
// takes it from the word the caret left, up to the caret, and only if that
// word reaches the caret. Qt 6.4's interface ends a word at its last letter
// (its own AT-SPI test expects that failure), and Qt's Ctrl+Right puts the
// caret at the start of the next word, so Orca found an empty word and said
// nothing. Here a word runs to where Ctrl+Right puts the caret. Qt's plain
// text edit interface cannot be extended instead: it is not exported. On a
// Qt whose word for AT-SPI's word start boundary ends at the next word
// (QAccessibleTextWidget::textAtOffset), this interface can go:
// accessibility_test's memoWordRunsToTheNextWord expects Qt's plain text
// edit to fail and then passes there. Written for Qt 6.4.2; no report of the
// fault in Qt's bug tracker is known to us.
class MemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessible(Memo *memo);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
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
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    Memo *memo() const;
    QTextCursor cursorAt(int offset) const;
    QPair<int, int> unitAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    QString unitText(QPair<int, int> unit, int *startOffset, int *endOffset) const;
};
