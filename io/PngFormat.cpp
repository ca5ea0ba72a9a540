/*
 * Encodes an image as PNG in memory through a QBuffer.
 */
#include "io/PngFormat.h"

#include "core/Exceptions.h"

#include <QBuffer>

namespace pw {

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image stays null when converted, so save() returns false and this throws.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG"))
        throw EncodeError(QStringLiteral("PNG"), QStringLiteral("the image could not be written"));
    return bytes;
}

} // namespace pw
