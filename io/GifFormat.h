#pragma once

#include <QByteArray>
#include <QImage>

namespace pw {

struct GifEncoding {
    QByteArray bytes;
    // Set when the image held more than 256 colours and its palette was made by median cut.
    bool quantized = false;
};

// The image as a GIF file. An image of at most 256 colours keeps every pixel exactly.
GifEncoding encodeGif(const QImage& image);

} // namespace pw
