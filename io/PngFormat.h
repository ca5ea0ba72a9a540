#pragma once

#include <QByteArray>
#include <QImage>

namespace pw {

// The image as a PNG file holding exactly its pixels, 8 bits a channel, without transparency.
QByteArray encodePng(const QImage& image);

} // namespace pw
