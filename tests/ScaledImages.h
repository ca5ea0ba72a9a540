#pragma once

#include <QImage>
#ifdef QT_WIDGETS_LIB
#include <QWidget>
#endif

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

#ifdef QT_WIDGETS_LIB
// The window as a screen with that device pixel ratio shows it, in device pixels.
inline QImage renderedAt(QWidget& window, int ratio)
{
    QImage image(window.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    window.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}
#endif

} // namespace test
