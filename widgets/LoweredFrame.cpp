/*
 * Draws a lowered box along its whole rectangle in the colours last set. A bevel lets the mouse
 * through, while a panel has Qt fill its background before painting.
 */
#include "widgets/LoweredFrame.h"

#include "look/ClassicPaint.h"

#include <QPainter>

namespace pw {

LoweredFrame::LoweredFrame(Kind kind, QWidget* parent) : QWidget(parent)
{
    if (kind == Kind::Bevel) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        setAutoFillBackground(true);
    }
}

void LoweredFrame::setColors(const ClassicPalette& colors)
{
    m_colors = colors;
    update();
}

void LoweredFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint::drawLoweredBox(p, rect(), m_colors);
}

} // namespace pw
