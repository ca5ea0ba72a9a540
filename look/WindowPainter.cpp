/*
 * Paints a window's frame, tab row and status bar with a QPainter, each part in its own
 * coordinates, and composes them into one image. The rectangle functions derive the layout from
 * the window's outer size: the client area comes from the frame geometry, the tab control takes
 * its height less the status bar, and the status bar starts right below. paintWindow moves the
 * painter's origin from part to part and narrows the clip as it goes, so the order of its
 * translations and clips matters.
 */
#include "look/WindowPainter.h"

#include "look/ClassicMetrics.h"
#include "look/ClassicPaint.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace pw {

void paintFrame(QPainter& p, const FramePicture& frame, const ClassicPalette& pal)
{
    using Part = FrameGeometry::Part;
    const FrameGeometry g(frame.size);
    const paint::CaptionState caption{frame.active};
    paint::drawWindowFrame(p, g.outerRect(), pal);
    p.fillRect(QRect(g.captionBar().left(), g.captionBar().bottom() + 1, g.captionBar().width(), 1), pal.face);
    paint::drawCaptionBar(p, g.captionBar(), pal, caption);
    if (!frame.icon.isNull())
        p.drawPixmap(g.iconRect(), frame.icon.pixmap(g.iconRect().size(), 1.0));
    paint::drawCaptionText(p, g.captionTextRect(), frame.caption, frame.captionFont, pal, caption);

    // Part::Outside equals none of the three parts asked about, so with it no button is drawn
    // pressed.
    const auto pressed = [&](Part part) { return paint::ButtonState{frame.pressedButton == part}; };
    paint::drawCaptionButton(p, g.minimizeButton(), pal, paint::CaptionGlyph::Minimize, pressed(Part::MinimizeButton));
    paint::drawCaptionButton(p, g.maximizeButton(), pal,
                             frame.maximized ? paint::CaptionGlyph::Restore : paint::CaptionGlyph::Maximize,
                             pressed(Part::MaximizeButton));
    paint::drawCaptionButton(p, g.closeButton(), pal, paint::CaptionGlyph::Close, pressed(Part::CloseButton));
}

void paintTabRow(QPainter& p, const TabRowLayout& row, const QStringList& captions, const QFont& font,
                 const ClassicPalette& pal, bool focused)
{
    p.fillRect(QRect(0, 0, row.control.width(), metrics::kTabRowBottom + 1), pal.face);
    paint::drawSoftRaisedEdge(p, row.displayRect, pal);
    // The order of row.drawn matters: the selected tab comes last and covers its neighbours'
    // edges. The captions must be the list the row was laid out from, since tab.index looks up in
    // it.
    for (const TabPlace& tab : row.drawn) {
        paint::drawTab(p, tab.drawn, pal, {.selected = tab.selected});
        paint::drawTabCaption(p, tab.caption, captions.at(tab.index), font, pal);
        if (tab.selected && focused)
            paint::drawFocusRect(p, row.focusRect, pal);
    }
}

QRect sizeGripRect(QSize size) { return QRect(size.width() - 12, size.height() - 12, 12, 12); }

// Leaves 4 pixels on each side of the text: at width 200 the grip starts at 188, so the text is
// 180 wide and covers columns 4 to 183. A bar too narrow gets width 0, not a negative one.
QRect statusTextRect(QSize size) { return QRect(4, 0, std::max(0, sizeGripRect(size).left() - 8), size.height()); }

void paintStatusBar(QPainter& p, QSize size, const QString& text, const QFont& font, const ClassicPalette& pal)
{
    p.fillRect(QRect(QPoint(0, 0), size), pal.face);
    if (!text.isEmpty())
        paint::drawStatusText(p, statusTextRect(size), text, font, pal);
    paint::drawSizeGrip(p, sizeGripRect(size), pal);
}

QRect tabControlRect(QSize window)
{
    const QSize client = FrameGeometry(window).clientRect().size();
    return QRect(0, 0, client.width(), std::max(0, client.height() - metrics::kStatusBarHeight));
}

QRect statusBarRect(QSize window)
{
    const QSize client = FrameGeometry(window).clientRect().size();
    // QRect's bottom() is top + height - 1, so the 1 added gives the first row below the tab
    // control, or row 0 when its height is 0.
    return QRect(0, tabControlRect(window).bottom() + 1, client.width(), metrics::kStatusBarHeight);
}

TabRowLayout tabRowOf(const WindowPicture& window)
{
    return layTabRow(window.tabs, tabControlRect(window.size).size(), QFontMetrics(window.font), window.selected);
}

QImage paintWindow(const WindowPicture& window, const QRect& region)
{
    QImage image(region.size() * window.scale, QImage::Format_RGB32);
    // Set before the painter opens, so all drawing below stays in layout pixels: a 100 × 50 region
    // at scale 2 fills 200 × 100 device pixels.
    image.setDevicePixelRatio(window.scale);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(-region.topLeft());
    const FrameGeometry g(window.size);
    // Each part is clipped to its own rectangle, as a widget is.
    p.setClipRect(g.outerRect());
    paintFrame(p,
               {.size = window.size,
                .caption = window.caption,
                .active = window.active,
                .maximized = window.maximized,
                .icon = window.icon,
                .captionFont = window.captionFont},
               window.palette);

    p.translate(g.clientRect().topLeft());
    // The clip is given in the translated coordinates and intersected with the frame's, so it can
    // only shrink.
    p.setClipRect(QRect(QPoint(0, 0), g.clientRect().size()), Qt::IntersectClip);
    p.fillRect(QRect(QPoint(0, 0), g.clientRect().size()), window.palette.face);

    const QRect tabs = tabControlRect(window.size);
    p.save();
    p.setClipRect(tabs, Qt::IntersectClip);
    paintTabRow(p, tabRowOf(window), window.tabs, window.font, window.palette, window.tabRowFocused);
    // Drops the tab control's clip; the status bar lies below it and would otherwise intersect to
    // nothing. The client area's origin and clip stay in force.
    p.restore();

    const QRect status = statusBarRect(window.size);
    p.translate(status.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), status.size()), Qt::IntersectClip);
    paintStatusBar(p, status.size(), window.statusText, window.font, window.palette);
    return image;
}

} // namespace pw
