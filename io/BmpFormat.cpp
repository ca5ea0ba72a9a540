/*
 * Builds an uncompressed 24-bit BMP in memory. encodeBmp sizes a zeroed buffer, writes both
 * headers in order through LittleEndianWriter, then places the pixel rows by offset.
 */
#include "io/BmpFormat.h"

#include <cstdint>

namespace pw {

namespace {

// Advances through a buffer that must have room for every field, as the end is not checked.
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(char* at) : m_at(at) {}
    void u16(std::uint16_t v) { bytes(v, 2); }
    void u32(std::uint32_t v) { bytes(v, 4); }
    void i32(std::int32_t v) { bytes(std::uint32_t(v), 4); }

private:
    void bytes(std::uint32_t v, int n)
    {
        // Lowest byte first whatever the host's order: 0x4D42 goes out as 0x42, 0x4D.
        for (int i = 0; i < n; ++i)
            *m_at++ = char((v >> (8 * i)) & 0xFF);
    }
    char* m_at;
};

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kBitsPerPixel = 24;

// Rows are padded to a multiple of 4 bytes: 5 pixels take 15, and the stride is 16.
constexpr int bmpStride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

} // namespace

QByteArray encodeBmp(const QImage& image, int width, int height)
{
    const int stride = bmpStride(width, kBitsPerPixel);
    const int dataOffset = kFileHeaderSize + kInfoHeaderSize;
    const std::uint32_t imageSize = std::uint32_t(stride) * std::uint32_t(height);
    QByteArray out(dataOffset + qsizetype(imageSize), '\0');

    LittleEndianWriter w(out.data());
    w.u16(0x4D42); // "BM"
    w.u32(std::uint32_t(out.size()));
    w.u16(0);
    w.u16(0);
    w.u32(dataOffset);
    w.u32(kInfoHeaderSize);
    w.i32(width);
    w.i32(height);
    w.u16(1);
    w.u16(kBitsPerPixel);
    w.u32(0);
    w.u32(imageSize);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);

    // Makes each pixel a 32-bit QRgb, which the cast below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // A positive height means rows stored bottom up, so y = 0 goes last. Padding keeps its
        // zeros.
        auto* row = reinterpret_cast<unsigned char*>(out.data()) + dataOffset + qsizetype(height - 1 - y) * stride;
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = qBlue(src[x]);
            row[3 * x + 1] = qGreen(src[x]);
            row[3 * x + 2] = qRed(src[x]);
        }
    }
    return out;
}

} // namespace pw
