/*
 * Turns a font into rectangles of whole pixels by drawing each character in black on white and
 * scanning the picture. The overload taking a path only reads the bytes and hands them on. The
 * other lists the characters, maps them to glyph indexes and draws them one after another on a
 * shared canvas. The lists of codes, indexes and advances run in step, so a position means the
 * same character in all three.
 */
#include "look/font/PixelFace.h"

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

namespace pw {

namespace {

// Room around a letter's origin: letters of a bitmap face at a small pixel size stay well inside.
constexpr int kMarginFactor = 2;

// The set pixels of the image, as rectangles relative to origin: the runs of each row, a run
// joined with the one right above it when both span the same columns.
QList<QRect> setPixels(const QImage& image, QPoint origin)
{
    QList<QRect> rects;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qGray(row[x]) >= 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qGray(row[x]) < 128)
                ++x;
            const QRect run(start - origin.x(), y - origin.y(), x - start, 1);
            // Compares left and width as well as the row: columns 2 to 3 set in rows 0 and 1 give
            // a single rectangle two rows high.
            auto above = std::find_if(rects.begin(), rects.end(), [&](const QRect& r) {
                return r.bottom() + 1 == run.top() && r.left() == run.left() && r.width() == run.width();
            });
            if (above != rects.end())
                above->setBottom(run.bottom());
            else
                rects.append(run);
        }
    }
    return rects;
}

} // namespace

PixelFace readPixelFace(const QString& fontFile, int pixelSize)
{
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readPixelFace(file.readAll(), pixelSize);
}

PixelFace readPixelFace(const QByteArray& fontData, int pixelSize)
{
    const QRawFont strike(fontData, pixelSize, QFont::PreferFullHinting);
    if (!strike.isValid())
        return {};
    PixelFace face;
    face.pixelSize = pixelSize;
    face.ascent = qRound(strike.ascent());
    face.descent = qRound(strike.descent());

    QString codes;
    // The 16-bit counter wraps from 0xFFFF to 0, which ends the loop. Surrogates are left out, so
    // each code stands for one character and gets one index.
    for (char16_t c = 0x20; c != 0; ++c)
        if (!QChar::isSurrogate(c))
            codes.append(QChar(c));
    QList<quint32> indexes(codes.size());
    int count = int(indexes.size());
    if (!strike.glyphIndexesForChars(codes.constData(), int(codes.size()), indexes.data(), &count))
        return {};
    const QList<QPointF> advances = strike.advancesForGlyphIndexes(indexes);

    // With ascent 11 and descent 2 the margin is 26 and the origin (26, 37), which leaves room for
    // pixels left of the origin or below the descent.
    const int margin = kMarginFactor * (face.ascent + face.descent);
    const QPoint origin(margin, margin + face.ascent);
    QImage canvas(2 * margin + 2 * pixelSize, 2 * margin + face.ascent + face.descent, QImage::Format_RGB32);
    for (int i = 0; i < codes.size(); ++i) {
        // Index 0 is the font's missing-glyph box, so the character is not mapped.
        if (indexes.at(i) == 0)
            continue;
        QGlyphRun run;
        run.setRawFont(strike);
        run.setGlyphIndexes({indexes.at(i)});
        run.setPositions({QPointF(0, 0)});
        // The canvas still holds the previous letter, whose pixels would otherwise be counted
        // again.
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.setPen(Qt::black);
        p.drawGlyphRun(origin, run);
        p.end();
        face.glyphs.append({.code = codes.at(i).unicode(),
                            .advance = qRound(advances.at(i).x()),
                            .pixels = setPixels(canvas, origin)});
    }
    return face;
}

} // namespace pw
