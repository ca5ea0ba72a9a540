#pragma once

#include "Canvas.h"

#include <QImage>
#include <QString>

namespace pw {

// A bitmap of the screen's colour format (24-bit colour here) with its drawing surface. It
// starts empty; a change of size keeps the old pixels at the top-left, cut to the new size, and
// fills the rest with white.
class Bitmap {
public:
    Bitmap() : m_canvas(m_image) {}
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    void setWidth(int width) { resize(width, m_height); }
    void setHeight(int height) { resize(m_width, height); }

    Canvas& canvas() { return m_canvas; }
    const Canvas& canvas() const { return m_canvas; }
    const QImage& image() const { return m_image; }

    // Writes the bitmap as a BMP file, replacing the file whole only once it is complete.
    void saveToFile(const QString& path) const;

private:
    void resize(int width, int height);

    int m_width = 0;
    int m_height = 0;
    QImage m_image;
    Canvas m_canvas;
};

} // namespace pw
