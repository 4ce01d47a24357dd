// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/picturebox.h"

#include "platform/controls/errorbox.h"
#include "platform/core/platformerror.h"

#include <QCoreApplication>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::setPicture(JpegPicture picture)
{
    m_picture = std::move(picture);
    m_broken = false;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (!m_picture || m_broken)
        return;
    try {
        const QImage &image = m_picture->image();
        QPainter painter(this);
        // Above one device pixel per pixel the picture is enlarged; smooth it
        // rather than repeat its pixels in blocks.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPoint(0, 0), image);
    } catch (const PlatformError &error) {
        // The error box runs an event loop of its own, which must not start
        // inside a paint event, so it is shown once control is back in the
        // main loop. The picture is not tried again: every repaint would
        // otherwise bring the box back.
        m_broken = true;
        QMetaObject::invokeMethod(
            qApp, [message = QString::fromUtf8(error.what())] { showErrorBox(message); }, Qt::QueuedConnection);
    }
}
