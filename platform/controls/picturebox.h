// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/core/jpegpicture.h"

#include <QWidget>

#include <optional>

// A picture box. It draws its JPEG picture from its top-left corner at the
// picture's own size, clipped to the box: never stretched, never centred.
// Outside the picture the window's background shows through. The picture is
// decoded on the first paint; if that fails, the error goes to the
// program's error box once, and the box stays empty from then on.
class PictureBox : public QWidget {
    Q_OBJECT
    // The file, a resource compiled into the program, that holds the JPEG
    // picture a window's layout gives the box.
    Q_PROPERTY(QString pictureFile READ pictureFile WRITE setPictureFile)

public:
    explicit PictureBox(QWidget *parent);

    void setPicture(JpegPicture picture);
    QString pictureFile() const { return m_pictureFile; }
    // Reads the picture from `path`; a layout that names a file that is
    // missing is at fault, and std::logic_error says so.
    void setPictureFile(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<JpegPicture> m_picture;
    QString m_pictureFile;
    bool m_broken = false;
};
