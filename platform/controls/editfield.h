// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

class EditFieldGuard;
class QMenu;

// A single-line edit field whose own rules filter what the user types or
// pastes, and which otherwise is QLineEdit itself. QLineEdit does every
// edit, so that undo steps, input methods, drag and drop, the context menu
// and the keys behave exactly as in any line edit; the field only changes
// the text that comes in.
//
// How: a key that types and an input method's commit carry their text in
// the event, and so does a drop: the field hands QLineEdit the same event
// with only the admitted text in it. A paste (by keys, menu or middle
// button) takes its text from the clipboard inside QLineEdit, so the field
// lets QLineEdit paste under a validator that refuses the paste when the
// rules would change it; QLineEdit then takes the paste back and out of its
// undo history, and the field pastes the admitted part as one undo step of
// its own, as QLineEdit's paste is.
//
// Written for Qt 6.4.2, whose line edit, when its validator changes a text,
// drops its undo history, so that a validator cannot let in the admitted
// part itself; no report in Qt's bug tracker is known to us. On a Qt that
// keeps a changed paste as one undo step, qt_workarounds_test's
// pasteChangedByRulesIsOneUndoStep passes on QLineEdit, and a validator that
// changes the text can take the place of the field's paste handling.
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

    // Moves the Paste of a menu made by createStandardContextMenu() to the
    // field's own paste, so that the rules see it, and says whether it
    // could. Written for Qt 6.4.2, which connects that Paste to
    // QLineEdit::paste(); where a Qt connects it otherwise, the menu is left
    // as Qt made it and pastes as any line edit does, with one warning in
    // the run.
    bool routeMenuPaste(QMenu *menu);

private:
    friend class EditFieldGuard;

    // Runs one of QLineEdit's handlers that may paste at `insertAt`, with
    // the field's rules watching the paste, and pastes the admitted part of
    // a refused one.
    template <typename Handler>
    void pasteBy(int insertAt, Handler handler);
    // Where QLineEdit inserts typed or pasted text: in place of the
    // selection, or at the cursor.
    int replacementPoint() const;
    void pasteFromMenu();

    EditFieldGuard *m_guard;
};
