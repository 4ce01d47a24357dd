// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/picturebox.h"

#include "platform/controls/errorbox.h"
#include "platform/core/platformerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <stdexcept>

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

void PictureBox::setPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("picture box: the picture " + path.toStdString() + " is missing");
    m_pictureFile = path;
    setPicture(JpegPicture(file.readAll()));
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
