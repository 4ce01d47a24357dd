// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// Keyboard input as the X11 platform delivers it, and text put into a field
// by each road other than the keyboard.

#include "tests/support/eventloop.h"
#include "tests/support/xclient.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace testsupport {

// Presses Ctrl with a letter key. On X11 such a key event carries the control
// character (Ctrl+V carries U+0016), which QTest::keyClick would not send.
inline void pressControl(QWidget *widget, Qt::Key letter)
{
    QTest::sendKeyEvent(QTest::Click, widget, letter, QString(QChar(letter - Qt::Key_A + 1)), Qt::ControlModifier);
}

// Types `text` as the X11 platform delivers it: one key event per character,
// a character outside the Basic Multilingual Plane as one event with both of
// its UTF-16 units, and a control character as Ctrl with its letter.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\r')
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        else if (c == U'\b')
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier);
        else if (c > 0 && c < 0x20)
            pressControl(widget, Qt::Key(Qt::Key_A + int(c) - 1));
        else if (QChar::requiresSurrogates(c))
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(QChar(char16_t(c)).toUpper().unicode()), QString(QChar(char16_t(c))), Qt::NoModifier);
    }
}

// Commits `text` to the widget as an input method does once the user has
// composed it.
inline void commitInputMethodText(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// The roads by which text gets into an edit field.
enum class Road { Type, Paste, InputMethod, MiddleButton, ContextMenu, Drop };

// A point inside the field past the end of its text, where a click or a
// drop puts the cursor at the end.
inline QPoint pastTheText(const QLineEdit *field)
{
    return QPoint(field->width() - 4, field->height() / 2);
}

// Opens the widget's context menu as a right-click on it does, and returns
// the menu once it is on the screen, or null if none opened.
inline QMenu *openContextMenu(QWidget *widget)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
}

// Drags `text` from elsewhere over the widget, as the window system hands
// it to the widget under the mouse, and lets it go at `at`; says whether the
// widget took it.
inline bool dropText(QWidget *widget, const QPoint &at, const QString &text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// The item of a line edit's context menu that reads `text` (QLineEdit's own
// text for it, as its tr() gives it), without the shortcut after the tab.
inline QAction *menuAction(const QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    const auto found = std::find_if(actions.begin(), actions.end(), [&text](const QAction *action) { return action->text().section(u'\t', 0, 0) == text; });
    return found == actions.end() ? nullptr : *found;
}

// Puts `text` into the focused field by `road`, and says whether that road
// could be taken. Typing, Ctrl+V, an input method's commit and the context
// menu's Paste put it in place of the selection, or at the cursor; the
// middle button pastes the selection clipboard, and a drop lets the text go,
// past the end of the field's text.
inline bool putText(QLineEdit *field, Road road, const QString &text)
{
    switch (road) {
    case Road::Type:
        typeText(field, text);
        return true;
    case Road::Paste:
        QGuiApplication::clipboard()->setText(text);
        pressControl(field, Qt::Key_V);
        return true;
    case Road::InputMethod:
        commitInputMethodText(field, text);
        return true;
    case Road::MiddleButton:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(field, Qt::MiddleButton, {}, pastTheText(field));
        return true;
    case Road::ContextMenu: {
        QGuiApplication::clipboard()->setText(text);
        QMenu *menu = openContextMenu(field);
        if (!menu)
            return false;
        QAction *paste = menuAction(menu, QLineEdit::tr("&Paste"));
        if (!paste || !paste->isEnabled())
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        return !QApplication::activePopupWidget();
    }
    case Road::Drop:
        return dropText(field, pastTheText(field), text);
    }
    return false;
}

// Replaces the whole text of a focused edit field by typing.
inline void retype(QWidget *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    pressControl(field, Qt::Key_A);
    typeText(field, text.isEmpty() ? QStringLiteral("\b") : text);
}

// Presses a key as the user would, through the X server, with the modifiers
// of `state` held, and runs the event loop until the program has handled its
// release: the key events carry the text the X11 platform gives them (U+007F
// for Delete, U+0001 for Ctrl+A, ...), which keys made up in process would not.
inline bool pressKeyOnServer(XClient &client, QWidget *window, uint32_t keysym, uint16_t state = 0)
{
    struct ReleaseWatch : QObject {
        bool released = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            released = released || (event->type() == QEvent::KeyRelease && watched->isWidgetType());
            return false;
        }
    } watch;
    QApplication::instance()->installEventFilter(&watch);
    client.pressKey(xcb_window_t(window->winId()), keysym, state);
    const bool handled = runEventLoopUntil([&watch] { return watch.released; }, 2000);
    QApplication::instance()->removeEventFilter(&watch);
    return handled;
}

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Road)
