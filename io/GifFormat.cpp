#include "io/GifFormat.h"

#include "core/Exceptions.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <gif_lib.h>
#include <vector>

namespace pw {

namespace {

struct Rgb {
    std::uint8_t red, green, blue;
};

int bitsFor(int colors)
{
    int bits = 1;
    while ((1 << bits) < colors)
        ++bits;
    return bits;
}

// The palette of an image of at most 256 colours, and each pixel's index in it.
bool exactPalette(const QImage& image, std::vector<Rgb>& palette, std::vector<std::uint8_t>& indices)
{
    QHash<QRgb, int> index;
    const std::size_t width = std::size_t(image.width());
    indices.resize(width * std::size_t(image.height()));
    std::uint8_t* out = indices.data();
    for (int y = 0; y < image.height(); ++y, out += width) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
        QRgb previous = 0xFFFFFFFF; // no colour: the alpha byte is masked off
        std::uint8_t last = 0;
        for (std::size_t x = 0; x < width; ++x) {
            const QRgb c = row[x] & 0x00FFFFFF;
            // A window's pixels mostly repeat the one before them (a flat face) or the one above
            // them (a caption's gradient): their index is taken from there.
            if (c != previous) {
                previous = c;
                if (above && c == (above[x] & 0x00FFFFFF)) {
                    last = out[x - width];
                } else {
                    auto it = index.constFind(c);
                    if (it == index.cend()) {
                        if (index.size() == 256)
                            return false;
                        it = index.insert(c, int(palette.size()));
                        palette.push_back(Rgb{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
                    }
                    last = std::uint8_t(*it);
                }
            }
            out[x] = last;
        }
    }
    return true;
}

void medianCutPalette(const QImage& image, std::vector<Rgb>& palette, std::vector<std::uint8_t>& indices)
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
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    indices.assign(n, 0);
    if (GifQuantizeBuffer(unsigned(image.width()), unsigned(image.height()), &size, red.data(), green.data(),
                          blue.data(), indices.data(), colours.data())
        != GIF_OK)
        throw EncodeError(QStringLiteral("GIF"), QStringLiteral("the colours could not be reduced"));
    for (int c = 0; c < size; ++c)
        palette.push_back(Rgb{colours[c].Red, colours[c].Green, colours[c].Blue});
}

// The LZW code stream of a GIF image: variable-width codes, a clear code first and whenever the
// table is full, packed least significant bit first into blocks of at most 255 bytes.
class LzwEncoder {
public:
    LzwEncoder(QByteArray& out, int minimumCodeSize)
        : m_out(out)
        , m_minimumCodeSize(minimumCodeSize)
        , m_clearCode(1 << minimumCodeSize)
        , m_endCode(m_clearCode + 1)
    {
        m_out.append(char(minimumCodeSize));
        restart();
        put(m_clearCode);
    }

    void encode(const std::uint8_t* indices, std::size_t count)
    {
        if (count == 0)
            return finish(-1);
        int prefix = indices[0];
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint8_t index = indices[i];
            if (const int code = child(prefix, index); code != 0) {
                prefix = code;
                continue;
            }
            put(prefix);
            if (m_nextCode >= kLastCode) {
                put(m_clearCode);
                restart();
            } else {
                const int made = m_nextCode++;
                m_colour[made] = index;
                m_firstChild[made] = 0;
                m_nextSibling[made] = m_firstChild[prefix];
                m_firstChild[prefix] = std::uint16_t(made);
            }
            prefix = index;
        }
        finish(prefix);
    }

private:
    static constexpr int kLastCode = 4095;

    // The code of the prefix's string and the colour, 0 for none. A child found is moved to the
    // front of its list: a window's strings run on in the colour they ran on in before.
    int child(int prefix, std::uint8_t colour)
    {
        int code = m_firstChild[prefix];
        if (code == 0 || m_colour[code] == colour)
            return code;
        for (int before = code; (code = m_nextSibling[before]) != 0; before = code)
            if (m_colour[code] == colour) {
                m_nextSibling[before] = m_nextSibling[code];
                m_nextSibling[code] = m_firstChild[prefix];
                m_firstChild[prefix] = std::uint16_t(code);
                return code;
            }
        return 0;
    }

