/*
 * Encodes noise images of several sizes as 24-bit BMP files, writes them to a temporary folder and
 * checks them two ways. The raw bytes are compared with a layout worked out here, header field by
 * header field, then padding and first pixel. After that the file is read back as an image and
 * compared with the source.
 */
#include "io/BmpFormat.h"

#include "Support.h"
#include "io/FileStore.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    // Together the widths cover every padding length: 8 needs none, 1 and 485 need one byte, 2
    // needs two, 3 and 47 need three.
    int width;
    int height;
    int expectedFileSize; // 0: only derived from the layout
};

// Odd widths catch row padding faults; the others are the run's own images.
const SizeCase kSizes[] = {
    {47, 33, 0}, {1, 1, 0}, {2, 5, 0}, {3, 2, 0}, {485, 45, 65574}, {8, 6, 198}, {485, 26, 37910},
};

// The fixed seed makes the pixels the same on every run, so a failure can be repeated. Alpha is
// forced to 0xFF.
QImage noise(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, rng.generate() | 0xFF000000u);
    return image;
}

TEST(BmpFormat, WritesEveryHeaderFieldAndReadsBackPixelExact)
{
    QTemporaryDir dir;
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QImage image = noise(c.width, c.height, quint32(c.width * 1000 + c.height));
        const QString path = dir.filePath(QStringLiteral("%1x%2.bmp").arg(c.width).arg(c.height));
        pw::writeWholeFile(path, pw::encodeBmp(image, c.width, c.height));

        const QByteArray file = test::readFile(path);
        // Rows are rounded up to whole 32-bit words: width 485 has 1455 colour bytes and a stride
        // of 1456, so 45 rows plus the 54 header bytes give 65574.
        const int stride = ((c.width * 24 + 31) / 32) * 4;
        const auto h = test::readBmpHeader(file);
        EXPECT_EQ(h.signature, QByteArray("BM"));
        EXPECT_EQ(h.fileSize, std::uint32_t(file.size()));
        EXPECT_EQ(file.size(), 54 + stride * c.height);
        if (c.expectedFileSize) {
            EXPECT_EQ(file.size(), c.expectedFileSize);
        }
        EXPECT_EQ(h.reserved1, 0);
        EXPECT_EQ(h.reserved2, 0);
        EXPECT_EQ(h.dataOffset, 54u);
        EXPECT_EQ(h.infoSize, 40u);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.planes, 1);
        EXPECT_EQ(h.bitsPerPixel, 24);
        EXPECT_EQ(h.compression, 0u);
        EXPECT_EQ(h.imageSize, std::uint32_t(stride * c.height));
        EXPECT_EQ(h.xResolution, 0u);
        EXPECT_EQ(h.yResolution, 0u);
        EXPECT_EQ(h.colorsUsed, 0u);
        EXPECT_EQ(h.colorsImportant, 0u);

        // Padding bytes are zero; the first stored row is the bottom one, blue first.
        for (int row = 0; row < c.height; ++row)
            for (int i = c.width * 3; i < stride; ++i)
                ASSERT_EQ(file.at(54 + row * stride + i), 0) << "row " << row;
        const QRgb bottomLeft = image.pixel(0, c.height - 1);
        EXPECT_EQ(quint8(file.at(54)), qBlue(bottomLeft));
        EXPECT_EQ(quint8(file.at(55)), qGreen(bottomLeft));
        EXPECT_EQ(quint8(file.at(56)), qRed(bottomLeft));

        const QImage back = test::readImage(path);
        // Stops here on a wrong size, before the pixel comparison.
        ASSERT_EQ(back.size(), QSize(c.width, c.height));
        EXPECT_EQ(back, image.convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace
