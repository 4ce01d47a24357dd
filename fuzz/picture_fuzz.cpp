// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Feeds arbitrary bytes to the JPEG picture as the about window uses it:
// loading reads the header, then the picture is decoded. Every failure must
// come back as a PlatformError; a crash, a sanitizer report or an exit from
// inside libjpeg is a finding, and so is a decoded image of the wrong shape.

#include "platform/core/jpegpicture.h"
#include "platform/core/platformerror.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const JpegPicture picture(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        const QImage &image = picture.image();
        if (image.size() != picture.size() || image.format() != QImage::Format_RGB888)
            std::abort();
    } catch (const PlatformError &) {
        // The picture is broken and says so: the expected outcome.
    }
    return 0;
}
