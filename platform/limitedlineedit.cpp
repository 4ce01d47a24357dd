#include "limitedlineedit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

LimitedLineEdit::LimitedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Dropped text would bypass the limit; classic edit fields take no drops.
    setAcceptDrops(false);
}

void LimitedLineEdit::insertWithinLimit(const QString &text)
{
    const qsizetype room = m_typingLimit - (this->text().size() - selectedText().size());
    QString fitting = text.left(std::max<qsizetype>(room, 0));
    if (!fitting.isEmpty() && fitting.back().isHighSurrogate())
        fitting.chop(1);
    // As in any edit field, the selection goes even when nothing of the new
    // text fits in its place.
    if (!fitting.isEmpty() || hasSelectedText())
        insert(fitting);
}

void LimitedLineEdit::pasteWithinLimit()
{
    insertWithinLimit(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void LimitedLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        pasteWithinLimit();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front().unicode() >= 0x20 && typed.front().unicode() != 0x7f) {
        insertWithinLimit(typed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LimitedLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    insertWithinLimit(commit);
}

void LimitedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        deselect();
        insertWithinLimit(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void LimitedLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &LimitedLineEdit::pasteWithinLimit);
    }
    menu->popup(event->globalPos());
}
