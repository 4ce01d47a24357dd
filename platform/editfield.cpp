// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "editfield.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>

// Watches the insertions QLineEdit makes while the field runs one of its
// handlers on a road. QLineEdit leaves the cursor after what it inserted, so
// the inserted text lies between the point it inserts at and the cursor. An insertion the field's rules would
// change is refused: QLineEdit then takes it back and drops it from its undo
// history. Outside a road (undo, redo, the program setting the text) and
// for every edit that inserts nothing, it accepts all, as a line edit
// without a validator does.
class EditFieldGuard : public QValidator {
public:
    explicit EditFieldGuard(EditField *field)
        : QValidator(field)
        , m_field(field)
    {
    }

    void begin(EditField::Road road, int insertAt)
    {
        m_road = road;
        m_insertAt = insertAt;
        m_admitted.reset();
    }

    // Ends the road; returns the admitted part of a refused insertion.
    std::optional<QString> end()
    {
        m_road.reset();
        return std::exchange(m_admitted, std::nullopt);
    }

    State validate(QString &input, int &pos) const override
    {
        if (!m_road || pos <= m_insertAt)
            return Acceptable;
        const QString inserted = input.mid(m_insertAt, pos - m_insertAt);
        QString admitted = m_field->admittedPart(*m_road, inserted, input.size() - inserted.size());
        if (admitted == inserted)
            return Acceptable;
        m_admitted = std::move(admitted);
        return Invalid;
    }

private:
    EditField *m_field;
    std::optional<EditField::Road> m_road;
    int m_insertAt = 0;
    mutable std::optional<QString> m_admitted;
};

EditField::EditField(QWidget *parent)
    : QLineEdit(parent)
    , m_guard(new EditFieldGuard(this))
{
    setValidator(m_guard);
}

QString EditField::admittedPart(Road, const QString &text, qsizetype)
{
    return text;
}

template <typename Handler>
void EditField::editBy(Road road, int insertAt, Handler handler)
{
    m_guard->begin(road, insertAt);
    handler();
    const std::optional<QString> admitted = m_guard->end();
    // QLineEdit has put the selection back with the refused text; the part
    // let in takes its place as the one insertion of this edit.
    if (admitted && !admitted->isEmpty())
        insert(*admitted);
}

int EditField::replacementPoint() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    // Undo and redo bring back text that was let in when it was first
    // typed, or that the program set.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Every paste key (Ctrl+V, Shift+Insert, and Ctrl+Shift+Insert for the
    // X selection) is a paste; any other key that inserts text types it.
    editBy(event->matches(QKeySequence::Paste) ? Road::Pasting : Road::Typing, replacementPoint(), [this, event] { QLineEdit::keyPressEvent(event); });
}

void EditField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit replaces the selection, then the range the event names
    // around the cursor (which an input method may send in the same event).
    const qsizetype kept = text().size() - selectedText().size();
    const int at = std::max(0, replacementPoint() + event->replacementStart());
    const bool replaces = event->replacementLength() > 0 && at + event->replacementLength() <= kept;
    const QString admitted = admittedPart(Road::Typing, commit, kept - (replaces ? event->replacementLength() : 0));
    if (admitted == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The same event, pre-edit, replacement and attributes included, with
    // only the committed text changed.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void EditField::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X selection on release, at the cursor
    // its press has put where it went down, after dropping any selection.
    editBy(Road::Pasting, cursorPosition(), [this, event] { QLineEdit::mouseReleaseEvent(event); });
}

void EditField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!isReadOnly()) {
        // The menu's Paste is QLineEdit's, connected to its paste() slot;
        // it is moved to the field's own paste so that the rules see it.
        // Qt has made that connection by name and by member pointer.
        const QList<QAction *> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [this](QAction *action) {
            return disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) || disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        });
        if (paste == actions.end())
            qFatal("EditField: the line edit's context menu has no Paste connected to QLineEdit::paste()");
        connect(*paste, &QAction::triggered, this, &EditField::pasteFromMenu);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EditField::pasteFromMenu()
{
    editBy(Road::Pasting, replacementPoint(), [this] { paste(); });
}

void EditField::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (isReadOnly() || !data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A drop is a paste where the text is let go; the selection stays in
    // the text, so all of the text is kept.
    const QString dropped = data->text();
    const QString admitted = admittedPart(Road::Pasting, dropped, text().size());
    if (admitted == dropped) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (admitted.isEmpty()) {
        event->ignore();
        return;
    }
    QMimeData admittedData;
    admittedData.setText(admitted);
    QDropEvent filtered(event->position(), event->possibleActions(), &admittedData, event->buttons(), event->modifiers(), event->type());
    filtered.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&filtered);
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}
