#include "io/GifFormat.h"

#include "core/Exceptions.h"

#include <QHash>

#include <gif_lib.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pw {

namespace {

int appendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

int bitsFor(int colors)
{
    int bits = 1;
    while ((1 << bits) < colors)
        ++bits;
    return bits;
}

[[noreturn]] void fail(const char* what, int error)
{
    throw EncodeError(QStringLiteral("GIF"),
                      QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(GifErrorString(error))));
}

// The palette of an image of at most 256 colours, and each pixel's index in it.
bool exactPalette(const QImage& image, std::vector<GifColorType>& palette, std::vector<GifByteType>& indices)
{
    QHash<QRgb, int> index;
    const std::size_t width = std::size_t(image.width());
    const auto colour = [](QRgb pixel) { return pixel & 0x00FFFFFF; };
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
        for (std::size_t x = 0; x < width; ++x) {
            const QRgb c = colour(row[x]);
            // A window's pixels mostly repeat the one before them (a flat face) or the one above
            // them (a caption's gradient): their index is taken from there.
            if (x > 0 && c == colour(row[x - 1])) {
                indices.push_back(indices.back());
                continue;
            }
            if (above && c == colour(above[x])) {
                indices.push_back(indices[indices.size() - width]);
                continue;
            }
            auto it = index.constFind(c);
            if (it == index.cend()) {
                if (index.size() == 256)
                    return false;
                it = index.insert(c, int(palette.size()));
                palette.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
            }
            indices.push_back(GifByteType(*it));
        }
    }
    return true;
}

void medianCutPalette(const QImage& image, std::vector<GifColorType>& palette, std::vector<GifByteType>& indices)
{
    const std::size_t n = std::size_t(image.width()) * std::size_t(image.height());
    std::vector<GifByteType> red(n), green(n), blue(n);
    std::size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++i) {
            red[i] = GifByteType(qRed(row[x]));
            green[i] = GifByteType(qGreen(row[x]));
            blue[i] = GifByteType(qBlue(row[x]));
        }
    }
    int size = 256;
    palette.assign(256, GifColorType{0, 0, 0});
    indices.assign(n, 0);
    if (GifQuantizeBuffer(unsigned(image.width()), unsigned(image.height()), &size, red.data(), green.data(),
                          blue.data(), indices.data(), palette.data())
        != GIF_OK)
        throw EncodeError(QStringLiteral("GIF"), QStringLiteral("the colours could not be reduced"));
    palette.resize(std::size_t(size));
}

} // namespace

GifEncoding encodeGif(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    GifEncoding result;
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indices;
    indices.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    if (!exactPalette(image, palette, indices)) {
        palette.clear();
        medianCutPalette(image, palette, indices);
        result.quantized = true;
    }
    const int bits = bitsFor(int(palette.size()));
    palette.resize(std::size_t(1) << bits, GifColorType{0, 0, 0});
    ColorMap map(GifMakeMapObject(1 << bits, palette.data()));
    if (!map)
        throw EncodeError(QStringLiteral("GIF"), QStringLiteral("no colour map"));

    int error = 0;
    GifFileType* gif = EGifOpen(&result.bytes, appendToBuffer, &error);
    if (!gif)
        fail("EGifOpen", error);
    auto closeGif = [&](bool check) {
        int closeError = 0;
        const bool ok = EGifCloseFile(gif, &closeError) == GIF_OK;
        gif = nullptr;
        if (check && !ok)
            fail("EGifCloseFile", closeError);
    };
    try {
        if (EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map.get()) != GIF_OK)
            fail("EGifPutScreenDesc", gif->Error);
        if (EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) != GIF_OK)
            fail("EGifPutImageDesc", gif->Error);
        for (int y = 0; y < image.height(); ++y)
            if (EGifPutLine(gif, indices.data() + std::size_t(y) * std::size_t(image.width()), image.width()) != GIF_OK)
                fail("EGifPutLine", gif->Error);
    } catch (...) {
        closeGif(false);
        throw;
    }
    closeGif(true);
    return result;
}

} // namespace pw
