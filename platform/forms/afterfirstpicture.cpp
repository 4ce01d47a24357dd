// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/forms/afterfirstpicture.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

AfterFirstPicture::AfterFirstPicture(QWidget *window, std::function<void()> action)
    : QObject(window)
    , m_window(window)
    , m_action(std::move(action))
{
    window->installEventFilter(this);
}

bool AfterFirstPicture::eventFilter(QObject *watched, QEvent *event)
{
    // The window's native window exists once it is shown; the window
    // system's first exposure of it is answered by painting, right after
    // this event filter, so the action is queued behind that.
    if (watched == m_window && event->type() == QEvent::Show) {
        if (QWindow *handle = m_window->windowHandle())
            handle->installEventFilter(this);
    } else if (watched != m_window && event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
        m_window->removeEventFilter(this);
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_action();
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