    // A code made later starts with no children of its own, so only the colours' codes are cleared.
    void restart()
    {
        std::fill_n(m_firstChild.begin(), m_clearCode, 0);
        m_nextCode = m_endCode + 1;
        m_codeBits = m_minimumCodeSize + 1;
        m_codeLimit = 1 << m_codeBits;
    }

    // The width grows once the next code to be made no longer fits: after the code that made it
    // is written, as decoders expect.
    void put(int code)
    {
        m_bits |= std::uint64_t(code) << m_bitCount;
        m_bitCount += m_codeBits;
        while (m_bitCount >= 8) {
            putByte(std::uint8_t(m_bits));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
        if (m_nextCode >= m_codeLimit && code <= kLastCode)
            m_codeLimit = 1 << ++m_codeBits;
    }

    void putByte(std::uint8_t byte)
    {
        if (m_blockLength == 255)
            flushBlock();
        m_block[m_blockLength++] = byte;
    }

    void flushBlock()
    {
        m_out.append(char(m_blockLength));
        m_out.append(reinterpret_cast<const char*>(m_block.data()), m_blockLength);
        m_blockLength = 0;
    }

    void finish(int last)
    {
        if (last >= 0)
            put(last);
        put(m_endCode);
        for (; m_bitCount > 0; m_bitCount -= 8, m_bits >>= 8)
            putByte(std::uint8_t(m_bits));
        m_bitCount = 0;
        if (m_blockLength > 0)
            flushBlock();
        m_out.append('\0');
    }

    QByteArray& m_out;
    const int m_minimumCodeSize;
    const int m_clearCode;
    const int m_endCode;
    // The strings made so far, as a tree: a code's string is its parent's and one colour more.
    // Images of a window repeat few colours after any one string, so the lists of children stay
    // short, and the whole table stays in the processor's nearest cache.
    std::array<std::uint16_t, kLastCode + 1> m_firstChild{};
    std::array<std::uint16_t, kLastCode + 1> m_nextSibling{};
    std::array<std::uint8_t, kLastCode + 1> m_colour{};
    int m_nextCode = 0;
    int m_codeBits = 0;
    int m_codeLimit = 0;
    std::uint64_t m_bits = 0;
    int m_bitCount = 0;
    std::array<std::uint8_t, 255> m_block{};
    int m_blockLength = 0;
};

void appendLittleEndian16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

// Written here, not by the GIF library: its encoder's table lookups cost a fifth of a run. The
// bytes are the library's own, which the tests hold this encoder to.
GifEncoding encodeGif(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    if (image.width() > 0xFFFF || image.height() > 0xFFFF)
        throw EncodeError(QStringLiteral("GIF"), QStringLiteral("the picture is larger than a GIF can hold"));
    GifEncoding result;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> indices;
    if (!exactPalette(image, palette, indices)) {
        palette.clear();
        medianCutPalette(image, palette, indices);
        result.quantized = true;
    }
    const int bits = bitsFor(int(palette.size()));
    palette.resize(std::size_t(1) << bits, Rgb{0, 0, 0});

    QByteArray& out = result.bytes;
    out.reserve(qsizetype(64 + 3 * palette.size() + indices.size() / 4));
    out.append("GIF87a");
    appendLittleEndian16(out, image.width());
    appendLittleEndian16(out, image.height());
    // A global colour table of 2^bits entries, of `bits` bits per primary colour.
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.append('\0'); // background colour
    out.append('\0'); // pixel aspect ratio: none given
    for (const Rgb& c : palette) {
        out.append(char(c.red));
        out.append(char(c.green));
        out.append(char(c.blue));
    }
    out.append(',');
    appendLittleEndian16(out, 0);
    appendLittleEndian16(out, 0);
    appendLittleEndian16(out, image.width());
    appendLittleEndian16(out, image.height());
    out.append('\0'); // no local colour table, not interlaced
    LzwEncoder(out, std::max(bits, 2)).encode(indices.data(), indices.size());
    out.append(';');
    return result;
}

} // namespace pw
