// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

// A single-line edit field that tells typed text from pasted text, whatever
// road it comes by. A key that types a character and an input method's
// commit are typing; Ctrl+V or Shift+Insert, the context menu's Paste, the
// middle button's paste of the selection and a drop are pasting. Subclasses
// decide what each becomes. Keys that type nothing (arrows, Home, End,
// Delete, Ctrl+X, Ctrl+Z ...) work as in any line edit.
class EditField : public QLineEdit {
    Q_OBJECT

public:
    explicit EditField(QWidget *parent);

protected:
    // Put typed or pasted text in place of the selection, or at the cursor.
    // Both take the text as it is unless a subclass says otherwise.
    virtual void insertTyped(const QString &text);
    virtual void insertPasted(const QString &text);

    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void pasteClipboard();
};
