/*
 * Paints a plain bar with a size grip in its corner and lets the user resize the window by it. A
 * press on the grip starts the drag, moves feed it and a release ends it.
 */
#include "ClassicStatusBar.h"

#include "ClassicPaint.h"
#include "ClassicPalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace pw {

ClassicStatusBar::ClassicStatusBar(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must fill the whole bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kHeight);
    // Without tracking, moves arrive only while a button is held and the cursor would not change
    // on hovering.
    setMouseTracking(true);
}

QRect ClassicStatusBar::gripRect() const { return QRect(width() - 12, height() - 12, 12, 12); }

void ClassicStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), classicPalette().face);
    paint::drawSizeGrip(p, gripRect(), classicPalette());
}

void ClassicStatusBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && gripRect().contains(event->position().toPoint())
        && !window()->isMaximized())
        m_drag.beginResize(window(), Qt::BottomEdge | Qt::RightEdge,
                           event->globalPosition().toPoint());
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
