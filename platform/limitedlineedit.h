#pragma once

#include <QLineEdit>

// A single-line edit whose typing limit stops typing and pasting without
// cutting a longer text that was put there by the program.
// (QLineEdit::setMaxLength would truncate such a text at once.)
class LimitedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit LimitedLineEdit(QWidget *parent);

    int typingLimit() const { return m_typingLimit; }
    void setTypingLimit(int limit) { m_typingLimit = limit; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Inserts as much of `text` as the limit leaves room for, replacing the
    // selection, without splitting a surrogate pair.
    void insertWithinLimit(const QString &text);
    void pasteWithinLimit();

    int m_typingLimit = 32767;
};
