#include "look/font/OutlineFont.h"

#include <QtEndian>

#include <algorithm>

namespace pw {

namespace {

// Font units per pixel of the face.
constexpr int kUnitsPerPixel = 64;

// What the 32-bit words of a whole font file add up to, the head table's adjustment included.
constexpr quint32 kChecksumTotal = 0xB1B0AFBA;

// Names and the character map are given for Windows, in Unicode (its Basic Multilingual
// Plane), names in US English.
constexpr quint16 kWindowsPlatform = 3, kUnicodeBmp = 1, kUsEnglish = 0x409;

// The tables are written big-endian, as the format has it.
class Bytes {
public:
    Bytes& u8(quint8 v)
    {
        m_data.append(char(v));
        return *this;
    }
    Bytes& u16(quint16 v)
    {
        char b[2];
        qToBigEndian(v, b);
        m_data.append(b, 2);
        return *this;
    }
    Bytes& i16(qint16 v) { return u16(quint16(v)); }
    Bytes& u32(quint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    Bytes& tag(const char (&t)[5])
    {
        m_data.append(t, 4);
        return *this;
    }
    Bytes& bytes(const QByteArray& b)
    {
        m_data.append(b);
        return *this;
    }
    Bytes& padTo4()
    {
        while (m_data.size() % 4)
            m_data.append('\0');
        return *this;
    }
    Bytes& zeros(int n)
    {
        m_data.append(n, '\0');
        return *this;
    }
    int size() const { return int(m_data.size()); }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

// The sum of the data's big-endian 32-bit words, the last one padded with zeros.
quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    const qsizetype whole = data.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += qFromBigEndian<quint32>(data.constData() + i);
    if (whole < data.size()) {
        char last[4] = {};
        std::copy(data.constData() + whole, data.constData() + data.size(), last);
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

// The hints the format keeps for a binary search over n entries: the largest power of two not
// above n, and its base-2 logarithm.
struct BinarySearch {
    quint16 power = 1;
    quint16 steps = 0;
};

BinarySearch binarySearchOver(int n)
{
    BinarySearch s;
    while (s.power * 2 <= n) {
        s.power *= 2;
        ++s.steps;
    }
    return s;
}

struct Box {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;

    void add(const Box& b)
    {
        if (b.empty)
            return;
        xMin = empty ? b.xMin : std::min(xMin, b.xMin);
        yMin = empty ? b.yMin : std::min(yMin, b.yMin);
        xMax = empty ? b.xMax : std::max(xMax, b.xMax);
        yMax = empty ? b.yMax : std::max(yMax, b.yMax);
        empty = false;
    }
};

// A pixel rectangle (y down from the baseline) in font units (y up).
Box unitsOf(const QRect& r)
{
    return {.xMin = r.left() * kUnitsPerPixel,
            .yMin = -(r.bottom() + 1) * kUnitsPerPixel,
            .xMax = (r.right() + 1) * kUnitsPerPixel,
            .yMax = -r.top() * kUnitsPerPixel,
            .empty = false};
}

Box boxOf(const PixelGlyph& g)
{
    Box box;
    for (const QRect& r : g.pixels)
        box.add(unitsOf(r));
    return box;
}

// A simple glyph: one closed square-cornered contour per rectangle, clockwise as filled contours
// run, every point on the curve. Empty for a letter without pixels.
QByteArray glyphData(const PixelGlyph& g)
{
    if (g.pixels.isEmpty())
        return {};
    const Box box = boxOf(g);
    Bytes out;
    out.i16(qint16(g.pixels.size())).i16(box.xMin).i16(box.yMin).i16(box.xMax).i16(box.yMax);
    for (int i = 0; i < g.pixels.size(); ++i)
        out.u16(quint16(4 * i + 3));
    out.u16(0); // no instructions
    constexpr quint8 kOnCurve = 0x01;
    for (int i = 0; i < 4 * g.pixels.size(); ++i)
        out.u8(kOnCurve);
    QList<QPoint> points;
    for (const QRect& r : g.pixels) {
        const Box b = unitsOf(r);
        points << QPoint(b.xMin, b.yMin) << QPoint(b.xMin, b.yMax) << QPoint(b.xMax, b.yMax) << QPoint(b.xMax, b.yMin);
    }
    QPoint last;
    for (const QPoint& p : points) {
        out.i16(qint16(p.x() - last.x()));
        last.setX(p.x());
    }
    last = {};
    for (const QPoint& p : points) {
        out.i16(qint16(p.y() - last.y()));
        last.setY(p.y());
    }
    return out.padTo4().data();
}

QByteArray nameTable(const QString& family)
{
    QString postScript = family;
    postScript.remove(u' ');
    const QList<std::pair<quint16, QString>> names{
        {1, family}, {2, QStringLiteral("Regular")},     {3, family},
        {4, family}, {5, QStringLiteral("Version 1.0")}, {6, postScript},
    };
    Bytes strings;
    Bytes out;
    out.u16(0).u16(quint16(names.size())).u16(quint16(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        const int offset = strings.size();
        for (const QChar c : text)
            strings.u16(c.unicode());
        out.u16(kWindowsPlatform).u16(kUnicodeBmp).u16(kUsEnglish).u16(id);
        out.u16(quint16(strings.size() - offset)).u16(quint16(offset));
    }
    return out.bytes(strings.data()).data();
}

// One segment per run of consecutive codes; glyph i + 1 is the face's letter i, so a run's
// glyphs are consecutive too.
QByteArray cmapTable(const QList<PixelGlyph>& glyphs)
{
    struct Segment {
        quint16 start, end;
        qint16 delta;
    };
    QList<Segment> segments;
    for (int i = 0; i < glyphs.size(); ++i) {
        const auto code = quint16(glyphs.at(i).code);
        if (!segments.isEmpty() && segments.last().end + 1 == code)
            segments.last().end = code;
        else
            segments.append({code, code, qint16(quint16(i + 1 - code))});
    }
    segments.append({0xFFFF, 0xFFFF, 1}); // the closing segment the format asks for

    const auto count = quint16(segments.size());
    const BinarySearch search = binarySearchOver(count);
    constexpr quint16 kSegmentFormat = 4;
    Bytes sub;
    sub.u16(kSegmentFormat).u16(quint16(16 + 8 * count)).u16(0);
    sub.u16(quint16(2 * count)).u16(quint16(2 * search.power)).u16(search.steps);
    sub.u16(quint16(2 * (count - search.power)));
    for (const Segment& s : segments)
        sub.u16(s.end);
    sub.u16(0);
    for (const Segment& s : segments)
        sub.u16(s.start);
    for (const Segment& s : segments)
        sub.i16(s.delta);
    for (int i = 0; i < count; ++i)
        sub.u16(0); // no glyph index arrays

    Bytes out;
    out.u16(0).u16(1).u16(kWindowsPlatform).u16(kUnicodeBmp).u32(12); // one map, right after this
    return out.bytes(sub.data()).data();
}

int topOf(const QList<PixelGlyph>& glyphs, char32_t code)
{
    const auto g = std::find_if(glyphs.begin(), glyphs.end(), [&](const PixelGlyph& x) { return x.code == code; });
    return g == glyphs.end() ? 0 : boxOf(*g).yMax;
}

// What the tables beyond the glyphs say about all of them, in font units.
struct Summary {
    Box bounds;
    int maxContours = 0;
    int advanceMax = 0;
    int averageAdvance = 0;
    int minLeft = 0;
    int minRight = 0;
    int maxExtent = 0;
};

struct GlyphTables {
    QByteArray glyf, loca, hmtx;
    Summary summary;
};

GlyphTables glyphTables(const QList<PixelGlyph>& glyphs)
{
    Bytes glyf, loca, hmtx;
    Summary s;
    qint64 advanceSum = 0;
    int advanceCount = 0;
    for (const PixelGlyph& g : glyphs) {
        loca.u32(quint32(glyf.size()));
        glyf.bytes(glyphData(g));
        const Box box = boxOf(g);
        const int advance = g.advance * kUnitsPerPixel;
        hmtx.u16(quint16(advance)).i16(qint16(box.xMin));
        s.bounds.add(box);
        s.maxContours = std::max(s.maxContours, int(g.pixels.size()));
        s.advanceMax = std::max(s.advanceMax, advance);
        if (advance > 0) {
            advanceSum += advance;
            ++advanceCount;
        }
        if (!box.empty) {
            s.minLeft = std::min(s.minLeft, box.xMin);
            s.minRight = std::min(s.minRight, advance - box.xMax);
            s.maxExtent = std::max(s.maxExtent, box.xMax);
        }
    }
    loca.u32(quint32(glyf.size()));
    s.averageAdvance = advanceCount ? int(advanceSum / advanceCount) : 0;
    return {glyf.data(), loca.data(), hmtx.data(), s};
}

constexpr quint32 kVersion1 = 0x00010000;

QByteArray headTable(const PixelFace& face, const Summary& s)
{
    constexpr quint32 kMagic = 0x5F0F3CF5;
    constexpr quint16 kBaselineAtZero = 0x0001, kWholePixelSizes = 0x0008;
    constexpr qint16 kLeftToRight = 2, kLongOffsets = 1;
    Bytes out;
    out.u32(kVersion1).u32(kVersion1).u32(0).u32(kMagic).u16(kBaselineAtZero | kWholePixelSizes);
    out.u16(quint16(face.pixelSize * kUnitsPerPixel)).zeros(16); // no creation and change dates
    out.i16(qint16(s.bounds.xMin)).i16(qint16(s.bounds.yMin)).i16(qint16(s.bounds.xMax)).i16(qint16(s.bounds.yMax));
    out.u16(0).u16(quint16(face.pixelSize)).i16(kLeftToRight).i16(kLongOffsets).i16(0);
    return out.data();
}

QByteArray hheaTable(const PixelFace& face, const Summary& s, int numGlyphs)
{
    Bytes out;
    out.u32(kVersion1).i16(qint16(face.ascent * kUnitsPerPixel)).i16(qint16(-face.descent * kUnitsPerPixel));
    out.i16(0).u16(quint16(s.advanceMax)).i16(qint16(s.minLeft)).i16(qint16(s.minRight));
    out.i16(qint16(s.maxExtent)).i16(1).i16(0).i16(0).zeros(8).i16(0).u16(quint16(numGlyphs));
    return out.data();
}

QByteArray maxpTable(const Summary& s, int numGlyphs)
{
    constexpr quint16 kZones = 2, kStackForPrep = 1;
    Bytes out;
    out.u32(kVersion1).u16(quint16(numGlyphs)).u16(quint16(4 * s.maxContours)).u16(quint16(s.maxContours));
    out.u16(0).u16(0).u16(kZones).zeros(8).u16(kStackForPrep).zeros(6);
    return out.data();
}

// The squares need no hinting, but a font without any program gets FreeType's automatic hinter,
// which moves letters towards its idea of the x-height. This control program only switches the
// dropout control off (the squares cover whole pixels), and keeps the face with the TrueType
// hinter, which leaves uninstructed outlines as they are.
QByteArray prepTable()
{
    constexpr quint8 kPushOneByte = 0xB0, kScanControl = 0x85;
    Bytes out;
    out.u8(kPushOneByte).u8(0).u8(kScanControl);
    return out.data();
}

QByteArray os2Table(const PixelFace& face, const Summary& s)
{
    constexpr quint16 kRegularWeight = 400, kNormalWidth = 5;
    constexpr quint16 kRegular = 0x0040, kUseTypoMetrics = 0x0080;
    const int ascent = face.ascent * kUnitsPerPixel, descent = face.descent * kUnitsPerPixel;
    const int xHeight = topOf(face.glyphs, U'x');
    const quint16 first = face.glyphs.isEmpty() ? 0 : quint16(face.glyphs.first().code);
    const quint16 last = face.glyphs.isEmpty() ? 0 : quint16(face.glyphs.last().code);
    Bytes out;
    out.u16(4).i16(qint16(s.averageAdvance)).u16(kRegularWeight).u16(kNormalWidth).u16(0);
    out.zeros(16);                                    // sub- and superscripts
    out.i16(kUnitsPerPixel).i16(qint16(xHeight / 2)); // strikeout
    out.i16(0).zeros(10).zeros(16).tag("    ");       // class, PANOSE, Unicode ranges, vendor
    out.u16(kRegular | kUseTypoMetrics).u16(first).u16(last);
    out.i16(qint16(ascent)).i16(qint16(-descent)).i16(0).u16(quint16(ascent)).u16(quint16(descent));
    out.zeros(8).i16(qint16(xHeight)).i16(qint16(topOf(face.glyphs, U'H'))); // code pages, heights
    out.u16(0).u16(u' ').u16(0);                                             // default and break letters, context
    return out.data();
}

// Underline one pixel thick, right below the baseline.
QByteArray postTable()
{
    constexpr quint32 kVersion3 = 0x00030000;
    Bytes out;
    out.u32(kVersion3).u32(0).i16(-kUnitsPerPixel).i16(kUnitsPerPixel).zeros(20);
    return out.data();
}

// The font file: the table directory, then the tables, each on a 4-byte boundary, with the
// whole file's checksum settled in the head table.
QByteArray fontFile(const QList<std::pair<const char*, QByteArray>>& tables)
{
    const auto count = quint16(tables.size());
    const BinarySearch search = binarySearchOver(count);
    Bytes font;
    font.u32(kVersion1).u16(count).u16(quint16(16 * search.power)).u16(search.steps);
    font.u16(quint16(16 * (count - search.power)));
    int offset = 12 + 16 * count;
    int headOffset = 0;
    for (const auto& [tag, data] : tables) {
        font.bytes(QByteArray(tag, 4)).u32(checksum(data)).u32(quint32(offset)).u32(quint32(data.size()));
        if (qstrcmp(tag, "head") == 0)
            headOffset = offset;
        offset += int((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables)
        font.bytes(data).padTo4();

    QByteArray bytes = font.data();
    qToBigEndian(quint32(kChecksumTotal - checksum(bytes)), bytes.data() + headOffset + 8);
    return bytes;
}

} // namespace

QByteArray outlineFontFrom(const PixelFace& face, const QString& family)
{
    // Glyph 0, the missing-letter glyph, stays empty: Qt draws letters the face lacks from
    // another font.
    QList<PixelGlyph> glyphs{PixelGlyph{}};
    glyphs.append(face.glyphs);
    const int numGlyphs = int(glyphs.size());
    const GlyphTables g = glyphTables(glyphs);
    // By tag, as the directory lists them.
    return fontFile({
        {"OS/2", os2Table(face, g.summary)},
        {"cmap", cmapTable(face.glyphs)},
        {"glyf", g.glyf},
        {"head", headTable(face, g.summary)},
        {"hhea", hheaTable(face, g.summary, numGlyphs)},
        {"hmtx", g.hmtx},
        {"loca", g.loca},
        {"maxp", maxpTable(g.summary, numGlyphs)},
        {"name", nameTable(family)},
        {"post", postTable()},
        {"prep", prepTable()},
    });
}

bool isWholeFontFile(const QByteArray& data)
{
    constexpr int kOffsetTable = 12;
    return data.size() >= kOffsetTable && data.size() % 4 == 0 && checksum(data) == kChecksumTotal;
}

} // namespace pw
