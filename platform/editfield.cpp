// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "editfield.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <QtGui/private/qinputcontrol_p.h>

namespace {

// Whether a key press types its text, as Qt's own line edit decides it: a
// printable character does, while an editing key (Delete carries U+007F on
// X11 and Wayland), a control character or a Ctrl combination does not.
bool typesText(const QKeyEvent *event)
{
    return QInputControl(QInputControl::LineEdit).isAcceptableInput(event);
}

} // namespace

EditField::EditField(QWidget *parent)
    : QLineEdit(parent)
{
}

void EditField::insertTyped(const QString &text)
{
    insert(text);
}

void EditField::insertPasted(const QString &text)
{
    // As in any edit field, an empty paste still takes the selection away.
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

void EditField::pasteClipboard()
{
    insertPasted(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
    } else if (event == QKeySequence::Paste) {
        pasteClipboard();
    } else if (typesText(event)) {
        insertTyped(event->text());
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void EditField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The line edit takes the rest of the event (the text being composed
    // and its attributes); the committed text is typing.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    insertTyped(commit);
}

void EditField::mouseReleaseEvent(QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // The press has put the cursor where the button went down.
        deselect();
        insertPasted(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void EditField::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is built here rather than taken from QLineEdit, whose Paste
    // would put the clipboard into the text past what this field makes of
    // pasted text. The commands and their texts are the line edit's own.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const char *name, const QString &text, QKeySequence::StandardKey keys, bool enabled, auto command) {
        QAction *action = menu->addAction(text + u'\t' + QKeySequence(keys).toString(QKeySequence::NativeText));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, command);
    };
    const bool editable = !isReadOnly();
    add("edit-undo", QLineEdit::tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), &QLineEdit::undo);
    add("edit-redo", QLineEdit::tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), &QLineEdit::redo);
    menu->addSeparator();
    add("edit-cut", QLineEdit::tr("Cu&t"), QKeySequence::Cut, editable && hasSelectedText(), &QLineEdit::cut);
    add("edit-copy", QLineEdit::tr("&Copy"), QKeySequence::Copy, hasSelectedText(), &QLineEdit::copy);
    add("edit-paste", QLineEdit::tr("&Paste"), QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(), &EditField::pasteClipboard);
    add("edit-delete", QLineEdit::tr("Delete"), QKeySequence::Delete, editable && hasSelectedText(), &QLineEdit::del);
    menu->addSeparator();
    add("select-all", QLineEdit::tr("Select All"), QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(), &QLineEdit::selectAll);
    menu->popup(event->globalPos());
}

void EditField::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A drop is a paste at the point where the text is let go.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    event->acceptProposedAction();
    insertPasted(event->mimeData()->text());
}
