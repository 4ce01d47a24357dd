// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Writes the program icon as a PNG enlarged by a whole factor, each pixel
// becoming a square block, so that the pixel art stays sharp at the larger
// sizes of the icon theme.
// Usage: scale-icon ICON.xpm FACTOR OUTPUT.png

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: scale-icon ICON.xpm FACTOR OUTPUT.png\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    bool isNumber = false;
    const int factor = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (icon.isNull() || !isNumber || factor < 1) {
        std::fprintf(stderr, "scale-icon: cannot read %s or the factor %s\n", argv[1], argv[2]);
        return 1;
    }
    // Fast transformation is nearest neighbour: no pixel is blended with its
    // neighbours.
    const QImage scaled = icon.convertToFormat(QImage::Format_RGB32).scaled(icon.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "scale-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
