/*
 * Renders the window into a white-filled image, marking it active only during the render.
 */
#include "widgets/WindowSurface.h"

#include "widgets/ClassicWindow.h"

namespace pw {

QImage WindowSurface::pixels(const QRect& rect) const
{
    QImage out(rect.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(1.0);
    out.fill(Qt::white);
    // Client to window coordinates: with the client area at x 4, -4 becomes 0.
    const QRect source = rect.translated(m_form.clientArea()->pos());
    m_form.setPaintAsActive(true);
    m_form.render(&out, QPoint(0, 0), QRegion(source), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_form.setPaintAsActive(false);
    return out;
}

} // namespace pw
