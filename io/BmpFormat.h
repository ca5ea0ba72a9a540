#pragma once

#include <QByteArray>
#include <QImage>

namespace pw {

// A device-independent bitmap file at 24 bits per pixel: file header, 40-byte information
// header, no colour table, rows bottom first, each padded with zero bytes to a multiple of 4.
// Written by hand, not by QImage::save(): Qt fills in the resolution fields, which must stay zero.
QByteArray encodeBmp(const QImage& image, int width, int height);

} // namespace pw
