#include "io/GifFormat.h"

#include "Support.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

TEST(GifFormat, ExactUpTo256ColoursMedianCutBeyond)
{
    for (int colors : {1, 2, 3, 17, 256, 300}) {
        QImage image(41, 23, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int k = (y * image.width() + x) % colors;
                image.setPixel(x, y, qRgb(k % 256, (k / 256) * 100, 50));
            }
        const pw::GifEncoding gif = pw::encodeGif(image);
        EXPECT_EQ(gif.quantized, colors > 256);
        QBuffer buffer(const_cast<QByteArray*>(&gif.bytes));
        QImageReader reader(&buffer, "gif");
        const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), image.size()) << colors;
        if (colors <= 256) {
            EXPECT_EQ(back, image) << colors;
        }
    }
}

} // namespace
