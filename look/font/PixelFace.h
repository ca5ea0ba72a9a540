#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace pw {

// One letter of a bitmap face: its advance and the pixels it sets, as rectangles of whole pixels
// relative to the letter's origin on the baseline (y grows downwards).
struct PixelGlyph {
    char32_t code = 0;
    int advance = 0;
    QList<QRect> pixels;
};

// A bitmap face as whole pixels, at the pixel size it is asked for.
struct PixelFace {
    int pixelSize = 0;
    int ascent = 0;
    int descent = 0;
    QList<PixelGlyph> glyphs; // by ascending code
};

// Reads the letters of the font file's bitmap strike nearest to pixelSize, every character of the
// Basic Multilingual Plane it maps; a face without letters if the file cannot be read.
PixelFace readPixelFace(const QString& fontFile, int pixelSize);
// The same from the font file's bytes.
PixelFace readPixelFace(const QByteArray& fontData, int pixelSize);

} // namespace pw
