/*
 * Checks pw::encodeGif in two ways: by decoding its bytes with Qt's reader and comparing pixels,
 * and by comparing them byte for byte with what giflib writes for the same image. The helpers
 * paint test images from a function of x and y, and libraryGif builds the reference bytes from
 * them. The byte comparison holds only while both sides choose the same palette order, code size
 * and block layout, so a change to either encoder shows up here.
 */
#include "io/GifFormat.h"

#include "Support.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <gif_lib.h>
#include <vector>

namespace {

// The GIF library's encoding of the image, the one encodeGif's bytes are held to: the palette in
// the order the colours first appear, by median cut beyond 256 colours.
QByteArray libraryGif(const QImage& image)
{
    const int n = image.width() * image.height();
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indices(std::size_t(n), 0);
    QHash<QRgb, int> seen;
    bool exact = true;
    for (int i = 0; i < n && exact; ++i) {
        const QRgb c = image.pixel(i % image.width(), i / image.width()) & 0xFFFFFF;
        auto it = seen.constFind(c);
        if (it == seen.cend()) {
            // Tested before the insertion: the 256th colour finds 255 entries and stays exact,
            // while the 257th finds 256 and ends the loop. The index of that last colour no longer
            // fits a byte, which does no harm because the quantizer then rewrites the indices.
            exact = seen.size() < 256;
            it = seen.insert(c, int(palette.size()));
            palette.push_back({GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
        }
        indices[std::size_t(i)] = GifByteType(*it);
    }
    if (!exact) {
        std::vector<GifByteType> red, green, blue;
        for (int i = 0; i < n; ++i) {
            const QRgb c = image.pixel(i % image.width(), i / image.width());
            red.push_back(GifByteType(qRed(c)));
            green.push_back(GifByteType(qGreen(c)));
            blue.push_back(GifByteType(qBlue(c)));
        }
        // In and out: the call is asked for at most 256 colours and puts the number it really made
        // here, to which the palette is then cut.
        int size = 256;
        palette.assign(256, {0, 0, 0});
        EXPECT_EQ(GifQuantizeBuffer(unsigned(image.width()), unsigned(image.height()), &size, red.data(), green.data(),
                                    blue.data(), indices.data(), palette.data()),
                  GIF_OK);
        palette.resize(std::size_t(size));
    }
    // A GIF colour table holds a power of two entries and at least two, so the palette is padded
    // with black: 1 colour gives 1 bit, 3 give 2 bits, 17 give 5 and 256 give 8.
    int bits = 1;
    while ((1 << bits) < int(palette.size()))
        ++bits;
    palette.resize(std::size_t(1) << bits, {0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(1 << bits, palette.data());
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &bytes,
        [](GifFileType* f, const GifByteType* data, int length) {
            // The lambda must capture nothing to serve as a C callback, so the target array
            // travels in UserData. Returning fewer bytes than given would count as a write error.
            static_cast<QByteArray*>(f->UserData)->append(reinterpret_cast<const char*>(data), length);
            return length;
        },
        &error);
    EXPECT_EQ(EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr), GIF_OK);
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(EGifPutLine(gif, indices.data() + y * image.width(), image.width()), GIF_OK);
    // Closing writes the trailer and frees gif, so bytes is complete only from here on. The screen
    // descriptor took its own copy of map, which is therefore still ours to free.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);
    return bytes;
}

QImage imageOf(int width, int height, const std::function<QRgb(int x, int y)>& pixel)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image;
}

QImage cycling(int colors)
{
    // The 41 x 23 pixels are 943, enough for 300 colours to appear. Red alone tells 256 apart and
    // green the rest: k = 255 gives (255, 0, 50) and k = 256 gives (0, 100, 50).
    return imageOf(41, 23, [colors](int x, int y) {
        const int k = (y * 41 + x) % colors;
        return qRgb(k % 256, (k / 256) * 100, 50);
    });
}

TEST(GifFormat, ExactUpTo256ColoursMedianCutBeyond)
{
    for (int colors : {1, 2, 3, 17, 256, 300}) {
        const QImage image = cycling(colors);
        const pw::GifEncoding gif = pw::encodeGif(image);
        EXPECT_EQ(gif.quantized, colors > 256);
        QBuffer buffer(const_cast<QByteArray*>(&gif.bytes));
        QImageReader reader(&buffer, "gif");
        // QImage equality also compares the format, hence the conversion. A failed read gives a
        // null image, which the size check catches.
        const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), image.size()) << colors;
        if (colors <= 256) {
            EXPECT_EQ(back, image) << colors;
        }
    }
}

// The code stream's edges: a single pixel, the code width growing at every size up to 12 bits, the
// table filling and starting again (noise), data blocks that end exactly at 255 bytes or just past.
TEST(GifFormat, BytesAreTheGifLibrarysOwn)
{
    // A fixed seed gives the same noise on each run. Both noise images draw from this one
    // generator, so swapping them changes their pixels.
    QRandomGenerator random(7);
    const QImage noise = imageOf(300, 200, [&](int, int) { return qRgb(random.bounded(256), 9, 9); });
    const QImage gradient = imageOf(485, 45, [](int x, int) { return qRgb(0, 0, 128 + x * 127 / 484); });
    const QImage stripes = imageOf(1600, 3, [](int x, int y) { return (x / (y + 1)) % 2 ? 0xFFFFFF : 0x808080; });
    const QImage fewNoisy = imageOf(64, 64, [&](int, int) { return random.bounded(4) * 0x404040u; });
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"one pixel", imageOf(1, 1, [](int, int) { return 0xC0C0C0; })},
        {"one colour", cycling(1)},
        {"two colours", cycling(2)},
        {"three colours", cycling(3)},
        {"256 colours", cycling(256)},
        {"median cut", cycling(300)},
        {"noise of 256 colours", noise},
        {"noise of 4 colours", fewNoisy},
        {"caption gradient", gradient},
        {"a wide strip", stripes},
    };
    for (const auto& c : cases) {
        const QByteArray ours = pw::encodeGif(c.image).bytes;
        const QByteArray library = libraryGif(c.image);
        EXPECT_EQ(ours.size(), library.size()) << c.name;
        EXPECT_TRUE(ours == library) << c.name;
    }
    // Codes of every width, clears and blocks did happen.
    EXPECT_GT(pw::encodeGif(noise).bytes.size(), 60000);
}

} // namespace
