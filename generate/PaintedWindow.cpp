/*
 * Paints the window from a picture built out of the site; selecting a tab only edits it, for the
 * next read to show.
 */
#include "PaintedWindow.h"

#include "look/FrameGeometry.h"
#include "look/font/ClassicFont.h"

namespace pw {

PaintedWindow::PaintedWindow(const Site& site, const QIcon& icon)
    : m_picture{
        .size = site.size,
        .caption = site.caption(),
        .tabs = site.tabs,
        .active = true,
        .palette = site.palette(),
        .icon = icon,
        .font = classicUiFont(),
        .captionFont = classicCaptionFont(),
    }
{
}

void PaintedWindow::selectTab(int index)
{
    // With three tabs, 3 selects none, just as -1 does.
    m_picture.selected = index >= 0 && index < m_picture.tabs.size() ? index : -1;
}

QImage PaintedWindow::Screen::pixels(const QRect& rect) const
{
    // A rect starting at minus kClientOrigin lands on (0, 0), the window's outer corner.
    return paintWindow(m_picture, rect.translated(FrameGeometry::kClientOrigin));
}

} // namespace pw
