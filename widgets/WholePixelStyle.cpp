#include "widgets/WholePixelStyle.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>

namespace pw {

namespace {

// Room around an element's rectangle for what a style draws just outside it.
constexpr int kMargin = 2;

bool drawsAtLayoutPixels(const QPainter* p)
{
    return p->device()->devicePixelRatio() == 1.0 && !p->deviceTransform().isScaling();
}

// Runs draw on a painter at one pixel per layout pixel, then puts the picture on p scaled without
// smoothing: at a whole scale factor every pixel becomes a square of device pixels. On a device
// that is not scaled, draw paints p itself.
template <class Draw>
void atLayoutPixels(QPainter* p, const QRect& area, Draw draw)
{
    if (drawsAtLayoutPixels(p) || area.isEmpty()) {
        draw(p);
        return;
    }
    const QRect bounds = area.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter q(&picture);
        q.setRenderHints(p->renderHints());
        q.setLayoutDirection(p->layoutDirection());
        q.setFont(p->font());
        q.setPen(p->pen());
        q.setBrush(p->brush());
        q.setBackground(p->background());
        q.setBackgroundMode(p->backgroundMode());
        q.translate(-bounds.topLeft());
        q.setBrushOrigin(p->brushOrigin());
        draw(&q);
    }
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(bounds, picture);
    p->restore();
}

} // namespace

WholePixelStyle::WholePixelStyle(QStyle* base) : QProxyStyle(base) {}

void WholePixelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    atLayoutPixels(painter, option->rect, [&](QPainter* p) { QProxyStyle::drawPrimitive(element, option, p, widget); });
}

void WholePixelStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    atLayoutPixels(painter, option->rect, [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); });
}

void WholePixelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const
{
    atLayoutPixels(painter, option->rect,
                   [&](QPainter* p) { QProxyStyle::drawComplexControl(control, option, p, widget); });
}

void WholePixelStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                   bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    const QRect area = rect.united(itemTextRect(painter->fontMetrics(), rect, flags, enabled, text));
    atLayoutPixels(painter, area,
                   [&](QPainter* p) { QProxyStyle::drawItemText(p, rect, flags, palette, enabled, text, textRole); });
}

void WholePixelStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment, const QPixmap& pixmap) const
{
    atLayoutPixels(painter, rect, [&](QPainter* p) { QProxyStyle::drawItemPixmap(p, rect, alignment, pixmap); });
}

} // namespace pw
