#include "widgets/ClassicTabControl.h"

#include "look/ClassicMetrics.h"
#include "look/ClassicPaint.h"
#include "look/ClassicPalette.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace pw {

ClassicTabControl::ClassicTabControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClassicTabControl::addTab(const QString& caption)
{
    m_tabs.append(caption);
    emit tabAdded(count() - 1);
    update();
}

void ClassicTabControl::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    m_tabs.removeAt(index);
    forgetLeftsFrom(index);
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    emit tabRemoved(index);
    update();
}

void ClassicTabControl::renameTab(int index, const QString& caption)
{
    if (index < 0 || index >= count() || m_tabs.at(index) == caption)
        return;
    m_tabs[index] = caption;
    forgetLeftsFrom(index);
    emit tabRenamed(index);
    update();
}

void ClassicTabControl::moveTab(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    m_tabs.move(from, to);
    forgetLeftsFrom(std::min(from, to));
    if (m_current == from)
        m_current = to;
    else if (from < m_current && m_current <= to)
        --m_current;
    else if (to <= m_current && m_current < from)
        ++m_current;
    emit tabMoved(from, to);
    update();
}

void ClassicTabControl::clear()
{
    m_tabs.clear();
    m_lefts.clear();
    m_current = -1;
    emit cleared();
    update();
}

void ClassicTabControl::setCurrentIndex(int index)
{
    const int next = index >= 0 && index < count() ? index : -1;
    if (next == m_current)
        return;
    m_current = next;
    update(QRect(0, 0, width(), metrics::kTabRowBottom + 3));
    emit currentChanged(m_current);
}

int ClassicTabControl::tabWidth(int index) const
{
    return QFontMetrics(font()).horizontalAdvance(m_tabs.at(index)) + 2 * metrics::kTabCaptionPadding;
}

int ClassicTabControl::tabLeft(int index) const
{
    // Measured once, and only as far along the row as asked: a selection or a paint costs no more
    // as the row grows.
    if (m_lefts.isEmpty())
        m_lefts.append(metrics::kFirstTabX);
    while (m_lefts.size() <= index)
        m_lefts.append(m_lefts.last() + tabWidth(int(m_lefts.size()) - 1));
    return m_lefts.at(index);
}

void ClassicTabControl::forgetLeftsFrom(int index)
{
    if (m_lefts.size() > index + 1)
        m_lefts.resize(index + 1);
}

QRect ClassicTabControl::tabRectAt(int left, int width) { return QRect(left, 2, width, metrics::kTabRowBottom - 1); }

QRect ClassicTabControl::tabRect(int index) const { return tabRectAt(tabLeft(index), tabWidth(index)); }

QRect ClassicTabControl::selectedTabRect(int index) const { return tabRect(index).adjusted(-2, -2, 2, 0); }

QRect ClassicTabControl::captionRect(int index) const { return captionRectIn(tabRect(index), index); }

QRect ClassicTabControl::captionRectIn(const QRect& tab, int index) const
{
    const QRect rows(tab.left(), 4, tab.width(), 14);
    return index == m_current ? rows.translated(0, -1) : rows;
}

QRect ClassicTabControl::focusRect() const
{
    if (m_current < 0)
        return {};
    const QRect tab = tabRect(m_current);
    return QRect(tab.left() + 2, 4, tab.width() - 4, 14);
}

QRect ClassicTabControl::displayRect() const
{
    return QRect(0, metrics::kTabRowBottom + 1, width(), std::max(0, height() - metrics::kTabRowBottom - 1));
}

QList<QRect> ClassicTabControl::shownTabRects() const
{
    QList<QRect> rects;
    for (int i = 0, x = metrics::kFirstTabX; i < count() && x < width(); ++i) {
        rects.append(tabRectAt(x, tabWidth(i)));
        x += rects.last().width();
    }
    return rects;
}

int ClassicTabControl::tabAt(QPoint pos) const
{
    if (m_current >= 0 && selectedTabRect(m_current).contains(pos))
        return m_current;
    const QList<QRect> rects = shownTabRects();
    for (int i = 0; i < rects.size(); ++i)
        if (rects.at(i).contains(pos))
            return i;
    return -1;
}

void ClassicTabControl::paintEvent(QPaintEvent*)
{
    const ClassicPalette& pal = classicPalette();
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), metrics::kTabRowBottom + 1), pal.face);
    paint::drawSoftRaisedEdge(p, displayRect(), pal);

    const QList<QRect> rects = shownTabRects();
    for (int i = 0; i < rects.size(); ++i) {
        if (i == m_current)
            continue;
        paint::drawTab(p, rects.at(i), pal, {.selected = false});
        paint::drawTabCaption(p, captionRectIn(rects.at(i), i), m_tabs.at(i), font(), pal);
    }
    if (m_current >= 0) {
        paint::drawTab(p, selectedTabRect(m_current), pal, {.selected = true});
        paint::drawTabCaption(p, captionRect(m_current), m_tabs.at(m_current), font(), pal);
        if (hasFocus())
            paint::drawFocusRect(p, focusRect(), pal);
    }
}

void ClassicTabControl::mousePressEvent(QMouseEvent* event)
{
    const int hit = tabAt(event->position().toPoint());
    if (hit >= 0) {
        setFocus(Qt::MouseFocusReason);
        setCurrentIndex(hit);
    }
    QWidget::mousePressEvent(event);
}

void ClassicTabControl::keyPressEvent(QKeyEvent* event)
{
    if (count() == 0 || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right))
        return QWidget::keyPressEvent(event);
    const int step = event->key() == Qt::Key_Left ? -1 : 1;
    const int from = m_current < 0 ? (step > 0 ? -1 : count()) : m_current;
    setCurrentIndex(std::clamp(from + step, 0, count() - 1));
}

void ClassicTabControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_lefts.clear();
    QWidget::changeEvent(event);
}

void ClassicTabControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update(QRect(0, 0, width(), metrics::kTabRowBottom + 1));
}

void ClassicTabControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(QRect(0, 0, width(), metrics::kTabRowBottom + 1));
}

} // namespace pw
