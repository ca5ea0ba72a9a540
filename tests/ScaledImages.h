#pragma once

#include <QImage>

namespace test {

// The image with every pixel a factor x factor square: what a screen scaled by a whole factor
// shows of it.
inline QImage pixelsScaled(const QImage& image, int factor)
{
    QImage out(image.size() * factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x / factor, y / factor));
    return out;
}

} // namespace test
