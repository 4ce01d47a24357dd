// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/forms/autoscrollarea.h"

#include <QChildEvent>
#include <QCoreApplication>

#include <algorithm>

AutoScrollArea::AutoScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , m_client(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // Resizing a widget repaints all of it unless its contents stay where
    // they are; here they do, as the children keep their places and the
    // client only grows or shrinks at its right and bottom edges. So a
    // resize repaints only the strip it uncovers, not every control.
    m_client->setAttribute(Qt::WA_StaticContents);
    setWidget(m_client);
    m_client->installEventFilter(this);
}

bool AutoScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    } else if (watched != m_client && watched->parent() == m_client) {
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            updateClientExtent();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void AutoScrollArea::updateClientExtent()
{
    // The client reaches exactly as far as its visible children, so the
    // scroll area shows a bar only while one of them lies past an edge.
    QRect extent;
    for (QWidget *child : m_client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            extent |= child->geometry();
    }
    const QSize size(std::max(extent.right() + 1, 0), std::max(extent.bottom() + 1, 0));
    if (size == m_client->size())
        return;
    m_client->resize(size);
    // The scroll area shows or hides its bars in a queued call; make it now,
    // so that a repaint right after a child is shown or hidden (the
    // trainer's tick) already has the bars right.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
