#include "widgets/ClassicStatusBar.h"

#include "look/ClassicMetrics.h"
#include "look/ClassicPaint.h"
#include "look/ClassicPalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace pw {

ClassicStatusBar::ClassicStatusBar(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(metrics::kStatusBarHeight);
    setMouseTracking(true);
}

void ClassicStatusBar::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QRect ClassicStatusBar::gripRect() const { return QRect(width() - 12, height() - 12, 12, 12); }

QRect ClassicStatusBar::textRect() const { return QRect(4, 0, std::max(0, gripRect().left() - 8), height()); }

void ClassicStatusBar::paintEvent(QPaintEvent*)
{
    const ClassicPalette& pal = classicPalette();
    QPainter p(this);
    p.fillRect(rect(), pal.face);
    if (!m_text.isEmpty())
        paint::drawStatusText(p, textRect(), m_text, font(), pal);
    paint::drawSizeGrip(p, gripRect(), pal);
}

void ClassicStatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && gripRect().contains(event->position().toPoint())
        && !window()->isMaximized())
        m_drag.beginResize(window(), Qt::BottomEdge | Qt::RightEdge, event->globalPosition().toPoint());
}

void ClassicStatusBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.follow(event->globalPosition().toPoint()))
        return;
    if (gripRect().contains(event->position().toPoint()))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
}

void ClassicStatusBar::mouseReleaseEvent(QMouseEvent*) { m_drag.end(); }

} // namespace pw
