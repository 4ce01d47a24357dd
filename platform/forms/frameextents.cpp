// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/forms/frameextents.h"

#include "platform/desktop/desktop.h"

#include <QCoreApplication>
#include <QWidget>

FrameExtents::FrameExtents(QObject *application)
    : QObject(application)
{
}

FrameExtents &FrameExtents::ofApplication()
{
    QCoreApplication *application = QCoreApplication::instance();
    auto *extents = application->findChild<FrameExtents *>(QString(), Qt::FindDirectChildrenOnly);
    return extents ? *extents : *new FrameExtents(application);
}

void FrameExtents::askEarly(QWidget *window)
{
    if (m_asker)
        return;
    m_asker = window;
    Desktop::current().requestFrameExtents(window);
}

void FrameExtents::readAnswer(QWidget *window)
{
    if (!m_frame)
        m_frame = Desktop::current().frameExtents(m_asker ? m_asker.data() : window);
}

bool FrameExtents::learnFrom(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(), frame.bottom() - client.bottom());
    if (margins.isNull())
        return false;
    m_frame = margins;
    return true;
}
