// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The JPEG picture on its own: what loading reads from the header, what
// decoding gives, and which libjpeg error number each kind of broken file
// raises, without ever ending the process.

#include "platform/core/jpegpicture.h"
#include "platform/core/platformerror.h"

#include <QFile>
#include <QTest>

#include <cstdio> // jpeglib.h uses FILE and size_t without declaring them.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(name.startsWith(u':') ? name : QStringLiteral(FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The message of the PlatformError that `work` throws, or a null string.
template <class Work>
QString errorFrom(Work &&work)
{
    try {
        work();
    } catch (const PlatformError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QString jpegError(int messageCode)
{
    return messageCode ? QStringLiteral("JPEG error #%1").arg(messageCode) : QString();
}

// Colours after lossy coding: each channel within a few steps.
bool near(const QColor &actual, const QColor &expected)
{
    constexpr int tolerance = 6;
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace

class JpegPictureTest : public QObject {
    Q_OBJECT

private slots:
    void loadAndDecode_data();
    void loadAndDecode();
    void keepsTheDecodedImage();
    void keepsItsOwnCopyOfTheBytes();
};

void JpegPictureTest::loadAndDecode_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("loadError"); // libjpeg's message number, 0 for none
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("decodeError"); // libjpeg's message number, 0 for none
    QTest::addColumn<QColor>("topLeft"); // at 4, 4 when valid
    QTest::addColumn<QColor>("bottomRight"); // at 27, 27 when valid

    const QColor unchecked;
    QTest::newRow("valid") << "valid-quadrants.jpg" << 0 << QSize(32, 32) << 0 << QColor(255, 0, 0) << QColor(255, 255, 255);
    // libjpeg warns about the early end and fills the missing blocks with
    // mid-grey; a warning is not an error.
    QTest::newRow("truncated in the scan") << "truncated-in-scan.jpg" << 0 << QSize(32, 32) << 0 << QColor(255, 0, 0) << QColor(128, 128, 128);
    QTest::newRow("truncated in the header") << "truncated-in-header.jpg" << int(JERR_NO_IMAGE) << QSize() << 0 << unchecked << unchecked;
    QTest::newRow("corrupted marker") << "corrupted-marker.jpg" << int(JERR_UNKNOWN_MARKER) << QSize() << 0 << unchecked << unchecked;
    QTest::newRow("undefined Huffman table") << "undefined-huffman-table.jpg" << 0 << QSize(32, 32) << int(JERR_NO_HUFF_TABLE) << unchecked << unchecked;
    QTest::newRow("not a JPEG") << "not-a-jpeg.txt" << int(JERR_NO_SOI) << QSize() << 0 << unchecked << unchecked;
    QTest::newRow("zero bytes") << "empty.jpg" << int(JERR_INPUT_EMPTY) << QSize() << 0 << unchecked << unchecked;
    // A header may promise far more pixels than the file holds; a picture
    // beyond 4096 pixels either way is refused before anything is allocated.
    QTest::newRow("claims 20000 x 20000") << "claims-20000x20000.jpg" << int(JERR_IMAGE_TOO_BIG) << QSize() << 0 << unchecked << unchecked;
    QTest::newRow("claims 4097 wide") << "claims-4097-wide.jpg" << int(JERR_IMAGE_TOO_BIG) << QSize() << 0 << unchecked << unchecked;
    QTest::newRow("claims 4096 wide") << "claims-4096-wide.jpg" << 0 << QSize(4096, 32) << 0 << unchecked << unchecked;
    QTest::newRow("the portrait") << ":/portrait.jpg" << 0 << QSize(282, 262) << 0 << unchecked << unchecked;
}

void JpegPictureTest::loadAndDecode()
{
    QFETCH(QString, file);
    QFETCH(int, loadError);
    QFETCH(QSize, size);
    QFETCH(int, decodeError);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);

    const QByteArray bytes = fixture(file);
    std::optional<JpegPicture> picture;
    QCOMPARE(errorFrom([&] { picture.emplace(bytes); }), jpegError(loadError));
    if (loadError)
        return;
    QCOMPARE(picture->size(), size);

    QCOMPARE(errorFrom([&] { picture->image(); }), jpegError(decodeError));
    if (decodeError)
        return;
    const QImage &image = picture->image();
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), size);
    if (topLeft.isValid())
        QVERIFY2(near(image.pixelColor(4, 4), topLeft), qPrintable(image.pixelColor(4, 4).name()));
    if (bottomRight.isValid())
        QVERIFY2(near(image.pixelColor(27, 27), bottomRight), qPrintable(image.pixelColor(27, 27).name()));
}

void JpegPictureTest::keepsTheDecodedImage()
{
    const JpegPicture picture(fixture(QStringLiteral("valid-quadrants.jpg")));
    const qint64 first = picture.image().cacheKey();
    QCOMPARE(picture.image().cacheKey(), first);
}

void JpegPictureTest::keepsItsOwnCopyOfTheBytes()
{
    // A buffer the picture does not own, wiped once the picture is loaded:
    // decoding must still find the bytes as they were.
    const QByteArray original = fixture(QStringLiteral("valid-quadrants.jpg"));
    std::vector<char> buffer(original.begin(), original.end());
    const JpegPicture picture(QByteArray::fromRawData(buffer.data(), qsizetype(buffer.size())));
    std::memset(buffer.data(), 0, buffer.size());
    QCOMPARE(errorFrom([&] { picture.image(); }), QString());
    QVERIFY(near(picture.image().pixelColor(4, 4), QColor(255, 0, 0)));
}

QTEST_GUILESS_MAIN(JpegPictureTest)
#include "jpeg_picture_test.moc"
