/*
 * Draws one-pixel lines straight into the image and copies blocks from other surfaces, replacing
 * what was there without blending.
 */
#include "Canvas.h"

#include <QPainter>

#include <cstdlib>

namespace pw {

void Canvas::lineTo(int x, int y)
{
    const QRgb ink = m_penColor.rgb();
    // Bresenham, stopping one step short of the end point.
    int x0 = m_penPos.x(), y0 = m_penPos.y();
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    // From (0, 0) to (3, 1) err starts at 2 and the loop sets (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        // Points outside the image are skipped while the walk goes on, so a line may start outside
        // it.
        if (m_image.rect().contains(x0, y0))
            m_image.setPixel(x0, y0, ink);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    m_penPos = QPoint(x, y);
}

void Canvas::copyRect(const QRect& dest, const DrawingSurface& source, const QRect& sourceRect)
{
    QImage block = source.pixels(sourceRect);
    if (block.size() != dest.size())
        block = block.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter p(&m_image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dest.topLeft(), block);
}

} // namespace pw
