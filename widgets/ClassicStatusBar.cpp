#include "widgets/ClassicStatusBar.h"

#include "look/ClassicMetrics.h"
#include "look/WindowPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace pw {

ClassicStatusBar::ClassicStatusBar(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(metrics::kStatusBarHeight);
    setMouseTracking(true);
}

void ClassicStatusBar::setColors(const ClassicPalette& colors)
{
    m_colors = colors;
    update();
}

void ClassicStatusBar::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QRect ClassicStatusBar::gripRect() const { return sizeGripRect(size()); }

QRect ClassicStatusBar::textRect() const { return statusTextRect(size()); }

void ClassicStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintStatusBar(p, size(), m_text, font(), m_colors);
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
