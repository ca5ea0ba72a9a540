#pragma once

#include "DrawingSurface.h"

#include <QColor>
#include <QPoint>

namespace pw {

// The drawing surface of a bitmap: block copies from another surface, and one-pixel lines drawn
// with a pen.
class Canvas {
public:
    explicit Canvas(QImage& image) : m_image(image) {}

    void setPenColor(const QColor& color) { m_penColor = color; }
    void moveTo(int x, int y) { m_penPos = QPoint(x, y); }
    // Draws from the pen position to (x, y), leaving the end point out, and moves the pen there.
    void lineTo(int x, int y);

    // Copies the source rectangle of another surface into the destination rectangle, stretched
    // where the sizes differ.
    void copyRect(const QRect& dest, const DrawingSurface& source, const QRect& sourceRect);

private:
    QImage& m_image;
    QColor m_penColor = Qt::black;
    QPoint m_penPos;
};

} // namespace pw
