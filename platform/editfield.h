// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

class EditFieldGuard;

// A single-line edit field whose own rules filter what the user types or
// pastes, and which otherwise is QLineEdit itself. QLineEdit does every
// edit, so that undo steps, input methods, drag and drop, the context menu
// and the keys behave exactly as in any line edit; the field only sees to
// it that text the rules refuse does not stay.
//
// How: the field knows by which road an edit comes (a key that types, or a
// paste by keys, menu or middle button), and a validator it installs
// refuses an insertion on such a road that the rules would change. QLineEdit
// then takes the insertion back and out of its undo history, and the field
// inserts the part the rules let in. An input method's commit and a drop
// carry their text in the event, so the field hands QLineEdit the event
// with the admitted text in place of the original.
class EditField : public QLineEdit {
    Q_OBJECT

public:
    explicit EditField(QWidget *parent);

protected:
    enum class Road { Typing, Pasting };

    // The part of `text`, typed or pasted by `road` into a text that keeps
    // `keptLength` characters once the selection is replaced, that the
    // field's rules let in. Called once for each insertion; a field may
    // beep for what it drops. Lets everything in unless a subclass says
    // otherwise.
    virtual QString admittedPart(Road road, const QString &text, qsizetype keptLength);

    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class EditFieldGuard;

    // Runs one of QLineEdit's handlers with the field's rules watching any
    // insertion it makes at `insertAt`, then inserts the admitted part of a
    // refused one.
    template <typename Handler>
    void editBy(Road road, int insertAt, Handler handler);
    // Where QLineEdit inserts typed or pasted text: in place of the
    // selection, or at the cursor.
    int replacementPoint() const;
    void pasteFromMenu();

    EditFieldGuard *m_guard;
};
