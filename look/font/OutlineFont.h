#pragma once

#include "look/font/PixelFace.h"

#include <QByteArray>

namespace pw {

// A TrueType font whose outlines are the pixels of a bitmap face, every pixel a square. At the
// face's pixel size it draws exactly the face's pixels; on a scaled screen every pixel grows into
// a square of device pixels, where the bitmap strike itself could not be scaled at all.
QByteArray outlineFontFrom(const PixelFace& face, const QString& family);

// Whether the bytes are a whole font file as outlineFontFrom writes them: their checksum adds up to
// the total the format fixes, so a file cut short or changed on the disk shows.
bool isWholeFontFile(const QByteArray& data);

} // namespace pw
