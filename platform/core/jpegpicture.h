// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// A JPEG picture held as its encoded bytes. Loading copies the bytes and
// reads only the header, which gives the size; the first call to image()
// decodes the whole picture at full size into 24-bit RGB and keeps the
// result for every later call. libjpeg reports any error it meets as a
// PlatformError "JPEG error #N", N being libjpeg's message number; its
// warnings (a stream that ends early, for one) are not errors and are
// ignored, as the decoder then fills in what is missing. A picture wider or
// higher than 4096 pixels is refused with libjpeg's own error for a picture
// too large (JERR_IMAGE_TOO_BIG).
class JpegPicture {
public:
    // Throws PlatformError when the header cannot be read.
    explicit JpegPicture(const QByteArray &bytes);

    QSize size() const { return m_size; }

    // The decoded picture, in QImage::Format_RGB888. Throws PlatformError
    // when the picture cannot be decoded; a later call tries again.
    const QImage &image() const;

private:
    QByteArray m_bytes;
    QSize m_size;
    mutable std::optional<QImage> m_image;
};
