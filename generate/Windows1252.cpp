/*
 * Encodes text as Windows-1252, with numeric references for what the code page lacks.
 */
#include "Windows1252.h"

#include <QList>

#include <array>

namespace pw {

namespace {

// Characters of bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Gives the byte, or -1 for none: U+20AC is entry 0, so 0x80, while U+0081 matches no entry and
// ends up as "&#129;".
int byteFor(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return int(0x80 + i);
    return -1;
}

} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Whole code points, so that a surrogate pair becomes one reference, not two.
    for (const char32_t c : text.toUcs4()) {
        const int b = byteFor(c);
        if (b >= 0)
            out.append(char(b));
        else
            out.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    return out;
}

} // namespace pw
