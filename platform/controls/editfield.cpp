// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/editfield.h"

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

namespace {

// Whether QLineEdit types the text of this key press rather than take it as
// a command: printable text (a format character, a private-use character or
// a surrogate pair included) without Ctrl, or with Ctrl and Alt together,
// which is AltGr on some keyboards. Keys that type nothing (Delete carries
// U+007F, Backspace U+0008) and Ctrl combinations are commands.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

// Watches a paste QLineEdit makes while the field runs one of its handlers.
// QLineEdit leaves the cursor after what it pasted, so the pasted text lies
// between the point it pastes at and the cursor. A paste the field's rules
// would change is refused, and QLineEdit takes it back and drops it from its
// undo history; a refusing round refuses any paste. Outside a paste (undo,
// redo, typing, the program setting the text) and for every edit that
// inserts nothing, it accepts all, as a line edit without a validator does.
class EditFieldGuard : public QValidator {
public:
    explicit EditFieldGuard(EditField *field)
        : QValidator(field)
        , m_field(field)
    {
    }

    enum class Round { Watching, Refusing };

    void begin(Round round, int insertAt)
    {
        m_round = round;
        m_insertAt = insertAt;
        m_admitted.reset();
    }

    // Ends the round; returns the admitted part of a refused paste.
    std::optional<QString> end()
    {
        m_round.reset();
        return std::exchange(m_admitted, std::nullopt);
    }

    State validate(QString &input, int &pos) const override
    {
        if (!m_round || pos <= m_insertAt)
            return Acceptable;
        if (*m_round == Round::Refusing)
            return Invalid;
        const QString pasted = input.mid(m_insertAt, pos - m_insertAt);
        QString admitted = m_field->admittedPart(EditField::Road::Pasting, pasted, input.size() - pasted.size());
        if (admitted == pasted)
            return Acceptable;
        m_admitted = std::move(admitted);
        return Invalid;
    }

private:
    EditField *m_field;
    std::optional<Round> m_round;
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

int EditField::replacementPoint() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

template <typename Handler>
void EditField::pasteBy(int insertAt, Handler handler)
{
    m_guard->begin(EditFieldGuard::Round::Watching, insertAt);
    handler();
    const std::optional<QString> admitted = m_guard->end();
    if (!admitted || admitted->isEmpty())
        return;
    // QLineEdit has taken the refused paste back, selection included, and
    // left the undo step it opened for it open: the admitted part fills it.
    insert(*admitted);
    // QLineEdit closes the undo step of a paste after it; a second paste by
    // the same road, refused, closes this one in the same way.
    m_guard->begin(EditFieldGuard::Round::Refusing, cursorPosition());
    handler();
    m_guard->end();
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
    } else if (event->matches(QKeySequence::Paste)) {
        // Ctrl+V, Shift+Insert, and Ctrl+Shift+Insert for the X selection.
        pasteBy(replacementPoint(), [this, event] { QLineEdit::keyPressEvent(event); });
    } else if (typesText(event)) {
        const QString typed = event->text();
        const QString admitted = admittedPart(Road::Typing, typed, text().size() - selectedText().size());
        if (admitted == typed) {
            QLineEdit::keyPressEvent(event);
        } else if (!admitted.isEmpty()) {
            QKeyEvent admittedKey(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(), event->nativeModifiers(),
                                  admitted, event->isAutoRepeat(), event->count(), event->device());
            QLineEdit::keyPressEvent(&admittedKey);
            event->setAccepted(admittedKey.isAccepted());
        }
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
    pasteBy(cursorPosition(), [this, event] { QLineEdit::mouseReleaseEvent(event); });
}

void EditField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!isReadOnly())
        routeMenuPaste(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool EditField::routeMenuPaste(QMenu *menu)
{
    // Qt makes the connection to QLineEdit::paste() by name or by member
    // pointer; whichever it is, it is taken down here.
    const QList<QAction *> actions = menu->actions();
    const auto paste = std::find_if(actions.begin(), actions.end(), [this](QAction *action) {
        return disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) || disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
    });
    if (paste == actions.end()) {
        static bool warned = false;
        if (!std::exchange(warned, true))
            qWarning("EditField: the line edit's context menu has no Paste connected to QLineEdit::paste(); its Paste goes past the field's rules");
        return false;
    }
    connect(*paste, &QAction::triggered, this, &EditField::pasteFromMenu);
    return true;
}

void EditField::pasteFromMenu()
{
    pasteBy(replacementPoint(), [this] { paste(); });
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
    // When nothing fits, an empty text is dropped: the cursor still goes
    // where the text was let go.
    QMimeData admittedData;
    admittedData.setText(admitted.isEmpty() ? QStringLiteral("") : admitted);
    QDropEvent filtered(event->position(), event->possibleActions(), &admittedData, event->buttons(), event->modifiers(), event->type());
    filtered.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&filtered);
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}
