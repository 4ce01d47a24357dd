// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/core/jpegpicture.h"

#include "platform/core/platformerror.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h uses FILE and size_t without declaring them.
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's error manager and the place its errors jump back to. libjpeg
// reaches it through the `err` pointer, which points at its first member.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// libjpeg's own error_exit prints the message and calls exit(); ours jumps
// back into runStep instead, which reports the message number.
void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(info->err)->back, 1);
}

// Warnings and trace messages would go to stderr; the decoder goes on after
// them, and so do we.
void ignoreMessage(j_common_ptr, int)
{
}

// One step of work on a decompressor. A step may be left by a longjmp from
// inside libjpeg, so neither it nor runStep may hold an object with a
// destructor: the jump would skip it. Steps therefore take plain pointers.
using Step = void (*)(j_decompress_ptr info, void *context);

// Runs `step`, returning false when libjpeg raised an error during it.
bool runStep(ErrorJump *errors, j_decompress_ptr info, Step step, void *context)
{
    if (setjmp(errors->back))
        return false;
    step(info, context);
    return true;
}

PlatformError jpegError(int messageCode)
{
    return PlatformError("JPEG error #" + std::to_string(messageCode));
}

// The largest width and height a picture may have. A header of a few bytes
// may promise 65500 x 65500 pixels, which would take 12 GB and many seconds
// of decoding on the window thread. The portrait is 282 x 262; 4096 leaves
// room for any picture a window could show whole, and bounds the decoded
// image at 48 MiB.
constexpr JDIMENSION LargestSide = 4096;

struct Source {
    const unsigned char *data;
    unsigned long size;
};

struct Target {
    unsigned char *bits;
    qsizetype bytesPerLine;
};

void createStep(j_decompress_ptr info, void *)
{
    jpeg_create_decompress(info);
}

void headerStep(j_decompress_ptr info, void *context)
{
    const auto *source = static_cast<const Source *>(context);
    jpeg_mem_src(info, source->data, source->size);
    jpeg_read_header(info, TRUE);
}

// Decodes the picture whose header has been read into rows of 24-bit RGB,
// as many as the header gave.
void decodeStep(j_decompress_ptr info, void *context)
{
    const auto *target = static_cast<const Target *>(context);
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = target->bits + qsizetype(info->output_scanline) * target->bytesPerLine;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
}

// A decompressor whose errors are thrown as PlatformError, destroyed on
// every way out once it exists. Only creation happens in the constructor: a
// constructor that throws skips the destructor, and with it the clean-up.
class Decompressor {
public:
    Decompressor()
    {
        m_info.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = jumpBack;
        m_errors.manager.emit_message = ignoreMessage;
        run(createStep, nullptr);
    }

    ~Decompressor() { jpeg_destroy_decompress(&m_info); }

    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;

    // Reads the header of the picture in `bytes`, which must stay unchanged
    // for as long as the decompressor reads them, and returns its size.
    // A picture larger than LargestSide either way is refused as libjpeg
    // refuses one beyond its own limit, before anything is allocated.
    QSize readHeader(const QByteArray &bytes)
    {
        Source source{reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size())};
        run(headerStep, &source);
        if (m_info.image_width > LargestSide || m_info.image_height > LargestSide)
            throw jpegError(JERR_IMAGE_TOO_BIG);
        return {int(m_info.image_width), int(m_info.image_height)};
    }

    // Decodes the picture whose header was read into `image`, which has its
    // size and QImage::Format_RGB888.
    void decodeInto(QImage &image)
    {
        Target target{image.bits(), image.bytesPerLine()};
        run(decodeStep, &target);
    }

private:
    void run(Step step, void *context)
    {
        if (!runStep(&m_errors, &m_info, step, context))
            throw jpegError(m_errors.manager.msg_code);
    }

    jpeg_decompress_struct m_info{};
    ErrorJump m_errors{};
};

} // namespace

JpegPicture::JpegPicture(const QByteArray &bytes)
    // A deep copy: the bytes may belong to a resource or a caller's buffer.
    : m_bytes(bytes.constData(), bytes.size())
    , m_size(Decompressor().readHeader(m_bytes))
{
}

const QImage &JpegPicture::image() const
{
    if (!m_image) {
        Decompressor decompressor;
        QImage decoded(decompressor.readHeader(m_bytes), QImage::Format_RGB888);
        if (decoded.isNull())
            throw jpegError(JERR_OUT_OF_MEMORY);
        decompressor.decodeInto(decoded);
        m_image = std::move(decoded);
    }
    return *m_image;
}
